#include "library/clFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/clCoreString.h"
#include "library/clMemory.h"

clFile::~clFile() { Close(); }

bool clFile::Open(const char* path)
{
    if (!path)
        return false;
    Close();
    descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    return descriptor >= 0;
}

bool clFile::Create(const char* path)
{
    if (!path)
        return false;
    Close();
    descriptor = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    return descriptor >= 0;
}

bool clFile::Open(const clCoreString& path) { return Open(path.Get()); }

bool clFile::Create(const clCoreString& path) { return Create(path.Get()); }

void clFile::Close()
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}

bool clFile::Read(void* buffer, std::size_t length)
{
    if (!buffer || length == 0 || descriptor < 0)
        return false;
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        ssize_t got = ::read(descriptor, bytes + done, length - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool clFile::Write(const void* buffer, std::size_t length)
{
    if (!buffer || length == 0 || descriptor < 0)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        ssize_t put = ::write(descriptor, bytes + done, length - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

clMemory* clFile::Read()
{
    if (descriptor < 0)
        return nullptr;
    clMemory* block = nullptr;
    try {
        struct stat info {};
        // A folder opens like a file, but its "size" is nothing to read.
        if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
            throw "clFile::Read";
        std::uint64_t size = GetSize();
        if (size == 0 || size >= UINT32_MAX)
            throw "clFile::Read";
        block = new clMemory(static_cast<std::uint32_t>(size + 1));
        SeekTo(0);
        if (!Read(block->GetData(), size))
            throw "clFile::Read";
        block->GetText()[size] = 0;
        return block;
    } catch (...) {
        delete block;
        return nullptr;
    }
}

namespace {

std::uint32_t FromLittleEndian(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace

bool clFile::ReadInt(std::uint32_t* value)
{
    unsigned char bytes[4];
    if (!value || !Read(bytes, 4))
        return false;
    *value = FromLittleEndian(bytes);
    return true;
}

bool clFile::ReadInt(std::int32_t* value)
{
    std::uint32_t bits;
    if (!value || !ReadInt(&bits))
        return false;
    *value = static_cast<std::int32_t>(bits);
    return true;
}

bool clFile::ReadInt(std::uint64_t* value)
{
    std::uint32_t bits;
    if (!value || !ReadInt(&bits))
        return false;
    *value = bits;
    return true;
}

bool clFile::ReadInt(std::int64_t* value)
{
    std::uint32_t bits;
    if (!value || !ReadInt(&bits))
        return false;
    *value = static_cast<std::int64_t>(bits);
    return true;
}

bool clFile::WriteInt(std::uint32_t value)
{
    unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return Write(bytes, 4);
}

bool clFile::WriteInt(std::int32_t value) { return WriteInt(static_cast<std::uint32_t>(value)); }

bool clFile::ReadInt64(std::uint64_t* value)
{
    unsigned char bytes[8];
    if (!value || !Read(bytes, 8))
        return false;
    *value = static_cast<std::uint64_t>(FromLittleEndian(bytes)) |
             static_cast<std::uint64_t>(FromLittleEndian(bytes + 4)) << 32;
    return true;
}

bool clFile::ReadInt64(std::int64_t* value)
{
    std::uint64_t bits;
    if (!value || !ReadInt64(&bits))
        return false;
    *value = static_cast<std::int64_t>(bits);
    return true;
}

bool clFile::WriteDouble(double value)
{
    unsigned char bytes[8];
    std::memcpy(bytes, &value, 8);
    return Write(bytes, 8);
}

void clFile::Seek(std::int64_t offset)
{
    if (descriptor >= 0)
        ::lseek(descriptor, offset, SEEK_CUR);
}

void clFile::SeekTo(std::uint32_t offset)
{
    if (descriptor >= 0)
        ::lseek(descriptor, offset, SEEK_SET);
}

void clFile::Skip(std::uint32_t offset) { Seek(offset); }

std::uint64_t clFile::Tell() const
{
    if (descriptor < 0)
        return 0;
    off_t position = ::lseek(descriptor, 0, SEEK_CUR);
    return position < 0 ? 0 : static_cast<std::uint64_t>(position);
}

std::uint64_t clFile::GetSize()
{
    if (descriptor < 0)
        return 0;
    off_t end = ::lseek(descriptor, 0, SEEK_END);
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}
