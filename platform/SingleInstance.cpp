#include "platform/SingleInstance.h"

#include "platform/Folders.h"

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

// The abstract socket address of a name (Linux: a leading NUL, nothing on the disk).
socklen_t MakeAddress(const std::string& name, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

// FNV-1a of the lock's path: the socket is named after the lock, so that copies with other
// preferences folders (other users, tests) never meet.
std::string SocketName(const std::string& lockPath)
{
    unsigned long long hash = 14695981039346656037ull;
    for (unsigned char c : lockPath) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[64];
    std::snprintf(text, sizeof text, "larkspire-%u-%016llx", static_cast<unsigned>(getuid()),
                  hash);
    return text;
}

std::string Absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) == nullptr)
        return path;
    return std::string(folder) + "/" + path;
}

bool WriteAll(int descriptor, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t count = send(descriptor, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

void Pause(int milliseconds)
{
    timespec delay{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {
    }
}

} // namespace

SingleInstance::SingleInstance(std::string folder)
{
    if (!folder.empty())
        lockPath = folder + "/instance.lock";
    socketName = SocketName(lockPath);
}

SingleInstance::~SingleInstance()
{
    if (listener >= 0)
        close(listener);
    if (lockDescriptor >= 0)
        close(lockDescriptor); // the lock goes with its descriptor
}

SingleInstance::Role SingleInstance::Claim(const std::vector<std::string>& files,
                                           int waitMilliseconds)
{
    if (lockPath.empty())
        return Role::First;
    const std::string folder = lockPath.substr(0, lockPath.rfind('/'));
    MakeFolders(folder);
    lockDescriptor = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Without a lock file (a read-only folder) nothing can tell copies apart: run.
    if (lockDescriptor < 0)
        return Role::First;
    if (flock(lockDescriptor, LOCK_EX | LOCK_NB) == 0) {
        listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address;
        const socklen_t length = MakeAddress(socketName, address);
        if (listener >= 0 && (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
                              listen(listener, 8) != 0)) {
            close(listener);
            listener = -1;
        }
        return Role::First;
    }
    close(lockDescriptor);
    lockDescriptor = -1;

    std::string message;
    for (const std::string& file : files) {
        if (file.empty() || file.find('\0') != std::string::npos)
            continue;
        message += Absolute(file);
        message.push_back('\0');
    }
    // The first copy may be starting still: it listens only once it holds the lock.
    for (int waited = 0;; waited += 100) {
        const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (descriptor < 0)
            return Role::Unreachable;
        sockaddr_un address;
        const socklen_t length = MakeAddress(socketName, address);
        if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), length) == 0) {
            const bool sent = WriteAll(descriptor, message);
            close(descriptor);
            return sent ? Role::HandedOver : Role::Unreachable;
        }
        close(descriptor);
        if (waited >= waitMilliseconds)
            return Role::Unreachable;
        Pause(100);
    }
}

std::vector<std::vector<std::string>> SingleInstance::Receive()
{
    std::vector<std::vector<std::string>> handed;
    if (listener < 0)
        return handed;
    for (;;) {
        const int descriptor = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EINTR)
                continue;
            break; // none waiting (EAGAIN) or a passing failure: the next wake-up tries again
        }
        // Only this user's copies may hand files over.
        ucred peer{};
        socklen_t peerLength = sizeof peer;
        if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) != 0 ||
            peer.uid != getuid()) {
            close(descriptor);
            continue;
        }
        std::string data;
        bool whole = false;
        char buffer[4096];
        for (int rounds = 0; rounds < 10 && data.size() <= kMaxMessage;) {
            pollfd wait{descriptor, POLLIN, 0};
            const int ready = poll(&wait, 1, 100);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0) {
                ++rounds;
                continue;
            }
            const ssize_t count = recv(descriptor, buffer, sizeof buffer, 0);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                whole = count == 0;
                break;
            }
            data.append(buffer, static_cast<size_t>(count));
        }
        close(descriptor);
        if (!whole || data.size() > kMaxMessage)
            continue;
        std::vector<std::string> files;
        size_t start = 0;
        for (size_t end; (end = data.find('\0', start)) != std::string::npos; start = end + 1) {
            if (end > start)
                files.emplace_back(data, start, end - start);
        }
        handed.push_back(std::move(files));
    }
    return handed;
}

} // namespace platform
