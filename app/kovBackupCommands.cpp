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
    // The backup is a folder, one subfolder per player; the save panel names it.
    platform::SavePanel panel;
    panel.fileName = "Larkspire Statistics";
    std::string path;
    if (!platform::RunSavePanel(panel, path) || path.empty())
        return;
    std::error_code error;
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
        int selected = -1;
        const std::string folder = source.filename().string();
        for (const std::string& player : gOptions.PlayerNames(&selected)) {
            if (player == folder) {
                source = source.parent_path();
                break;
            }
        }
    }
    kovStatistics::Restore(source.string().c_str());
}

} // namespace kovBackupCommands
