#include "app/kovBackupCommands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/kovInterface.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/game/kovSolitaireType.h"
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
    fs::create_directories(path, error);
    if (!fs::is_directory(path, error)) {
        char text[1200];
        clString::Format(text, sizeof text, "The folder %s could not be created.", path.c_str());
        ErrorMessage(text);
        return;
    }
    LastFolder() = fs::path(path).parent_path().string();
    kovStatistics::Backup(path.c_str());
}

void Restore()
{
    // The folder panel chooses the backup: the folder that holds the players' folders.
    std::string path;
    if (!platform::RunFolderPanel(path, LastFolder()) || path.empty())
        return;
    fs::path source(path);
    // A player's folder of the backup chosen: the backup is the folder above it.
    if (!IsBackup(source) && IsPlayerFolderName(source) && IsBackup(source.parent_path()))
        source = source.parent_path();
    kovStatistics::Restore(source.string().c_str(), &SavedGameFailure);
}

} // namespace kovBackupCommands
