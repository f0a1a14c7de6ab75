// File panels: the platform's open panel (one existing file), folder panel (one existing
// folder) and save panel, run modally and answered with a path. The toolkit installs its panels; without them (tests, tools) every panel
// is cancelled. Tests install the recording panels and answer the next panel with a path or a
// cancel.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/PortSlot.h"

namespace platform {

// A save panel's settings. One object can serve a whole run of the program: it opens where the
// previous run of it chose a file.
// What an open panel offers: every file, or only the pictures or the sounds the program reads,
// or its saved games.
enum class FileTypes { Any, Images, Sounds, SavedGames };

// The extension of a saved game, without the dot.
inline constexpr const char* kSavedGameType = "quorvel";

struct SavePanel {
    std::string fileType; // the one allowed extension, without the dot; "" for any (a folder)
    std::string fileName; // the suggested name
    std::string folder;   // where the panel opens; "" for the data folder
};

class FilePanels {
public:
    virtual ~FilePanels() = default;
    // Runs an open panel for one existing file of those types; false when cancelled.
    virtual bool RunOpenPanel(std::string& path, FileTypes types = FileTypes::Any) = 0;
    // Runs the save panel with its settings; false when cancelled.
    virtual bool RunSavePanel(const SavePanel& panel, std::string& path) = 0;
    // Runs a panel for one existing folder, opening in folder ("" for where the panels open),
    // its title saying what to choose; false when cancelled. Panels without one cancel it.
    virtual bool RunFolderPanel(std::string& path, const std::string& folder,
                                const std::string& title)
    {
        (void)path;
        (void)folder;
        (void)title;
        return false;
    }
};

// Cancels every panel.
class SilentFilePanels : public FilePanels {
public:
    bool RunOpenPanel(std::string&, FileTypes = FileTypes::Any) override { return false; }
    bool RunSavePanel(const SavePanel&, std::string&) override { return false; }
    bool RunFolderPanel(std::string&, const std::string&, const std::string&) override
    {
        return false;
    }
};

// Answers each panel with the next queued answer (a path, or a cancel) and records every run; a
// panel with no answer queued is cancelled.
class RecordingFilePanels : public FilePanels {
public:
    struct Run {
        bool save = false;
        SavePanel panel;     // as the save panel was set up
        bool folder = false; // a folder panel, opening in panel.folder
        std::string title{}; // a folder panel's
        bool answered = false;
        FileTypes types = FileTypes::Any; // what an open panel offered
    };

    bool RunOpenPanel(std::string& path, FileTypes types = FileTypes::Any) override;
    bool RunSavePanel(const SavePanel& panel, std::string& path) override;
    bool RunFolderPanel(std::string& path, const std::string& folder,
                        const std::string& title) override;

    void PushPath(std::string path) { answers.emplace_back(std::move(path)); }
    void PushCancel() { answers.emplace_back(std::nullopt); }
    const std::vector<Run>& Runs() const { return runs; }

private:
    bool Answer(std::string& path, Run run);

    std::deque<std::optional<std::string>> answers;
    std::vector<Run> runs;
};

// Installs panels (null: the silent ones) and returns the ones they replace.
FilePanels* SetFilePanels(FilePanels* panels);
FilePanels& GetFilePanels();

// Runs an open panel through the installed panels.
bool RunOpenPanel(std::string& path, FileTypes types = FileTypes::Any);
// Runs a folder panel through the installed panels; a chosen folder becomes the folder the panel
// opens in next time.
bool RunFolderPanel(std::string& path, std::string& folder, const std::string& title);
// Runs the save panel through the installed panels; a chosen path becomes the folder the panel
// opens in next time.
bool RunSavePanel(SavePanel& panel, std::string& path);

// Installs recording panels for the life of the object (tests).
using ScopedFilePanels = ScopedPort<RecordingFilePanels, &SetFilePanels>;

} // namespace platform
