// The application's stage: the game stage with the real interface object installed in place of
// the recording ports, its two main windows with their menus and status bars, the game bars and
// the modal responder. The accessors read the real windows, menus and bars.
#pragma once

#include <memory>
#include <string>

#include "support/GameHarness.h"
#include "table/kovTimer.h"

#include <QMainWindow>

namespace testsupport {

class AppHarness : public GameHarness {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string PaneText(unsigned pane) const;
    std::string TimeText() const;
    std::string InfoText() const;
    std::string PlayTitle() const;
    std::string MainTitle() const;
    bool ItemEnabled(int submenu, const char* title) const;
    bool ItemChecked(int submenu, const char* title) const;
    bool ItemEnabledAt(int submenu, int position) const;

    std::unique_ptr<QMainWindow> mainWindow;
    std::unique_ptr<QMainWindow> playWindowWidget;

private:
    kovApplicationPort* replacedApplication = nullptr;
    kovPlayWindowPort* replacedPlayWindow = nullptr;
    kovTimerDisplay* replacedTimerDisplay = nullptr;
};

} // namespace testsupport
