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
    std::snprintf(text, sizeof text, "larkspire-%u-%016llx", static_cast<unsigned>(getuid()), hash);
    return text;
}

bool WriteAll(int descriptor, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t count =
            send(descriptor, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

constexpr char kTaken = '1';

long long Milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void Pause(int milliseconds)
{
    timespec delay{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {}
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

    // The names go in hand-overs of at most kMaxMessage bytes each, whole names only, in their
    // order: a long list of files is taken in several, none refused for its length.
    std::vector<std::string> messages(1);
    for (const std::string& file : files) {
        if (file.empty() || file.find('\0') != std::string::npos)
            continue;
        const std::string name = CommandLinePath(file);
        if (name.size() + 1 > kMaxMessage)
            continue; // longer than any path the system opens
        if (messages.back().size() + name.size() + 1 > kMaxMessage)
            messages.emplace_back();
        messages.back() += name;
        messages.back().push_back('\0');
    }
    for (const std::string& message : messages) {
        const Role role = HandOver(message, waitMilliseconds);
        if (role != Role::HandedOver)
            return role;
    }
    close(lockDescriptor);
    lockDescriptor = -1;
    return Role::HandedOver;
}

SingleInstance::Role SingleInstance::HandOver(const std::string& message, int waitMilliseconds)
{
    // The copy that holds the lock may be starting (it listens only once it holds the lock)
    // or ending (it takes nothing more, and lets the lock go when it is gone): the files count
    // as handed over only once it says it took them; until then this copy tries again for the
    // lock and the socket, until the wait is over.
    const long long deadline = Milliseconds() + waitMilliseconds;
    for (;;) {
        if (flock(lockDescriptor, LOCK_EX | LOCK_NB) == 0) {
            listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_un address;
            const socklen_t length = MakeAddress(socketName, address);
            if (listener >= 0 &&
                (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
                 listen(listener, 8) != 0)) {
                close(listener);
                listener = -1;
            }
            return Role::First;
        }
        const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (descriptor < 0)
            break;
        sockaddr_un address;
        const socklen_t length = MakeAddress(socketName, address);
        bool taken = false;
        if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            WriteAll(descriptor, message) && shutdown(descriptor, SHUT_WR) == 0) {
            for (;;) {
                const long long left = deadline - Milliseconds();
                pollfd wait{descriptor, POLLIN, 0};
                const int ready = poll(&wait, 1, static_cast<int>(std::max(left, 0LL)));
                if (ready < 0 && errno == EINTR)
                    continue;
                char answer = 0;
                taken = ready > 0 && recv(descriptor, &answer, 1, 0) == 1 && answer == kTaken;
                break;
            }
        }
        close(descriptor);
        if (taken)
            return Role::HandedOver;
        if (Milliseconds() >= deadline)
            break;
        Pause(100);
    }
    close(lockDescriptor);
    lockDescriptor = -1;
    return Role::Unreachable;
}

size_t SingleInstance::Receive(const std::function<bool(std::vector<std::string>& files)>& take)
{
    size_t taken = 0;
    if (listener < 0 || !take)
        return taken;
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
        if (!whole || data.size() > kMaxMessage) {
            close(descriptor);
            continue;
        }
        std::vector<std::string> files;
        size_t start = 0;
        for (size_t end; (end = data.find('\0', start)) != std::string::npos; start = end + 1) {
            if (end > start)
                files.emplace_back(data, start, end - start);
        }
        // The sender ends only once told, and it is told only once the files are kept where
        // they will be opened: a copy that is ending never answers, and the sender then starts
        // in its place.
        if (take(files)) {
            send(descriptor, &kTaken, 1, MSG_NOSIGNAL);
            ++taken;
        }
        close(descriptor);
    }
    return taken;
}

} // namespace platform
