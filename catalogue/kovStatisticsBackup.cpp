// Backup, restore and migration of the players' result files.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "catalogue/kovBusyWindow.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/clFileFind.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/RunLoop.h"

namespace {

constexpr const char* kPlayerPatterns[] = {"*.quorvel", "*.quorvelc", "*.log", "*.climb"};

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The data folder itself ("" when it cannot be named).
std::string DataFolder()
{
    char buffer[kovStatistics::kPathSize];
    if (!clDataFile::GetPath(buffer, sizeof buffer, nullptr))
        return {};
    return buffer;
}

// The user's documents folder: $XDG_DOCUMENTS_DIR, else ~/Documents.
std::string DocumentsFolder()
{
    if (const char* documents = getenv("XDG_DOCUMENTS_DIR"); documents != nullptr && documents[0])
        return documents;
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] == 0)
        return {};
    return std::string(home) + "/Documents";
}

// Whether a file (not "." or "..", which "*.*" also matches) answers the search.
bool HasFile(const std::string& search)
{
    clFileFind find;
    for (bool found = find.FindFirst(search.c_str()); found; found = find.FindNext()) {
        char name[kovStatistics::kPathSize];
        if (find.GetName(name, sizeof name) && strcmp(name, ".") != 0 && strcmp(name, "..") != 0)
            return true;
    }
    return false;
}

constexpr const char* kBackupFailed =
    "An error occurred while copying game files; the backup has failed.";
constexpr const char* kRestoreFailed =
    "An error occurred while copying game files; the restore has failed.";

// The largest file of a pattern's kind.
std::uint64_t LimitOf(const std::string& name)
{
    const std::string::size_type dot = name.rfind('.');
    const std::string type = dot == std::string::npos ? std::string() : name.substr(dot);
    return type == ".log" || type == ".climb" ? clFileLimit::kResultLog : clFileLimit::kSavedGame;
}

// Copies exactly size bytes of the opened file into a new file at target, which replaces the
// old one only once the copy is whole on the disk. False, errno set, when anything fails (the
// source shorter than it was when it was checked included); the old file is then untouched.
bool CopyOpened(int input, std::uint64_t size, const std::string& target)
{
    platform::FileReplacement replacement;
    if (!replacement.Begin(target.c_str()))
        return false;
    static constexpr size_t kPiece = 1 << 20;
    std::unique_ptr<char[]> piece(new char[kPiece]);
    std::uint64_t left = size;
    while (left > 0) {
        const ssize_t got = read(input, piece.get(), std::min<std::uint64_t>(left, kPiece));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO; // shorter than when it was checked
            replacement.Abandon();
            return false;
        }
        if (!platform::WriteAll(replacement.Descriptor(), piece.get(), static_cast<size_t>(got))) {
            const int saved = errno;
            replacement.Abandon();
            errno = saved;
            return false;
        }
        left -= static_cast<std::uint64_t>(got);
    }
    return replacement.Commit();
}

// The player's files of a folder, in the order of the patterns: their paths.
std::vector<std::string> PlayerFiles(const std::string& folder, std::string& failure)
{
    std::vector<std::string> files;
    for (const char* pattern : kPlayerPatterns) {
        clFileFind find;
        const std::string search = folder + "/" + pattern;
        for (bool found = find.FindFirst(search.c_str()); found; found = find.FindNext()) {
            char path[kovStatistics::kPathSize];
            if (!find.GetPath(path, sizeof path)) {
                failure = "A file name in \"" + folder + "\" is too long.";
                return files;
            }
            files.emplace_back(path);
        }
    }
    return files;
}

std::string NameOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Copies the player's files of the source folder into the target folder, made when missing. A
// file of the same name there is replaced whole: a backup is made again over an earlier one.
// Each file is read as its reader reads it (never a pipe, a device or a file over its limit).
// Counts the files copied; false at the first that cannot be copied, with what failed in words.
bool BackupFolderFiles(const std::string& source, const std::string& target, size_t& copied,
                       std::string& failure)
{
    if (!IsFolder(target) && mkdir(target.c_str(), 0755) != 0) {
        failure = "The folder \"" + target + "\" could not be made (" + strerror(errno) + ").";
        return false;
    }
    const std::vector<std::string> files = PlayerFiles(source, failure);
    if (!failure.empty())
        return false;
    for (const std::string& path : files) {
        const std::uint64_t limit = LimitOf(path);
        std::uint64_t size = 0;
        const int input = platform::OpenFileForReading(path.c_str(), limit, &size);
        if (input < 0) {
            failure = "The file \"" + path +
                      "\" could not be read: " + platform::FileReadFailure(errno, limit) + ".";
            return false;
        }
        const std::string file = target + "/" + NameOf(path);
        const bool done = CopyOpened(input, size, file);
        const int error = errno;
        close(input);
        if (!done) {
            failure = "The file \"" + path + "\" could not be copied to \"" + target + "\" (" +
                      strerror(error) + ").";
            return false;
        }
        ++copied;
    }
    return true;
}

bool BackupAllPlayers(const char* folder, bool madeForIt)
{
    const std::string data = DataFolder();
    std::string failures;
    size_t copied = 0;
    if (!data.empty()) {
        for (const std::string& name : gOptions.PlayerNames(nullptr)) {
            const std::string playerFolder = kovOptions::FolderName(name.c_str());
            std::string failure;
            if (!BackupFolderFiles(data + "/" + playerFolder,
                                   std::string(folder) + "/" + playerFolder, copied, failure))
                failures += " " + failure;
        }
    }
    if (failures.empty()) {
        InformationMessage("Statistics", "The statistics were backed up successfully.");
        return true;
    }
    // What is left of a backup that failed would be taken for a whole one by a restore.
    std::error_code removeError;
    if (madeForIt)
        std::filesystem::remove_all(folder, removeError);
    std::string left;
    if (madeForIt && !removeError)
        left = " The unfinished backup folder \"" + std::string(folder) + "\" was removed.";
    else if (copied > 0)
        left = " The folder \"" + std::string(folder) +
               "\" holds an unfinished backup: do not restore from it.";
    ErrorMessage((std::string(kBackupFailed) + failures + left).c_str());
    return false;
}

// --- restore ---------------------------------------------------------------------------------

// The most files a restore report names one by one; the rest are counted.
constexpr size_t kNamedFiles = 12;

// The name a file replaced by a restore is kept under: the first free of "<file>.replaced",
// "<file>.replaced2", ... (no player's file pattern matches it, so nothing reads it as a log).
constexpr const char* kKeptEnding = ".replaced";

// Why a result log or climb record the statistics would read is not one: "" when its reader
// would count it. Read as kovStatistics reads the player's logs: the header line first, then
// the result lines; a bad line of a result log is skipped, a climb record must hold every
// level in order.
std::string LogFailure(int descriptor, bool climbLog)
{
    const int copy = dup(descriptor);
    FILE* file = copy < 0 ? nullptr : fdopen(copy, "r");
    if (file == nullptr) {
        if (copy >= 0)
            close(copy);
        return std::string("it cannot be read: ") + strerror(errno);
    }
    std::string failure;
    char line[kovResult::kLineSize];
    if (fgets(line, sizeof line, file) == nullptr)
        failure = ferror(file) ? std::string("it cannot be read: ") + strerror(errno)
                               : std::string("it is empty");
    else if (strncmp(line, kovResult::kLogHeader, kovResult::kLogHeaderLength) != 0)
        failure =
            std::string("it is damaged (it does not begin with \"") + kovResult::kLogHeader + "\")";
    for (uint32_t level = 1; failure.empty() && fgets(line, sizeof line, file) != nullptr;) {
        kovResult result;
        if (!climbLog) {
            result.Parse(line, 0);
            continue;
        }
        if (!result.Parse(line, level))
            failure =
                "it is damaged (climb level " + std::to_string(level) + " is missing or not valid)";
        ++level;
    }
    if (failure.empty() && ferror(file))
        failure = std::string("it cannot be read: ") + strerror(errno);
    fclose(file);
    return failure;
}

// One file of the backup, checked.
struct BackupFile {
    std::string source;     // in the backup
    std::string target;     // in the player's folder of the data folder
    std::string failure;    // why it is refused; "" when it is restored
    std::uint64_t size = 0; // as it was checked
    dev_t device = 0;
    ino_t inode = 0;
};

// Reads one file of the backup as its reader will, within its limit; fills in the failure.
void CheckBackupFile(BackupFile& file, kovStatistics::FileCheck savedGameCheck)
{
    const std::uint64_t limit = LimitOf(file.source);
    const int input = platform::OpenFileForReading(file.source.c_str(), limit, &file.size);
    if (input < 0) {
        file.failure = platform::FileReadFailure(errno, limit);
        return;
    }
    struct stat info {};
    fstat(input, &info);
    file.device = info.st_dev;
    file.inode = info.st_ino;
    const std::string type = file.source.substr(file.source.rfind('.'));
    if (type == ".log" || type == ".climb")
        file.failure = LogFailure(input, type == ".climb");
    else if (savedGameCheck != nullptr)
        file.failure = savedGameCheck(file.source.c_str());
    close(input);
}

// Whether the file at path holds exactly the bytes of the opened file of that size.
bool SameContents(const std::string& path, int input, std::uint64_t size)
{
    std::uint64_t other = 0;
    const int compared =
        platform::OpenFileForReading(path.c_str(), clFileLimit::kResultLog, &other);
    if (compared < 0)
        return false;
    bool same = other == size;
    char a[16 * 1024];
    char b[sizeof a];
    for (std::uint64_t at = 0; same && at < size;) {
        const size_t piece = static_cast<size_t>(std::min<std::uint64_t>(size - at, sizeof a));
        same = pread(input, a, piece, static_cast<off_t>(at)) == static_cast<ssize_t>(piece) &&
               pread(compared, b, piece, static_cast<off_t>(at)) == static_cast<ssize_t>(piece) &&
               memcmp(a, b, piece) == 0;
        at += piece;
    }
    close(compared);
    return same;
}

// Keeps the player's file at path under the first free kept name, as a second name of the
// same file: the restored file then replaces the first name, and the old contents stay. The
// kept name, or "" (errno set).
std::string KeepReplaced(const std::string& path)
{
    for (int n = 1; n <= 1000; ++n) {
        std::string kept = path + kKeptEnding + (n == 1 ? std::string() : std::to_string(n));
        if (link(path.c_str(), kept.c_str()) == 0)
            return kept;
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

// Restores one checked file: the player's file of that name is kept under another name, then
// replaced whole. A file that holds the backup's bytes already is left as it is.
bool RestoreFile(BackupFile& file, std::vector<std::string>& kept)
{
    std::uint64_t size = 0;
    const std::uint64_t limit = LimitOf(file.source);
    const int input = platform::OpenFileForReading(file.source.c_str(), limit, &size);
    if (input < 0) {
        file.failure = platform::FileReadFailure(errno, limit);
        return false;
    }
    struct stat info {};
    if (fstat(input, &info) != 0 || info.st_dev != file.device || info.st_ino != file.inode ||
        size != file.size) {
        close(input);
        file.failure = "it changed while the backup was restored";
        return false;
    }
    // A player's file that is a link is replaced where it points (as every writer does): that
    // file is the one kept.
    std::string target = file.target;
    char* real = realpath(file.target.c_str(), nullptr);
    if (real != nullptr) {
        target = real;
        free(real);
    }
    struct stat old {};
    const bool exists = lstat(target.c_str(), &old) == 0;
    if (exists && S_ISREG(old.st_mode) && SameContents(target, input, size)) {
        close(input);
        return true;
    }
    std::string keptName;
    if (exists && S_ISREG(old.st_mode)) {
        keptName = KeepReplaced(target);
        if (keptName.empty()) {
            file.failure = std::string("the player's file it would replace could not be kept (") +
                           strerror(errno) + ")";
            close(input);
            return false;
        }
    }
    const bool copied = CopyOpened(input, size, target);
    const int error = errno;
    close(input);
    if (!copied) {
        if (!keptName.empty())
            unlink(keptName.c_str()); // the player's file is still in place
        file.failure =
            "it could not be copied to \"" + file.target + "\" (" + strerror(error) + ")";
        return false;
    }
    if (!keptName.empty())
        kept.push_back(keptName);
    return true;
}

// The restore's report: what was restored, what was not and why, and where the replaced
// files are kept.
void ReportRestore(const std::vector<BackupFile>& files, const std::vector<std::string>& kept,
                   bool copyFailed)
{
    size_t restored = 0;
    std::string refused;
    size_t named = 0;
    size_t unnamed = 0;
    for (const BackupFile& file : files) {
        if (file.failure.empty()) {
            ++restored;
        } else if (named < kNamedFiles) {
            ++named;
            refused += "\n\"" + file.source + "\" was not restored: " + file.failure + ".";
        } else {
            ++unnamed;
        }
    }
    if (unnamed > 0)
        refused += "\n" + std::to_string(unnamed) + " more files were not restored.";
    const auto count = [](size_t n) { return std::to_string(n) + (n == 1 ? " file" : " files"); };
    std::string keptText;
    if (!kept.empty())
        keptText = " The " + count(kept.size()) + " of the players that " +
                   (kept.size() == 1 ? "it replaced was" : "they replaced were") +
                   " kept under the same name with \"" + kKeptEnding + "\" added.";
    if (refused.empty()) {
        InformationMessage("Statistics",
                           ("The statistics were restored successfully." + keptText).c_str());
        return;
    }
    std::string text = copyFailed ? std::string(kRestoreFailed) + " " : std::string();
    text += restored == 0 ? std::string("Nothing was restored.")
                          : "Only " + count(restored) + " of the backup " +
                                (restored == 1 ? "was" : "were") + " restored.";
    text += keptText;
    text += " The players' own files of the names not restored are left as they are.";
    text += refused;
    ErrorMessage(text.c_str());
}

void RestoreAllPlayers(const char* folder, kovStatistics::FileCheck savedGameCheck)
{
    const std::string data = DataFolder();
    std::vector<BackupFile> files;
    std::string failure;
    if (!data.empty()) {
        for (const std::string& name : gOptions.PlayerNames(nullptr)) {
            // The backup may hold the player's folder under the other form of its name (made
            // before or after "%" was escaped); it comes back under the name used here.
            std::string source;
            for (const std::string& form : kovOptions::FolderNames(name.c_str())) {
                if (IsFolder(std::string(folder) + "/" + form)) {
                    source = std::string(folder) + "/" + form;
                    break;
                }
            }
            if (source.empty())
                continue; // nothing of this player in the backup
            const std::string target = data + "/" + kovOptions::FolderName(name.c_str());
            for (const std::string& path : PlayerFiles(source, failure))
                files.push_back({path, target + "/" + NameOf(path), {}, 0, 0, 0});
        }
    }
    if (files.empty()) {
        // Never "restored successfully" over nothing: the folder chosen is not a backup.
        ErrorMessage(("Nothing was restored: the folder \"" + std::string(folder) +
                      "\" holds no game files of the players (a backup holds one folder "
                      "per player).")
                         .c_str());
        return;
    }
    // Every file is read as its reader will read it before any of the player's is replaced.
    for (BackupFile& file : files)
        CheckBackupFile(file, savedGameCheck);
    std::vector<std::string> kept;
    bool copyFailed = false;
    bool restored = false;
    for (BackupFile& file : files) {
        if (!file.failure.empty())
            continue;
        const std::string target = file.target.substr(0, file.target.rfind('/'));
        if (!IsFolder(target) && mkdir(target.c_str(), 0755) != 0) {
            file.failure =
                "the folder \"" + target + "\" could not be made (" + strerror(errno) + ")";
            copyFailed = true;
            continue;
        }
        if (RestoreFile(file, kept))
            restored = true;
        else
            copyFailed = true;
    }
    if (restored)
        kovStatistics::UpdateAll();
    ReportRestore(files, kept, copyFailed);
}

} // namespace

bool kovStatistics::CopyFileInto(const char* file, const char* folder)
{
    if (file == nullptr || folder == nullptr)
        return false;
    const char* slash = strrchr(file, '/');
    const std::string target = std::string(folder) + "/" + (slash != nullptr ? slash + 1 : file);
    // Read as its reader reads it: never a pipe or a device, never past the limit of its kind.
    const int input = platform::OpenFileForReading(file, LimitOf(file));
    FILE* in = input < 0 ? nullptr : fdopen(input, "rb");
    if (in == nullptr) {
        if (input >= 0)
            close(input);
        return false;
    }
    // "x": like the platform's copy, never replace a file that is there already.
    FILE* out = fopen(target.c_str(), "wbx");
    if (out == nullptr) {
        fclose(in);
        return false;
    }
    bool ok = true;
    char buffer[16 * 1024];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0)
        if (fwrite(buffer, 1, n, out) != n) {
            ok = false;
            break;
        }
    if (ferror(in))
        ok = false;
    fclose(in);
    if (fclose(out) != 0)
        ok = false;
    if (!ok)
        unlink(target.c_str()); // a half copy would later block a whole one
    return ok;
}

bool kovStatistics::CopyPlayerFiles(const char* from, const char* to, const char* folder)
{
    if (from == nullptr || to == nullptr || folder == nullptr || folder[0] == 0 ||
        strchr(folder, '/') != nullptr || strcmp(folder, ".") == 0 || strcmp(folder, "..") == 0)
        return false;
    const std::string source = std::string(from) + "/" + folder;
    const std::string target = std::string(to) + "/" + folder;
    if (!IsFolder(target) && mkdir(target.c_str(), 0755) != 0)
        return false;
    for (const char* pattern : kPlayerPatterns) {
        clFileFind find;
        const std::string search = source + "/" + pattern;
        for (bool found = find.FindFirst(search.c_str()); found; found = find.FindNext()) {
            char path[kPathSize];
            if (!find.GetPath(path, sizeof path) || !CopyFileInto(path, target.c_str()))
                return false;
        }
    }
    return true;
}

bool kovStatistics::Backup(const char* destination, bool madeForIt)
{
    if (destination == nullptr)
        return false;
    return BackupAllPlayers(destination, madeForIt);
}

void kovStatistics::Restore(const char* source, FileCheck savedGameCheck)
{
    if (source == nullptr)
        return;
    RestoreAllPlayers(source, savedGameCheck);
}

void kovStatistics::Migrate(const char* playerName)
{
    if (playerName == nullptr || playerName[0] == 0)
        return;
    const std::string data = DataFolder();
    const std::string documents = DocumentsFolder();
    if (data.empty() || documents.empty())
        return;
    const std::string folder = kovOptions::FolderName(playerName);
    const std::string current = data + "/" + folder + "/";
    for (const char* pattern : kPlayerPatterns)
        if (HasFile(current + pattern))
            return;
    const std::string old = documents + "/Larkspire";
    if (!HasFile(old + "/" + folder + "/*.*"))
        return;
    BusyWindowPort().Show("Updating statistics...");
    platform::RunLoop::SpinWhile([] { return true; }, 0.5);
    if (CopyPlayerFiles(old.c_str(), data.c_str(), folder.c_str()))
        UpdateAll();
    BusyWindowPort().Close();
}

namespace {

class SilentBusyWindow : public kovBusyWindowPort {
public:
    void Show(const std::string&) override {}
    void Close() override {}
};

platform::PortSlot<kovBusyWindowPort>& BusySlot()
{
    static SilentBusyWindow silent;
    static platform::PortSlot<kovBusyWindowPort> slot(silent);
    return slot;
}

} // namespace

kovBusyWindowPort* SetBusyWindowPort(kovBusyWindowPort* port) { return BusySlot().Install(port); }
kovBusyWindowPort& BusyWindowPort() { return BusySlot().Get(); }
