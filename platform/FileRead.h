// Opening a file of a player's or the user's folders for reading: never blocking, regular
// files only, within the size limit of its kind, with the reason of a refusal in plain words.
//
// Every reader of a file a player may have put anywhere goes through OpenFileForReading. A
// named pipe, a link to a device or a folder where a file is expected would otherwise block
// the program in open() or read() for good, or be read until memory runs out; a file larger
// than anything the program writes is refused before a byte of it is read.
#pragma once

#include <cstdint>
#include <string>

// The largest file of each kind that its reader takes from a player's folders, checked before a
// byte of it is read. Each lies far above any file the program writes or a player gathers by
// playing, so only a damaged or padded file meets one; a file of exactly its limit is still
// read.
namespace clFileLimit {
// A saved game or autosave: the most moves there may be (65536 in the history and as many in
// the snapshot) of ordinary play take under 15 MiB.
constexpr std::uint64_t kSavedGame = std::uint64_t(64) << 20;
// A games file: the built-in one is about 10 KiB, compressed.
constexpr std::uint64_t kGamesFile = std::uint64_t(64) << 20;
// The groups file: a few KiB; a thousand groups of every game stay under 16 MiB.
constexpr std::uint64_t kGroupsFile = std::uint64_t(64) << 20;
// A result log or climb record: about 50 bytes a game, so a million games take 50 MiB.
constexpr std::uint64_t kResultLog = std::uint64_t(512) << 20;
// A card set: the default one, five sizes of faces with their backs, is about 27 MiB.
constexpr std::uint64_t kCardSet = std::uint64_t(512) << 20;
// A sound, read whole before it plays: the shipped sounds are a few hundred KiB.
constexpr std::uint64_t kSound = std::uint64_t(32) << 20;
// The preferences file: a few KiB of text.
constexpr std::uint64_t kPreferences = std::uint64_t(64) << 20;
// Any other file read whole into memory (pictures, documents).
constexpr std::uint64_t kWholeFile = std::uint64_t(256) << 20;
} // namespace clFileLimit

namespace platform {

// Opens path read-only for a reader. The open itself never blocks (a named pipe or a device
// opens at once); the opened descriptor must be a regular file of at most limit bytes (a file
// of exactly limit bytes is taken). Returns the descriptor, blocking again and closed on exec,
// with its size in *size when size is given; or -1 with errno saying why:
//   the open's own error (ENOENT, EACCES, ELOOP, ...) when it cannot be opened,
//   EISDIR for a folder,
//   ENODEV for anything else that is no regular file (named pipe, device, socket),
//   EFBIG for a regular file larger than limit.
int OpenFileForReading(const char* path, std::uint64_t limit, std::uint64_t* size = nullptr);

// Reads the whole file at path, as OpenFileForReading opens it, into *contents. False with
// errno as above, or the read's own error (EIO, ...) when its bytes cannot be read; EFBIG
// also when the file grows past limit while it is read.
bool ReadWholeFile(const char* path, std::uint64_t limit, std::string* contents);

// The reason for errno value error, as OpenFileForReading and ReadWholeFile give it, in plain
// words that follow a file's name in a message: "it is a folder", "it is not a regular file",
// "it is larger than 32 MiB", "it cannot be read: Permission denied", ...
std::string FileReadFailure(int error, std::uint64_t limit);

// The size in the words of a message: "32 MiB", "512 KiB", "100 bytes".
std::string FileSizeText(std::uint64_t bytes);

} // namespace platform
