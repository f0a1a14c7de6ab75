// clFile: a file by its descriptor, with exact block and little-endian integer transfers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The limit table (clFileLimit).
#include "platform/FileRead.h"

class clCoreString;
class clMemory;

class clFile {
public:
    clFile() = default;
    clFile(const clFile&) = delete;
    clFile& operator=(const clFile&) = delete;
    virtual ~clFile();

    // Opens the path for reading as platform::OpenFileForReading does (never blocking, a
    // regular file of at most limit bytes); any open descriptor is closed first. False for
    // null, and with the reason in GetError() (and errno) when the file is refused.
    bool Open(const char* path, std::uint64_t limit);
    // The same within clFileLimit::kWholeFile.
    virtual bool Open(const char* path);
    // Opens the path for reading and writing, created with permissions 0600 and truncated.
    virtual bool Create(const char* path);
    // The platform-string forms go through the text forms, so an override serves both.
    bool Open(const clCoreString& path);
    bool Create(const clCoreString& path);

    // Writes what is still buffered and closes. False when buffered bytes could not be
    // written (the file is closed all the same).
    bool Close();
    bool IsOpen() const { return descriptor >= 0; }
    // Why the last Open failed or the last read met an error of the system (an errno value
    // that platform::FileReadFailure puts in words); 0 when the file opened and every read
    // either succeeded or only met the end of the file.
    int GetError() const { return error; }
    // Writes what is still buffered and hands back read-ahead, so that the descriptor stands
    // at the file's position with every written byte in the file; -1 when buffered bytes could
    // not be written. The caller must not move the descriptor's position itself.
    int GetDescriptor();
    // Writes what is still buffered; false when that fails (or failed before).
    bool Flush();

    // Transfers are buffered: many small reads and writes cost one system call per buffer, not
    // one each. A write is reported as failed by the call that finds the failure: the write
    // that fills the buffer, a later write, Flush, Close or GetDescriptor. Once a write has
    // failed every later write on the file fails too.

    // Exactly length bytes, or false (short transfers are continued until the end of the
    // file or an error). False for a null buffer, a zero length or a closed file; writing is
    // refused on a file opened for reading.
    bool Read(void* buffer, std::size_t length);
    bool Write(const void* buffer, std::size_t length);
    // The whole file, from its start, in a new block of size + 1 bytes whose last byte is 0;
    // null for a closed, empty or unreadable file, and (errno EFBIG) for one that is no
    // regular file or larger than the limit, which is checked before anything is read.
    clMemory* Read(std::uint64_t limit = clFileLimit::kWholeFile);
    // Whether the open file is a regular file of at most limit bytes; false with errno EFBIG
    // otherwise (EBADF for a closed file).
    bool FitsLimit(std::uint64_t limit);
    // The same for the file at a path, without opening it; false with the system's errno when
    // it cannot be reached, so that a missing file is told apart from an oversized one.
    static bool FitsLimit(const char* path, std::uint64_t limit);

    // 4 bytes, little-endian, zero-extended into the destination; false (destination kept)
    // on a short read or a closed file.
    bool ReadInt(std::uint32_t* value);
    bool ReadInt(std::int32_t* value);
    bool ReadInt(std::uint64_t* value);
    bool ReadInt(std::int64_t* value);
    bool WriteInt(std::int32_t value);
    bool WriteInt(std::uint32_t value);
    // 8 bytes.
    bool ReadInt64(std::uint64_t* value);
    bool ReadInt64(std::int64_t* value);
    bool WriteDouble(double value);

    void Seek(std::int64_t offset);
    void SeekTo(std::uint32_t offset);
    void Skip(std::uint32_t offset);
    std::uint64_t Tell() const;
    // Moves to the end and returns that position; the position stays at the end.
    std::uint64_t GetSize();

    static constexpr std::size_t kBufferSize = 16 * 1024;

protected:
    int descriptor = -1;
    int error = 0;

private:
    enum class Mode : std::uint8_t { kIdle, kReading, kWriting };
    void Reset();
    // Leaves the buffer idle with the descriptor at the file's position: pending writes
    // written, read-ahead given back. False when pending writes could not be written.
    bool Settle();
    bool WriteThrough(const unsigned char* bytes, std::size_t length);
    bool MoveTo(std::uint64_t target);

    std::unique_ptr<unsigned char[]> buffer;
    std::size_t used = 0;     // reading: bytes in the buffer; writing: bytes waiting
    std::size_t next = 0;     // reading: the next byte handed out
    std::uint64_t offset = 0; // where the descriptor stands in the file
    Mode mode = Mode::kIdle;
    bool writable = false;
    bool writeFailed = false;
};
