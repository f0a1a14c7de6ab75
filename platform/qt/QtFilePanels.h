// The toolkit's file panels behind the platform's file-panel port, installed by the
// application: the open and folder panels are choose dialogs made for each run, and one save
// dialog serves the whole run of the program. Each panel is a modal run: the game clock stands still while it
// is up, and the test responder can answer it.
#pragma once

#include <functional>
#include <string>

#include "library/ui/clFileNavigation.h"
#include "platform/FilePanels.h"

class QFileDialog;
class QWidget;

namespace platform::qt {

class QtFilePanels : public FilePanels {
public:
    // parent gives the window the save panel is shown over (may give null); startFolder the
    // folder a panel opens in when it has none of its own (the data folder).
    QtFilePanels(std::function<QWidget*()> parent, std::function<std::string()> startFolder);
    ~QtFilePanels() override;

    bool RunOpenPanel(std::string& path, FileTypes types = FileTypes::Any) override;
    bool RunSavePanel(const SavePanel& panel, std::string& path) override;
    bool RunFolderPanel(std::string& path, const std::string& folder,
                        const std::string& title) override;

    // The save panel, once one has run (tests).
    QFileDialog* GetSaveDialog() const { return saveDialog.GetPanel(); }

private:
    std::function<QWidget*()> parent;
    std::function<std::string()> startFolder;
    clFileSaveDialog saveDialog;
};

} // namespace platform::qt
