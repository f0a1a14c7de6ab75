#include "platform/AtomicFile.h"

#include "platform/FileRead.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* kTemporarySuffix = ".tmp";
constexpr int kMaxLinks = 40; // as the kernel follows them

std::string FolderOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncFolderOf(const std::string& path)
{
    int descriptor = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

// The file a path names once every symbolic link on its last component is followed; a link
// that points nowhere yet gives the path it points to, where the file will be made.
bool FollowLinks(const std::string& path, std::string* resolved)
{
    std::string current = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        char link[PATH_MAX];
        ssize_t length = readlink(current.c_str(), link, sizeof link);
        if (length < 0) {
            *resolved = current; // not a link, or nothing there yet
            return true;
        }
        if (static_cast<size_t>(length) >= sizeof link) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::string next(link, static_cast<size_t>(length));
        if (next.empty()) {
            errno = ENOENT;
            return false;
        }
        current = next[0] == '/' || current.find('/') == std::string::npos
                      ? next
                      : FolderOf(current) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

uint32_t UniqueTag()
{
    static std::atomic<uint32_t> counter{0};
    uint32_t value = 0;
    if (getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value)) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        value = static_cast<uint32_t>(now.tv_nsec) ^ static_cast<uint32_t>(now.tv_sec);
    }
    return value ^ (counter.fetch_add(1) * 0x9E3779B9u);
}

// Temporary files are named "<file>.<pid>-<8 hex digits>.tmp". The writer's process id of an
// entry of that form for the file named base, or 0 for any other name.
pid_t TemporaryOwner(const char* entry, const std::string& base)
{
    const size_t suffix = std::strlen(kTemporarySuffix);
    const size_t length = std::strlen(entry);
    if (length <= base.size() + 1 + suffix || std::strncmp(entry, base.c_str(), base.size()) != 0 ||
        entry[base.size()] != '.' || std::strcmp(entry + length - suffix, kTemporarySuffix) != 0)
        return 0;
    const std::string middle(entry + base.size() + 1, length - base.size() - 1 - suffix);
    const std::string::size_type dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 || middle.size() != dash + 9)
        return 0;
    long pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        if (middle[i] < '0' || middle[i] > '9')
            return 0;
        pid = pid * 10 + (middle[i] - '0');
    }
    for (size_t i = dash + 1; i < middle.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(middle[i])))
            return 0;
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

void Ignore(int) {}

bool ProcessIsAlive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// Whether nobody holds the writer's lock on a temporary file: every writer locks its own for as
// long as it writes, and the lock goes with the writer, however it ends. Locked: a writer is at
// work on it; Free: none is; Unknown: the file system keeps no such locks.
enum class WriterLock { Locked, Free, Unknown };

WriterLock ProbeWriterLock(int folder, const char* name)
{
    const int descriptor = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return WriterLock::Unknown;
    WriterLock state = WriterLock::Unknown;
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        state = WriterLock::Free;
    else if (errno == EWOULDBLOCK)
        state = WriterLock::Locked;
    close(descriptor); // and with it the probe's own lock
    return state;
}

// Removes the temporary files of earlier writes of the file that their writers left behind:
// only of a writer whose process has ended, and never one that a writer still locks (a writer
// of another process namespace may have the same number). One whose lock is free goes at once;
// where the file system keeps no such locks, only once untouched for a while. This process's
// own are never taken.
void RemoveStaleTemporaries(const std::string& target)
{
    const int saved = errno;
    const std::string base = NameOf(target);
    DIR* folder = opendir(FolderOf(target).c_str());
    if (folder == nullptr) {
        errno = saved;
        return;
    }
    const pid_t self = getpid();
    const time_t now = time(nullptr);
    while (dirent* entry = readdir(folder)) {
        const pid_t owner = TemporaryOwner(entry->d_name, base);
        if (owner == 0 || owner == self)
            continue;
        struct stat info {};
        if (fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        const WriterLock lock = ProbeWriterLock(dirfd(folder), entry->d_name);
        if (lock == WriterLock::Locked)
            continue;
        if (ProcessIsAlive(owner))
            continue;
        if (lock == WriterLock::Free || now - info.st_mtime >= kStaleTemporarySeconds)
            unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
    errno = saved;
}

} // namespace

FileReplacement::~FileReplacement() { Abandon(); }

bool FileReplacement::Begin(const char* path)
{
    Abandon();
    if (path == nullptr || *path == 0) {
        errno = EINVAL;
        return false;
    }
    std::string resolved;
    if (!FollowLinks(path, &resolved))
        return false;
    struct stat old {};
    const bool replacing = stat(resolved.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    RemoveStaleTemporaries(resolved);
    // Never wider than the final mode, even for the moment before it is set.
    const mode_t mode = replacing ? (old.st_mode & 0777) : 0666;
    const std::string stem = resolved + "." + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        char tag[9];
        std::snprintf(tag, sizeof tag, "%08x", UniqueTag());
        std::string name = stem + tag + kTemporarySuffix;
        int opened = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (opened < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // Held until the file is committed or given up, and dropped by the system if this
        // process dies first: a later writer then knows the file is nobody's.
        Ignore(flock(opened, LOCK_EX | LOCK_NB));
        if (replacing) {
            // Best effort: only a privileged process may give a file to someone else, and a
            // mode that cannot be set leaves the narrower one the file was made with.
            if (old.st_uid != geteuid() || old.st_gid != getegid())
                Ignore(fchown(opened, old.st_uid, old.st_gid));
            Ignore(fchmod(opened, old.st_mode & 07777));
        }
        target = std::move(resolved);
        temporary = std::move(name);
        descriptor = opened;
        return true;
    }
    errno = EEXIST;
    return false;
}

bool FileReplacement::Commit()
{
    if (descriptor < 0) {
        errno = EBADF;
        return false;
    }
    bool written = fsync(descriptor) == 0;
    int saved = errno;
    if (close(descriptor) != 0 && written) {
        written = false;
        saved = errno;
    }
    descriptor = -1;
    if (written && rename(temporary.c_str(), target.c_str()) == 0) {
        temporary.clear();
        SyncFolderOf(target);
        return true;
    }
    if (written)
        saved = errno;
    Abandon();
    errno = saved;
    return false;
}

void FileReplacement::Abandon()
{
    const int saved = errno;
    if (descriptor >= 0)
        close(descriptor);
    descriptor = -1;
    if (!temporary.empty())
        unlink(temporary.c_str());
    temporary.clear();
    target.clear();
    errno = saved;
}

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

bool ReplaceFile(const char* path, const void* data, size_t size)
{
    if (!path || !*path || (!data && size)) {
        errno = EINVAL;
        return false;
    }
    FileReplacement replacement;
    if (!replacement.Begin(path))
        return false;
    if (!WriteAll(replacement.Descriptor(), static_cast<const char*>(data), size)) {
        replacement.Abandon();
        return false;
    }
    return replacement.Commit();
}

bool ReplaceFileWithCopy(const char* path, const char* source, std::uint64_t limit)
{
    if (!path || !*path || !source || !*source) {
        errno = EINVAL;
        return false;
    }
    const int input = OpenFileForReading(source, limit);
    if (input < 0)
        return false;
    FileReplacement replacement;
    bool copied = replacement.Begin(path);
    static constexpr size_t kPiece = 1 << 20;
    std::unique_ptr<char[]> piece(copied ? new char[kPiece] : nullptr);
    while (copied) {
        const ssize_t got = read(input, piece.get(), kPiece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        copied = WriteAll(replacement.Descriptor(), piece.get(), static_cast<size_t>(got));
    }
    const int saved = errno;
    close(input);
    errno = saved;
    if (!copied) {
        replacement.Abandon();
        return false;
    }
    return replacement.Commit();
}

std::string SetFileAside(const std::string& path)
{
    for (int n = 1; n <= 1000; ++n) {
        std::string aside = path + ".bad" + (n == 1 ? std::string() : std::to_string(n));
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return std::string();
        // A file system that cannot refuse to replace: look first.
        struct stat info {};
        if (lstat(aside.c_str(), &info) == 0)
            continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0)
            return aside;
        return std::string();
    }
    errno = EEXIST;
    return std::string();
}

} // namespace platform
