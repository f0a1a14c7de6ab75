// Replacing a file so that a crash or a failed write never leaves it half written: the new
// contents go to a temporary file of a unique name in the same folder, are flushed to the
// disk, and the temporary file is then renamed over the old one and the folder synced.
//
// A replaced file keeps its permissions (and, where the process may set it, its owner); a new
// file gets the usual 0666 less the umask. A path that is a symbolic link is written through:
// the file it points to is replaced and the link stays. Temporary files left behind by a
// writer that was killed are removed before the next write of the same file: at once, as
// each writer locks its temporary file while it writes, or, on a file system without such
// locks, once they have been left untouched for a while.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// One replacement in progress. Begin makes the temporary file; the caller writes the new
// contents through Descriptor (or opens TemporaryPath itself); Commit puts the file in place.
// A replacement that is not committed removes its temporary file.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Starts replacing path. False, with errno set, when no temporary file can be made.
    bool Begin(const char* path);
    const std::string& TemporaryPath() const { return temporary; }
    int Descriptor() const { return descriptor; }
    // Flushes the temporary file to the disk and renames it over the file. False, with errno
    // set, when anything fails; the old file is then untouched and the temporary file gone.
    bool Commit();
    // Gives up: the temporary file is removed and the old file stays.
    void Abandon();

private:
    std::string target;
    std::string temporary;
    int descriptor = -1;
};

// Writes size bytes as the new contents of path. False, with errno set, when anything fails;
// the old file is then untouched and no temporary file stays behind.
bool ReplaceFile(const char* path, const void* data, size_t size);

// Writes every byte to the file, through interrupted writes. False, with errno set (EIO for a
// write that makes no progress), when a write fails.
bool WriteAll(int descriptor, const char* data, size_t size);

// Makes path a copy of the file at source, read in pieces of bounded size. The source is opened
// as OpenFileForReading does: never blocking, a regular file of at most limit bytes (else
// EISDIR, ENODEV or EFBIG). False, with errno set, when anything fails (source missing or
// unreadable included); the old file at path is then untouched and no temporary file stays
// behind.
bool ReplaceFileWithCopy(const char* path, const char* source, std::uint64_t limit = UINT64_MAX);

// Moves a damaged file out of the way, never over an earlier one: to the first free name of
// "<path>.bad", "<path>.bad2", "<path>.bad3", ... The name it now has, or "" (errno set) when
// it could not be moved.
std::string SetFileAside(const std::string& path);

// Seconds a temporary file of a dead writer must have been left untouched before it is
// removed where its lock cannot tell, so that a writer of another machine or process namespace
// is never disturbed.
constexpr long kStaleTemporarySeconds = 60;

} // namespace platform
