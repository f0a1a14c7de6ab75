// Backup, restore and migration of the players' result files.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "catalogue/kovBusyWindow.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/clFileFind.h"
#include "platform/AtomicFile.h"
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

enum class Direction { Backup, Restore };

constexpr const char* kBackupFailed =
    "An error occurred while copying game files; the backup has failed.";
constexpr const char* kRestoreFailed =
    "An error occurred while copying game files; the restore has failed.";

// Copies the player's files of the source folder into the target folder, made when missing. A
// file of the same name there is replaced whole: a backup is made again over an earlier one, a
// restore brings back the files the player has now. Counts the files copied; false at the first
// that cannot be copied, with what failed in words.
bool CopyFolderFiles(const std::string& source, const std::string& target, size_t& copied,
                     std::string& failure)
{
    if (!IsFolder(target) && mkdir(target.c_str(), 0755) != 0) {
        failure = "The folder \"" + target + "\" could not be made (" + strerror(errno) + ").";
        return false;
    }
    for (const char* pattern : kPlayerPatterns) {
        clFileFind find;
        const std::string search = source + "/" + pattern;
        for (bool found = find.FindFirst(search.c_str()); found; found = find.FindNext()) {
            char path[kovStatistics::kPathSize];
            if (!find.GetPath(path, sizeof path)) {
                failure = "A file name in \"" + source + "\" is too long.";
                return false;
            }
            const char* slash = strrchr(path, '/');
            const std::string file = target + "/" + (slash != nullptr ? slash + 1 : path);
            if (!platform::ReplaceFileWithCopy(file.c_str(), path)) {
                failure = "The file \"" + std::string(path) + "\" could not be copied to \"" +
                          target + "\" (" + strerror(errno) + ").";
                return false;
            }
            ++copied;
        }
    }
    return true;
}

void CopyAllPlayers(const char* folder, Direction direction)
{
    const bool backup = direction == Direction::Backup;
    const std::string data = DataFolder();
    bool failed = false;
    size_t copied = 0;
    if (!data.empty()) {
        for (const std::string& name : gOptions.PlayerNames(nullptr)) {
            const std::string playerFolder = kovOptions::FolderName(name.c_str());
            std::string source;
            std::string target;
            if (backup) {
                source = data + "/" + playerFolder;
                target = std::string(folder) + "/" + playerFolder;
            } else {
                // The backup may hold the player's folder under the other form of its name (made
                // before or after "%" was escaped); it comes back under the name used here.
                for (const std::string& form : kovOptions::FolderNames(name.c_str())) {
                    if (IsFolder(std::string(folder) + "/" + form)) {
                        source = std::string(folder) + "/" + form;
                        break;
                    }
                }
                if (source.empty())
                    continue; // nothing of this player in the backup
                target = data + "/" + playerFolder;
            }
            std::string failure;
            if (!CopyFolderFiles(source, target, copied, failure)) {
                failed = true;
                ErrorMessage(
                    (std::string(backup ? kBackupFailed : kRestoreFailed) + " " + failure).c_str());
            }
        }
    }
    if (!backup) {
        if (copied == 0 && !failed) {
            // Never "restored successfully" over nothing: the folder chosen is not a backup.
            ErrorMessage(("Nothing was restored: the folder \"" + std::string(folder) +
                          "\" holds no game files of the players (a backup holds one folder "
                          "per player).")
                             .c_str());
            return;
        }
        kovStatistics::UpdateAll();
    }
    if (!failed)
        AlertMessage("Statistics", backup ? "The statistics were backed up successfully."
                                          : "The statistics were restored successfully.");
}

} // namespace

bool kovStatistics::CopyFileInto(const char* file, const char* folder)
{
    if (file == nullptr || folder == nullptr)
        return false;
    const char* slash = strrchr(file, '/');
    const std::string target = std::string(folder) + "/" + (slash != nullptr ? slash + 1 : file);
    FILE* in = fopen(file, "rb");
    if (in == nullptr)
        return false;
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

void kovStatistics::Backup(const char* destination)
{
    if (destination == nullptr)
        return;
    CopyAllPlayers(destination, Direction::Backup);
}

void kovStatistics::Restore(const char* source)
{
    if (source == nullptr)
        return;
    CopyAllPlayers(source, Direction::Restore);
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
