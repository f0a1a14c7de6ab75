/*
 * Makes the obstacles a file reader may meet, tells which message each should cause, and checks
 * afterwards that the reader left them as they were. MakeFileFault, FileFaultReason and
 * FileFaultIntact take the same fault and limit and must agree on them. Two guards go with them:
 * one drops root's override of file permissions, the other keeps a blocked reader from hanging the
 * test run.
 */
#include "support/FileFaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/FileRead.h"

namespace testsupport {

const char* FileFaultName(FileFault fault)
{
    switch (fault) {
        case FileFault::NamedPipe: return "named pipe";
        case FileFault::LinkToDevice: return "link to /dev/zero";
        case FileFault::Folder: return "folder";
        case FileFault::Unreadable: return "unreadable";
        case FileFault::JustOverLimit: return "just over its limit";
        case FileFault::ExactlyLimit: return "exactly its limit";
    }
    return "";
}

void RemoveFileFault(const std::string& path)
{
    // With an error code the call does not throw for a path it cannot remove, and a missing path
    // is no error.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

bool MakeFileFault(FileFault fault, const std::string& path, std::uint64_t limit, std::string* why)
{
    // Returns false so that it can end an "or" after a failed call; it reads errno, so no other
    // call may come between.
    const auto fail = [&](const char* step) {
        *why = std::string(step) + " " + path + ": " + std::strerror(errno);
        return false;
    };
    // These two build on the file already there. For the rest the path is cleared first, as
    // mkfifo, symlink and mkdir fail on an existing name and open would follow a link left there.
    if (fault != FileFault::ExactlyLimit && fault != FileFault::Unreadable)
        RemoveFileFault(path);
    switch (fault) {
        case FileFault::NamedPipe: return mkfifo(path.c_str(), 0600) == 0 || fail("mkfifo");
        case FileFault::LinkToDevice:
            return symlink("/dev/zero", path.c_str()) == 0 || fail("symlink");
        case FileFault::Folder: return mkdir(path.c_str(), 0700) == 0 || fail("mkdir");
        case FileFault::Unreadable: {
            const int made = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (made < 0)
                return fail("open");
            close(made);
            // The mode given to open counts only for a new file, so the permissions are taken away
            // separately.
            return chmod(path.c_str(), 0) == 0 || fail("chmod");
        }
        case FileFault::JustOverLimit:
        case FileFault::ExactlyLimit: {
            const int flags = fault == FileFault::JustOverLimit ? O_TRUNC : 0;
            const int made = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0600);
            if (made < 0)
                return fail("open");
            struct stat info {};
            const std::uint64_t size = fault == FileFault::JustOverLimit ? limit + 1 : limit;
            // ftruncate would cut a longer file and spoil its contents, so such a file is refused.
            // With a limit of 100 the size is 101 for JustOverLimit and 100 for ExactlyLimit.
            if (fstat(made, &info) != 0 || static_cast<std::uint64_t>(info.st_size) > size) {
                close(made);
                *why = path + " is larger than the size it is to have";
                return false;
            }
            const bool grown = ftruncate(made, static_cast<off_t>(size)) == 0;
            close(made);
            return grown || fail("ftruncate");
        }
    }
    return false;
}

std::string FileFaultReason(FileFault fault, std::uint64_t limit)
{
    switch (fault) {
        case FileFault::NamedPipe:
        case FileFault::LinkToDevice: return platform::FileReadFailure(ENODEV, limit);
        case FileFault::Folder: return platform::FileReadFailure(EISDIR, limit);
        case FileFault::Unreadable: return platform::FileReadFailure(EACCES, limit);
        case FileFault::JustOverLimit: return platform::FileReadFailure(EFBIG, limit);
        case FileFault::ExactlyLimit: return "";
    }
    return "";
}

bool FileFaultIntact(FileFault fault, const std::string& path, std::uint64_t limit)
{
    struct stat info {};
    // lstat looks at the link itself; stat would follow it and report the device.
    if (lstat(path.c_str(), &info) != 0)
        return false;
    switch (fault) {
        case FileFault::NamedPipe: return S_ISFIFO(info.st_mode);
        case FileFault::LinkToDevice: return S_ISLNK(info.st_mode);
        case FileFault::Folder: return S_ISDIR(info.st_mode);
        case FileFault::Unreadable: return S_ISREG(info.st_mode);
        case FileFault::JustOverLimit:
            return S_ISREG(info.st_mode) && std::uint64_t(info.st_size) == limit + 1;
        case FileFault::ExactlyLimit:
            return S_ISREG(info.st_mode) && std::uint64_t(info.st_size) == limit;
    }
    return false;
}

WithoutFilePermissionOverride::WithoutFilePermissionOverride()
{
    if (syscall(SYS_capget, &header, saved) != 0)
        return;
    __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
    // Both capabilities lie in the first of the two 32-bit words. They leave the effective set but
    // stay in the permitted one, which lets the destructor raise them again. Capabilities belong
    // to a thread, so the guard must end on the thread that made it.
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    dropped = syscall(SYS_capset, &header, reduced) == 0;
}

WithoutFilePermissionOverride::~WithoutFilePermissionOverride()
{
    if (dropped)
        syscall(SYS_capset, &header, saved);
}

// The thread starts in the initializer list and uses the mutex, the condition and the flags at
// once, so watcher must remain the last member declared.
BlockingWatch::BlockingWatch(std::string whatText, std::string pipe, int limitSeconds)
    : what(std::move(whatText)), pipePath(std::move(pipe)), seconds(limitSeconds),
      watcher([this] { Watch(); })
{}

BlockingWatch::~BlockingWatch()
{
    {
        // Set under the lock, so the watcher cannot miss it between its test of done and its wait.
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    ended.notify_all();
    watcher.join();
}

void BlockingWatch::Watch()
{
    std::unique_lock<std::mutex> lock(mutex);
    // Returns true as soon as done is set, even if that happened before the wait began, and does
    // not take a stray wake-up for the end.
    if (ended.wait_for(lock, std::chrono::seconds(seconds), [this] { return done; }))
        return;
    fired = true;
    std::fprintf(stderr, "%s: still reading after %d s; taken as blocked\n", what.c_str(), seconds);
    // A reader blocked in opening the pipe gets a writer; one blocked reading it gets the end.
    for (int round = 0; round < 300; ++round) {
        if (!pipePath.empty()) {
            // Without O_NONBLOCK this open would itself block when no reader has the pipe open;
            // with it the open fails and the next round tries again.
            const int writer = open(pipePath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                close(writer);
        }
        // The wait gives up the lock, which lets the destructor set done. 300 rounds of 100 ms
        // give the reader about 30 seconds more.
        if (ended.wait_for(lock, std::chrono::milliseconds(100), [this] { return done; }))
            return;
    }
    std::fprintf(stderr, "%s: the reader never ends\n", what.c_str());
    // Ends the process without running destructors or exit handlers, which could wait for the
    // stuck reader.
    std::_Exit(1);
}

} // namespace testsupport
