#include "app/kovBackupCommands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "library/clError.h"
#include "library/clString.h"
#include "platform/FilePanels.h"

namespace kovBackupCommands {

void Backup()
{
    // The backup is a folder, one subfolder per player; the save panel names it. One panel for
    // the run: it opens again beside the last backup.
    static platform::SavePanel panel;
    panel.fileName = "Larkspire Statistics";
    std::string path;
    if (!platform::RunSavePanel(panel, path) || path.empty())
        return;
    // A panel that entered the folder of the suggested name, an earlier backup, answers with
    // that name inside it: the backup is made again over that folder rather than one level
    // deeper each time.
    std::error_code error;
    const std::filesystem::path chosen(path);
    if (!std::filesystem::exists(chosen, error) && !chosen.filename().empty() &&
        chosen.parent_path().filename() == chosen.filename() &&
        std::filesystem::is_directory(chosen.parent_path(), error))
        path = chosen.parent_path().string();
    std::filesystem::create_directories(path, error);
    if (!std::filesystem::is_directory(path, error)) {
        char text[1200];
        clString::Format(text, sizeof text, "The folder %s could not be created.", path.c_str());
        ErrorMessage(text);
        return;
    }
    kovStatistics::Backup(path.c_str());
}

void Restore()
{
    // The open panel picks a file; the backup is the folder that holds the players' folders.
    std::string path;
    if (!platform::RunOpenPanel(path) || path.empty())
        return;
    std::error_code error;
    std::filesystem::path source(path);
    if (!std::filesystem::is_directory(source, error)) {
        source = source.parent_path();
        // A file in a player's folder: its folder may be named in the escaped form ("50%25").
        const std::string folder = source.filename().string();
        bool playerFolder = false;
        for (const std::string& player : gOptions.PlayerNames(nullptr)) {
            for (const std::string& form : kovOptions::FolderNames(player.c_str()))
                playerFolder = playerFolder || form == folder;
        }
        if (playerFolder)
            source = source.parent_path();
    }
    kovStatistics::Restore(source.string().c_str());
}

} // namespace kovBackupCommands
