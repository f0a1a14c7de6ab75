// clFile: a file by its descriptor, with exact block and little-endian integer transfers.
#pragma once

#include <cstddef>
#include <cstdint>

class clCoreString;
class clMemory;

class clFile {
public:
    clFile() = default;
    clFile(const clFile&) = delete;
    clFile& operator=(const clFile&) = delete;
    virtual ~clFile();

    // Opens the path for reading; any open descriptor is closed first. False for null.
    virtual bool Open(const char* path);
    // Opens the path for reading and writing, created with permissions 0600 and truncated.
    virtual bool Create(const char* path);
    // The platform-string forms go through the text forms, so an override serves both.
    bool Open(const clCoreString& path);
    bool Create(const clCoreString& path);

    void Close();
    bool IsOpen() const { return descriptor >= 0; }
    int GetDescriptor() const { return descriptor; }

    // Exactly length bytes, or false (short transfers are continued until the end of the
    // file or an error). False for a null buffer, a zero length or a closed file.
    bool Read(void* buffer, std::size_t length);
    bool Write(const void* buffer, std::size_t length);
    // The whole file, from its start, in a new block of size + 1 bytes whose last byte is 0;
    // null for a closed, empty or unreadable file or one that is not a regular file.
    clMemory* Read();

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

protected:
    int descriptor = -1;
};
