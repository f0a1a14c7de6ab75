/*
 * Opens a file in steps that each rule out a way to hang or to read too much: a look at the path,
 * an open that does not wait, a check of the opened descriptor, and a return to blocking reads.
 * Reading a whole file builds on that open and keeps counting against the limit. Failures travel
 * in errno, which the last function turns into words.
 */
#include "platform/FileRead.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// errno for a stat that is no regular file, or one over the limit; 0 when it is fine.
int Refusal(const struct stat& info, std::uint64_t limit)
{
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return ENODEV;
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > limit)
        return EFBIG;
    return 0;
}

// For paths where errno already holds the reason of the failure: close may set errno itself, so
// the value is put back afterwards.
void CloseKeepingErrno(int descriptor)
{
    const int saved = errno;
    ::close(descriptor);
    errno = saved;
}

} // namespace

int OpenFileForReading(const char* path, std::uint64_t limit, std::uint64_t* size)
{
    if (path == nullptr || *path == 0) {
        errno = ENOENT;
        return -1;
    }
    // A look before the open spares a device the open itself (a tape rewinds, a terminal may
    // become the controlling one); the check that counts is on the opened descriptor below.
    struct stat info {};
    // A failed stat is not reported here; the open below fails in its turn and gives the reason.
    if (::stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        errno = Refusal(info, limit);
        return -1;
    }
    int descriptor;
    do
        descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return -1;
    // The path may name another file since the look above, so type and size are taken from what
    // was really opened.
    if (::fstat(descriptor, &info) != 0) {
        CloseKeepingErrno(descriptor);
        return -1;
    }
    if (const int refusal = Refusal(info, limit)) {
        ::close(descriptor);
        errno = refusal;
        return -1;
    }
    // Only O_NONBLOCK is cleared; the other status flags are written back as they were read.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        CloseKeepingErrno(descriptor);
        return -1;
    }
    if (size != nullptr)
        *size = static_cast<std::uint64_t>(info.st_size);
    return descriptor;
}

bool ReadWholeFile(const char* path, std::uint64_t limit, std::string* contents)
{
    std::uint64_t size = 0;
    const int descriptor = OpenFileForReading(path, limit, &size);
    if (descriptor < 0)
        return false;
    std::string text;
    try {
        // The size has passed the limit check, so the limit also bounds this reservation.
        text.reserve(static_cast<std::size_t>(size));
        char buffer[65536];
        for (;;) {
            const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                CloseKeepingErrno(descriptor);
                return false;
            }
            if (count == 0)
                break;
            // Catches a file that grows meanwhile: with a limit of 100, one that had 90 bytes at
            // the open and now yields 120 is refused before the bytes are appended.
            if (text.size() + static_cast<std::uint64_t>(count) > limit) {
                ::close(descriptor);
                errno = EFBIG;
                return false;
            }
            text.append(buffer, static_cast<std::size_t>(count));
        }
    } catch (const std::bad_alloc&) {
        ::close(descriptor);
        errno = ENOMEM;
        return false;
    }
    ::close(descriptor);
    // Swapped in only after the last read, so a failure leaves the caller's string as it was.
    if (contents != nullptr)
        contents->swap(text);
    return true;
}

std::string FileSizeText(std::uint64_t bytes)
{
    // A unit is used only when it divides the size exactly, so nothing is rounded: 1048576 is "1
    // MiB", 1049600 is "1025 KiB" and 1536 stays "1536 bytes".
    if (bytes >= (std::uint64_t(1) << 30) && bytes % (std::uint64_t(1) << 30) == 0)
        return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= (std::uint64_t(1) << 20) && bytes % (std::uint64_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string FileReadFailure(int error, std::uint64_t limit)
{
    switch (error) {
        case EISDIR: return "it is a folder";
        case ENODEV:
        case ENXIO: return "it is not a regular file";
        case EFBIG: return "it is larger than " + FileSizeText(limit);
        case ENOENT: return "it does not exist";
        default: return std::string("it cannot be read: ") + std::strerror(error);
    }
}

} // namespace platform
