// The toolkit's file panels (QFileDialog), installed by the application. Each panel is a modal
// run: the game clock stands still while it is up, and the test responder can answer it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/FilePanels.h"

class QFileDialog;
class QWidget;

namespace platform::qt {

class QtFilePanels : public FilePanels {
public:
    // parent gives the window the open panel is shown over (may give null); startFolder the
    // folder a panel opens in when it has none of its own (the data folder).
    QtFilePanels(std::function<QWidget*()> parent, std::function<std::string()> startFolder);
    ~QtFilePanels() override;

    bool RunOpenPanel(std::string& path) override;
    // One save panel serves the whole run of the program.
    bool RunSavePanel(const SavePanel& panel, std::string& path) override;

    // The save panel, once one has run (tests).
    QFileDialog* GetSaveDialog() const { return saveDialog.get(); }

private:
    std::function<QWidget*()> parent;
    std::function<std::string()> startFolder;
    std::unique_ptr<QFileDialog> saveDialog;
};

} // namespace platform::qt
