// A headless stage for running games in tests: the application's two windows with their menus
// and status bars, a data folder of its own, the modal responder, fresh options and a game
// record. Everything the running game calls is the real class; only the player's answers come
// from the responder.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "catalogue/kovGameInfo.h"
#include "engine/model/kovGame.h"
#include "library/clXMLDocument.h"
#include "platform/Alert.h"
#include "support/TempFolder.h"

#include <QMainWindow>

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
    // Enabled or checked state of an item of the play window's submenu at a position.
    bool ItemEnabled(int submenu, const char* title) const;
    bool ItemChecked(int submenu, const char* title) const;
    bool ItemEnabledAt(int submenu, int position) const;
    // Runs the work posted to later turns of the main loop.
    static void RunPosted();
    // The path of a file in the current player's folder.
    std::string PlayerFile(const char* name) const;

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
    std::unique_ptr<QMainWindow> mainWindow;
    std::unique_ptr<QMainWindow> playWindow;

private:
    std::string savedDataHome;
    std::string definitionText;
    platform::AlertSink* previousSink = nullptr;
    bool hadDataHome = false;
};

} // namespace testsupport
