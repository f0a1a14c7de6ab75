// What a reader of a player's file may find at the file's place instead of a file it can read:
// a named pipe, a link to a device, a folder, a file it may not read, a file just over its size
// limit, and (the good case beside them) a file of exactly its limit. Each is made in place,
// and a guard makes sure that no reader blocks on one for good.
#pragma once

#include <atomic>
#include <csignal>
#include <condition_variable>
#include <cstdint>
#include <linux/capability.h>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace testsupport {

enum class FileFault { NamedPipe, LinkToDevice, Folder, Unreadable, JustOverLimit, ExactlyLimit };

inline constexpr FileFault kFileFaults[] = {FileFault::NamedPipe,     FileFault::LinkToDevice,
                                            FileFault::Folder,        FileFault::Unreadable,
                                            FileFault::JustOverLimit, FileFault::ExactlyLimit};

const char* FileFaultName(FileFault fault);

// Puts the fault at path, replacing whatever is there. JustOverLimit: a sparse file of limit + 1
// bytes. ExactlyLimit: the file already at path (a good one) grown with zero bytes, sparse, to
// exactly limit bytes. Unreadable: the file already at path (or an empty one) with no
// permissions; a reader is refused it only under WithoutFilePermissionOverride when the tests
// run as root. False (with the reason in *why) when the fault cannot be made.
bool MakeFileFault(FileFault fault, const std::string& path, std::uint64_t limit, std::string* why);
// Removes whatever MakeFileFault left at path (a folder with what it holds).
void RemoveFileFault(const std::string& path);
// The reason a reader gives for the fault, as it shows in its message ("" for ExactlyLimit).
std::string FileFaultReason(FileFault fault, std::uint64_t limit);
// Whether path still is what MakeFileFault made: the same kind of thing, of the same size.
bool FileFaultIntact(FileFault fault, const std::string& path, std::uint64_t limit);

// Makes the calling thread subject to file permissions even when the tests run as root (as they
// do in CI), by dropping the capabilities that bypass them; an ordinary user has none to drop.
class WithoutFilePermissionOverride {
public:
    WithoutFilePermissionOverride();
    ~WithoutFilePermissionOverride();
    WithoutFilePermissionOverride(const WithoutFilePermissionOverride&) = delete;
    WithoutFilePermissionOverride& operator=(const WithoutFilePermissionOverride&) = delete;

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2] = {};
    bool dropped = false;
};

// Watches the reading in its scope. When it has not ended after the given seconds, the reader
// is taken to be blocked: Fired() turns true, and the named pipe at pipePath (when one is
// given) is opened for writing and closed again and again, which ends a reader blocked in
// opening or reading it. A reader that still does not end (an endless read) ends the test
// program with a message, since nothing else could stop it.
class BlockingWatch {
public:
    BlockingWatch(std::string what, std::string pipePath, int seconds = 60);
    ~BlockingWatch();
    BlockingWatch(const BlockingWatch&) = delete;
    BlockingWatch& operator=(const BlockingWatch&) = delete;

    bool Fired() const { return fired; }

private:
    void Watch();

    std::string what;
    std::string pipePath;
    int seconds;
    std::atomic<bool> fired{false};
    bool done = false;
    std::mutex mutex;
    std::condition_variable ended;
    std::thread watcher;
};

// Writes beyond the given size fail (EFBIG) while the guard lives, the signal of such a write
// ignored: a disk that is full part-way, as root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit limit = saved;
        limit.rlim_cur = bytes;
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit saved {};
    void (*oldHandler)(int) = nullptr;
};

} // namespace testsupport
