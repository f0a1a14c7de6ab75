#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool WriteAll(int descriptor, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void SyncFolderOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

} // namespace

bool ReplaceFile(const char* path, const void* data, size_t size)
{
    if (!path || !*path || (!data && size)) {
        errno = EINVAL;
        return false;
    }
    std::string target(path);
    std::string temporary = target + ".XXXXXX";
    int descriptor = mkostemp(temporary.data(), O_CLOEXEC); // created 0600
    if (descriptor < 0)
        return false;
    bool written =
        WriteAll(descriptor, static_cast<const char*>(data), size) && fsync(descriptor) == 0;
    int saved = errno;
    if (close(descriptor) != 0 && written) {
        written = false;
        saved = errno;
    }
    if (written && rename(temporary.c_str(), target.c_str()) == 0) {
        SyncFolderOf(target);
        return true;
    }
    if (written)
        saved = errno;
    unlink(temporary.c_str());
    errno = saved;
    return false;
}

} // namespace platform
