#include "app/kovBackupCommands.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/kovInterface.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/game/kovSolitaireType.h"
#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/clString.h"
#include "platform/FilePanels.h"

namespace kovBackupCommands {

namespace {

namespace fs = std::filesystem;

// Whether the folder holds a folder of a stored player, under either form of its name: a backup.
bool IsBackup(const fs::path& folder)
{
    std::error_code error;
    for (const std::string& player : gOptions.PlayerNames(nullptr))
        for (const std::string& form : kovOptions::FolderNames(player.c_str()))
            if (fs::is_directory(folder / form, error))
                return true;
    return false;
}

// Whether the folder's name is a stored player's folder, under either form of the name.
bool IsPlayerFolderName(const fs::path& folder)
{
    const std::string name = folder.filename().string();
    for (const std::string& player : gOptions.PlayerNames(nullptr))
        for (const std::string& form : kovOptions::FolderNames(player.c_str()))
            if (form == name)
                return true;
    return false;
}

// A saved game or climb autosave of the backup, judged by the one check every saved game
// passes before it opens: read, and its moves replayed as its game's load replays them. A file
// of a game that is not in the list, or does not start, is no game's to load: it is restored.
std::string SavedGameFailure(const char* path)
{
    // In the player's folder a file named after a game's base name is that game's autosave.
    const std::string stem = fs::path(path).stem().string();
    const kovGameInfo* owner = kovGameInfo::FindByNameOrBase(stem.c_str());
    if (owner != nullptr && (owner->base.GetString() == nullptr || stem != owner->base.GetString()))
        owner = nullptr;
    const kovSolitaireType::SavedGameCheck check = kovSolitaireType::CheckSavedGame(
        path, [](kovGameInfo* info) { return gInterface.MakeGame(info); }, owner);
    return check.verdict == kovSolitaireType::FileCheck::Refused ? "it " + check.why
                                                                 : std::string();
}

// Where a first backup is offered: the user's documents folder, else the home folder; never the
// data folder, whose files the backup copies.
std::string FirstBackupFolder()
{
    std::error_code error;
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    const char* home = std::getenv("HOME");
    if (documents != nullptr && documents[0] == '/' && fs::is_directory(documents, error))
        return documents;
    if (home != nullptr && home[0] == '/') {
        if (fs::is_directory(fs::path(home) / "Documents", error))
            return (fs::path(home) / "Documents").string();
        return home;
    }
    return {};
}

// Whether the path is the data folder or lies inside it: a backup there would copy the
// statistics into themselves and go with them.
bool InDataFolder(const fs::path& path)
{
    char buffer[1024];
    if (!clDataFile::GetPath(buffer, sizeof buffer, nullptr))
        return false;
    std::error_code error;
    const fs::path data = fs::weakly_canonical(buffer, error);
    if (error)
        return false;
    const fs::path chosen = fs::weakly_canonical(path, error);
    if (error)
        return false;
    auto in = chosen.begin();
    for (auto part = data.begin(); part != data.end(); ++part, ++in) {
        if (part->empty())
            continue; // a trailing slash
        if (in == chosen.end() || *in != *part)
            return false;
    }
    return true;
}

// Where the folder panel opens: beside the backup chosen last, made or restored.
std::string& LastFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

void Backup()
{
    // The backup is a folder, one subfolder per player; the save panel names it. One panel for
    // the run: it opens again beside the last backup.
    static platform::SavePanel panel;
    panel.fileName = "Larkspire Statistics";
    if (panel.folder.empty())
        panel.folder = FirstBackupFolder();
    std::string path;
    if (!platform::RunSavePanel(panel, path) || path.empty())
        return;
    // A panel that entered an earlier backup of the suggested name answers with that name
    // inside it: the backup is made again over that backup rather than one level deeper each
    // time. A new folder named like an ordinary folder it is made in stays where it was named.
    std::error_code error;
    const fs::path chosen(path);
    if (!fs::exists(chosen, error) && !chosen.filename().empty() &&
        chosen.parent_path().filename() == chosen.filename() && IsBackup(chosen.parent_path()))
        path = chosen.parent_path().string();
    if (InDataFolder(path)) {
        char text[1400];
        clString::Format(text, sizeof text,
                         "The backup cannot be made in %s: that is the Larkspire data folder or "
                         "a folder inside it, where the statistics it copies are kept. Choose a "
                         "folder outside it.",
                         path.c_str());
        ErrorMessage(text);
        return;
    }
    const bool madeForIt = !fs::exists(path, error);
    fs::create_directories(path, error);
    if (!fs::is_directory(path, error)) {
        char text[1200];
        clString::Format(text, sizeof text, "The folder %s could not be created.", path.c_str());
        ErrorMessage(text);
        return;
    }
    LastFolder() = fs::path(path).parent_path().string();
    kovStatistics::Backup(path.c_str(), madeForIt);
}

void Restore()
{
    // The folder panel chooses the backup: the folder that holds the players' folders.
    std::string path;
    if (!platform::RunFolderPanel(path, LastFolder(), "Choose the Statistics Backup to Restore") ||
        path.empty())
        return;
    fs::path source(path);
    // A player's folder of the backup chosen: the backup is the folder above it.
    if (!IsBackup(source) && IsPlayerFolderName(source) && IsBackup(source.parent_path()))
        source = source.parent_path();
    kovStatistics::Restore(source.string().c_str(), &SavedGameFailure);
}

} // namespace kovBackupCommands
