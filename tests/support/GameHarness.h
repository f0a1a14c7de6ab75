// A headless stage for running games in tests: recording ports in place of the application and
// its play window, a data folder of its own, fresh options and a game record. Everything the
// running game is made of is the real class; the application's side is recorded, and its
// answers (questions, dialogs) are the ones the test sets.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "catalogue/kovGameInfo.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/game/kovGame.h"
#include "library/clXMLDocument.h"
#include "platform/Alert.h"
#include "platform/FilePanels.h"
#include "support/ScopedHome.h"
#include "support/TempFolder.h"
#include "table/kovPlayWindowPort.h"

namespace testsupport {

class GameHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Text of a status pane of the play window ("" when it does not exist).
    std::string PaneText(unsigned pane) const;
    std::string TimeText() const;
    std::string InfoText() const;
    std::string PlayTitle() const;
    std::string MainTitle() const;
    // Enabled or checked state of a command of the play window's submenu at a position (1 the
    // game commands, 2 the edit commands, 3 the options), as the command state shows it.
    bool ItemEnabled(int submenu, const char* title) const;
    bool ItemChecked(int submenu, const char* title) const;
    // The game submenu's deal commands, by position (0, 1, 3 and 6).
    bool ItemEnabledAt(int submenu, int position) const;
    // Runs the work posted to later turns of the main loop.
    static void RunPosted();
    // The path of a file in the current player's folder.
    std::string PlayerFile(const char* name) const;
    // The path of a file in the data folder.
    std::string DataFolderFile(const char* name) const;
    // Every message the player was shown: the game's own and the alerts.
    std::string MessagesShown() const;

    // Makes the record from a GAME element with the given body (the test game's by default).
    void LoadRecord(const std::string& body);

    // Starts a game of the record the way the game list does: current page first, then
    // Initialize; null (and no current page) when it does not start.
    template <class Game>
    Game* StartGame()
    {
        auto* game = new Game(&record);
        gCurrentGame = game;
        if (!game->Initialize()) {
            delete game;
            gCurrentGame = nullptr;
            return nullptr;
        }
        return game;
    }
    // Closes and deletes the current page.
    void CloseCurrent();

    TempFolder temp;
    clXMLDocument document;
    kovGameInfo record;
    platform::HeadlessAlertSink alerts;
    // The application and its play window, as the running game sees them.
    kovRecordingApplication application;
    kovRecordingPlayWindow playWindow;
    platform::RecordingFilePanels panels;

private:
    std::optional<ScopedHome> home;
    std::string definitionText;
    platform::AlertSink* previousSink = nullptr;
    kovApplicationPort* previousApplication = nullptr;
    kovPlayWindowPort* previousPlayWindow = nullptr;
    platform::FilePanels* previousPanels = nullptr;
};

} // namespace testsupport
