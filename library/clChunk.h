// clChunk: a reader over one package file that finds the n-th chunk of a tag and reads
// numbers and blocks from its body. Reads never go beyond the chunk's body.
#pragma once

#include <cstdint>

class clCoreString;
class clMemory;
class clPackage;

class clChunk {
public:
    clChunk() = default;
    ~clChunk();
    clChunk(const clChunk&) = delete;
    clChunk& operator=(const clChunk&) = delete;

    // Opens the package; false for a null path, a file that cannot be opened or no package.
    bool Open(const char* path);
    // The same for a platform string; false for a path too long for a 1024-byte path buffer.
    bool Open(const clCoreString& path);
    void Close();
    // Why the last Open found no file to read, or a read of the open package met an error of
    // the system: an errno value that platform::FileReadFailure puts in words (a folder, no
    // regular file, over the card-set limit, unreadable). 0 when the file opened and was read,
    // also when what it opened is no package.
    int GetError() const;

    // Moves to the body of the index-th (from 0) chunk of the tag in file order. False for
    // tag 0, a negative index, no package or no such chunk. LocateChunk is the same operation,
    // for callers that treat a missing chunk as fatal.
    bool FindChunk(std::uint32_t tag, int index);
    bool LocateChunk(std::uint32_t tag, int index) { return FindChunk(tag, index); }
    // The number of chunks of the tag.
    int CountChunks(std::uint32_t tag);

    // 4 bytes as a signed number, sign-extended.
    bool ReadNumber(std::int64_t* value);
    // 4 bytes as they are.
    bool ReadInt(std::uint32_t* value);
    bool ReadInt(std::int32_t* value);
    // Exactly length bytes; false for a null buffer, a zero length, no package or a body with
    // fewer bytes left.
    bool Read(void* buffer, std::uint32_t length);
    // The rest of the body in a new block owned by the caller; null when nothing is left or
    // the block cannot be had or read.
    clMemory* ReadBlock();

    std::uint32_t GetTag() const { return currentTag; }
    std::uint32_t GetRemaining() const { return remaining; }
    clPackage* GetPackage() const { return package; }

private:
    clPackage* package = nullptr;
    std::uint32_t currentTag = 0;
    std::uint32_t remaining = 0;
    int openError = 0;
};
