/*
 * Reads and writes a file through one buffer that serves either reading ahead or collecting small
 * writes, never both at once. mode says which, and Settle ends either use, so that the descriptor
 * stands where the caller believes it does; Read, Write and the seeking methods call it when they
 * change direction or leave the buffer. A failed write is remembered and makes later writes and
 * Close fail. The integer methods are built on Read and Write, and the block-returning Read on
 * GetSize and SeekTo.
 */
#include "library/clFile.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/clCoreString.h"
#include "library/clMemory.h"

// The result of Close is lost here, so a writer that must know whether its data went out calls
// Close itself.
clFile::~clFile() { Close(); }

// Forgets buffered bytes without writing them, so Close settles the file first. The buffer's
// memory is kept for the next file.
void clFile::Reset()
{
    used = next = 0;
    offset = 0;
    mode = Mode::kIdle;
    writeFailed = false;
}

bool clFile::Open(const char* path, std::uint64_t limit)
{
    if (!path)
        return false;
    // The former file is closed even if the new one then fails to open; only a null path leaves it
    // open.
    Close();
    descriptor = platform::OpenFileForReading(path, limit);
    error = descriptor >= 0 ? 0 : errno;
    writable = false;
    return descriptor >= 0;
}

bool clFile::Open(const char* path) { return Open(path, clFileLimit::kWholeFile); }

bool clFile::Create(const char* path)
{
    if (!path)
        return false;
    Close();
    // Opened for reading too, so what was written can be read back. An existing file is emptied; a
    // new one is accessible to its owner only.
    descriptor = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    error = descriptor >= 0 ? 0 : errno;
    writable = descriptor >= 0;
    return descriptor >= 0;
}

bool clFile::Open(const clCoreString& path) { return Open(path.Get()); }

bool clFile::Create(const clCoreString& path) { return Create(path.Get()); }

bool clFile::Close()
{
    // Closing a file that is not open counts as success.
    bool closed = true;
    if (descriptor >= 0) {
        closed = Settle() && !writeFailed;
        // A file system may report a failed write only when the file is closed.
        if (::close(descriptor) != 0 && writable && errno != EINTR)
            closed = false;
    }
    descriptor = -1;
    writable = false;
    Reset();
    return closed;
}

// Settles first, so pending bytes are written and the system's position equals Tell before the
// descriptor is handed out. The object still owns it.
int clFile::GetDescriptor()
{
    if (descriptor < 0)
        return -1;
    return Settle() && !writeFailed ? descriptor : -1;
}

bool clFile::Flush()
{
    if (writeFailed)
        return false;
    if (mode != Mode::kWriting)
        return true;
    const std::size_t pending = used;
    // The buffer is marked empty before the write, so after a failure the bytes are dropped and
    // not sent twice. Success means that the system has taken them, not that they are on the disk.
    used = 0;
    mode = Mode::kIdle;
    return WriteThrough(buffer.get(), pending);
}

bool clFile::Settle()
{
    if (mode == Mode::kWriting)
        return Flush();
    if (mode == Mode::kReading) {
        const std::size_t ahead = used - next;
        if (ahead > 0) {
            // Reading ahead left the descriptor past the caller's place. With used 100, next 10
            // and offset 100, it goes back 90 bytes and offset becomes 10.
            off_t back = ::lseek(descriptor, -static_cast<off_t>(ahead), SEEK_CUR);
            if (back >= 0)
                offset = static_cast<std::uint64_t>(back);
        }
        used = next = 0;
        mode = Mode::kIdle;
    }
    return true;
}

// Repeats until everything is written, as one write may take only part. offset grows with each
// part, so it stays right even if a later part fails.
bool clFile::WriteThrough(const unsigned char* bytes, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        ssize_t put = ::write(descriptor, bytes + done, length - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure; otherwise the loop might never end.
        if (put <= 0) {
            writeFailed = true;
            return false;
        }
        done += static_cast<std::size_t>(put);
        offset += static_cast<std::uint64_t>(put);
    }
    return true;
}

bool clFile::Read(void* destination, std::size_t length)
{
    if (!destination || length == 0 || descriptor < 0)
        return false;
    if (mode == Mode::kWriting && !Settle())
        return false;
    auto* bytes = static_cast<unsigned char*>(destination);
    std::size_t done = 0;
    // Bytes read ahead are used up first. The loop below runs only when they were not enough, so
    // it can refill the buffer without losing any.
    if (mode == Mode::kReading) {
        done = std::min(used - next, length);
        std::memcpy(bytes, buffer.get() + next, done);
        next += done;
    }
    while (done < length) {
        const std::size_t left = length - done;
        if (!buffer && left < kBufferSize)
            buffer.reset(new (std::nothrow) unsigned char[kBufferSize]);
        // The buffer is empty here. Large reads go straight to the caller.
        used = next = 0;
        mode = Mode::kIdle;
        // Without memory for a buffer the read still works, straight into the caller's memory.
        const bool direct = left >= kBufferSize || !buffer;
        unsigned char* into = direct ? bytes + done : buffer.get();
        ssize_t got = ::read(descriptor, into, direct ? left : kBufferSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        // At the end of the file this gives false and leaves error as it was, which tells it from
        // a failed read. The destination may be partly filled and the position has then moved.
        if (got <= 0)
            return false;
        offset += static_cast<std::uint64_t>(got);
        if (direct) {
            done += static_cast<std::size_t>(got);
            continue;
        }
        used = static_cast<std::size_t>(got);
        mode = Mode::kReading;
        // A short read may bring less than is left; then the buffer is used up whole and the loop
        // goes on. Otherwise the rest waits for the next call.
        next = std::min(used, left);
        std::memcpy(bytes + done, buffer.get(), next);
        done += next;
    }
    return true;
}

bool clFile::Write(const void* source, std::size_t length)
{
    if (!source || length == 0 || descriptor < 0 || !writable || writeFailed)
        return false;
    // Moves the descriptor back over the bytes read ahead, so the new ones land at the position
    // that Tell reports.
    if (mode == Mode::kReading)
        Settle();
    const auto* bytes = static_cast<const unsigned char*>(source);
    // Older bytes must go out before newer ones. An exact fit is still gathered and then flushed
    // at the end, so past this line either the buffer is empty or the new bytes fit behind the
    // old.
    if (mode == Mode::kWriting && used + length > kBufferSize && !Flush())
        return false;
    if (length >= kBufferSize)
        return WriteThrough(bytes, length);
    if (!buffer)
        buffer.reset(new (std::nothrow) unsigned char[kBufferSize]);
    if (!buffer)
        return WriteThrough(bytes, length);
    std::memcpy(buffer.get() + used, bytes, length);
    used += length;
    mode = Mode::kWriting;
    // True may only mean that the bytes are in the buffer; a failure to write them shows up in a
    // later Write, Flush or Close.
    return used < kBufferSize || Flush();
}

namespace {
bool RegularWithin(const struct stat& info, std::uint64_t limit)
{
    // A size equal to the limit is accepted. Anything that is not a regular file is refused with
    // the same errno as one that is too large.
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) <= limit)
        return true;
    errno = EFBIG;
    return false;
}
} // namespace

bool clFile::FitsLimit(std::uint64_t limit)
{
    struct stat info {};
    if (descriptor < 0) {
        errno = EBADF;
        return false;
    }
    return fstat(descriptor, &info) == 0 && RegularWithin(info, limit);
}

bool clFile::FitsLimit(const char* path, std::uint64_t limit)
{
    struct stat info {};
    if (path == nullptr) {
        errno = EINVAL;
        return false;
    }
    return stat(path, &info) == 0 && RegularWithin(info, limit);
}

// Reads the whole file from its start, wherever the position was, into a block that the caller
// must delete. Null for an empty file or a failure.
clMemory* clFile::Read(std::uint64_t limit)
{
    if (descriptor < 0)
        return nullptr;
    // A folder opens like a file, but its "size" is nothing to read; a file over the limit is
    // refused before a byte is read or a block allocated. The block's size is 32 bits.
    if (!FitsLimit(std::min<std::uint64_t>(limit, UINT32_MAX - 1))) {
        error = errno;
        return nullptr;
    }
    clMemory* block = nullptr;
    try {
        std::uint64_t size = GetSize();
        if (size == 0)
            throw "clFile::Read";
        block = new clMemory(static_cast<std::uint32_t>(size + 1));
        // GetSize left the position at the end of the file.
        SeekTo(0);
        if (!Read(block->GetData(), size))
            throw "clFile::Read";
        block->GetText()[size] = 0;
        return block;
    } catch (...) {
        // block is still null when the failure came before the allocation, and deleting null does
        // nothing.
        delete block;
        return nullptr;
    }
}

namespace {

// Least significant byte first on every machine: 78 56 34 12 gives 0x12345678. The casts come
// before the shifts, since a plain byte would be widened to a signed int.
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

// Only four bytes are taken from the file; the upper half becomes zero. Use ReadInt64 for a value
// stored in eight.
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
    // The counterpart of FromLittleEndian: 0x12345678 goes out as 78 56 34 12.
    unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return Write(bytes, 4);
}

bool clFile::WriteInt(std::int32_t value) { return WriteInt(static_cast<std::uint32_t>(value)); }

bool clFile::ReadInt64(std::uint64_t* value)
{
    unsigned char bytes[8];
    // The low half is stored first. On failure the value is not touched, though the position may
    // have moved.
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
    // Copies the value's bytes as they lie in memory, so their order is the machine's own.
    std::memcpy(bytes, &value, 8);
    return Write(bytes, 8);
}

bool clFile::MoveTo(std::uint64_t target)
{
    // Within what was read ahead, only the place in the buffer moves.
    if (mode == Mode::kReading && target <= offset && target >= offset - used) {
        // The buffer covers the file from offset - used up to offset. With both at 100, target 40
        // sets next to 40; target 100 leaves nothing to read, and the next Read refills.
        next = static_cast<std::size_t>(target - (offset - used));
        return true;
    }
    Settle();
    // A larger number would turn negative in the conversion to off_t.
    if (target > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return false;
    off_t moved = ::lseek(descriptor, static_cast<off_t>(target), SEEK_SET);
    if (moved < 0)
        return false;
    offset = static_cast<std::uint64_t>(moved);
    return true;
}

void clFile::Seek(std::int64_t distance)
{
    if (descriptor < 0)
        return;
    // Tell counts what is buffered, so the distance is measured from the caller's place and not
    // from the descriptor's.
    const std::int64_t here = static_cast<std::int64_t>(Tell());
    std::int64_t target = 0;
    // Before the start of the file the position stays where it is.
    if (__builtin_add_overflow(here, distance, &target) || target < 0)
        return;
    MoveTo(static_cast<std::uint64_t>(target));
}

// Takes 32 bits only; places further on are reached with Seek or Skip.
void clFile::SeekTo(std::uint32_t position)
{
    if (descriptor >= 0)
        MoveTo(position);
}

void clFile::Skip(std::uint32_t distance) { Seek(distance); }

std::uint64_t clFile::Tell() const
{
    if (descriptor < 0)
        return 0;
    // offset is the descriptor's own place: bytes read ahead and not yet used lie before it, bytes
    // waiting to be written come after it.
    switch (mode) {
        case Mode::kReading: return offset - (used - next);
        case Mode::kWriting: return offset + used;
        case Mode::kIdle: break;
    }
    return offset;
}

std::uint64_t clFile::GetSize()
{
    if (descriptor < 0)
        return 0;
    // Pending bytes are written first, so they count towards the size.
    Settle();
    off_t end = ::lseek(descriptor, 0, SEEK_END);
    if (end < 0)
        return 0;
    // The position is now the end of the file, so a caller who wants to read on has to seek back.
    // 0 can mean an empty file, no open file or a failed seek.
    offset = static_cast<std::uint64_t>(end);
    return offset;
}
