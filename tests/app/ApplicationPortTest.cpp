// The interface object as the running game's application: the command state, panes and titles
// reach the real menus, bars and windows, the victory dialog's buttons reach the game, and the
// toolkit's file panels answer the game's file commands.
#include <string>

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPushButton>

#include "app/kovInterface.h"
#include "catalogue/kovOptions.h"
#include "platform/FilePanels.h"
#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"
#include "platform/qt/QtFilePanels.h"
#include "support/AppHarness.h"
#include "support/TestGame.h"

using testsupport::TestGame;

namespace {

// Each test drives the global gInterface through a TestGame or a port call, then reads the result
// back from the widgets, gOptions or the modal responder. Answers for modal dialogs are queued
// before the call that opens them, because that call does not return until the dialog is closed.
// Ports and options outlive a single test, so the tests that replace a port or switch climb mode
// put the earlier value back at the end.
class ApplicationPort : public testsupport::AppHarness {
protected:
    TestGame* Start() { return StartGame<TestGame>(); }
};

TEST_F(ApplicationPort, InstallingTheInterfaceServesEveryPort)
{
    // Each setter hands back what it replaces. Emptying all four first means the checks below can
    // only pass through what InstallPorts sets.
    kovApplicationPort* previousApplication = SetApplicationPort(nullptr);
    kovPlayWindowPort* previousWindow = SetPlayWindowPort(nullptr);
    kovTimerDisplay* previousDisplay = kovTimer::SetDisplay(nullptr);
    platform::FilePanels* previousPanels = platform::SetFilePanels(nullptr);
    gInterface.InstallPorts();
    EXPECT_EQ(&GetApplicationPort(), static_cast<kovApplicationPort*>(&gInterface));
    EXPECT_EQ(&GetPlayWindowPort(), static_cast<kovPlayWindowPort*>(&gInterface));
    // The pointer form of the cast yields null for another panel type, which fails the check
    // instead of throwing.
    EXPECT_NE(dynamic_cast<platform::qt::QtFilePanels*>(&platform::GetFilePanels()), nullptr);
    // The checks above don't stop the test when they fail, so the harness's own ports are restored
    // either way.
    platform::SetFilePanels(previousPanels);
    kovTimer::SetDisplay(previousDisplay);
    SetPlayWindowPort(previousWindow);
    SetApplicationPort(previousApplication);
}

TEST_F(ApplicationPort, CommandStateReachesTheMenusAndBothBars)
{
    TestGame* game = Start();
    ASSERT_NE(game, nullptr);
    kovGameToolBar& bar = gInterface.GetGameToolBar();
    EXPECT_FALSE(ItemEnabled(2, "Undo"));
    EXPECT_FALSE(bar.IsItemEnabled(".undo"));
    // One move on a fresh game: there is something to undo, but nothing to redo until the Undo
    // below.
    game->Play(TestGame::kStock, 0, TestGame::kTableau, 1);
    EXPECT_TRUE(ItemEnabled(2, "Undo"));
    EXPECT_FALSE(ItemEnabled(2, "Redo"));
    EXPECT_TRUE(bar.IsItemEnabled(".undo"));
    EXPECT_EQ(gInterface.GetGameTouchBar().undoFlag, 1);
    game->Undo();
    EXPECT_FALSE(ItemEnabled(2, "Undo"));
    EXPECT_TRUE(ItemEnabled(2, "Redo"));
    EXPECT_EQ(gInterface.GetGameTouchBar().undoFlag, 0);
    game->SetSnapshot();
    EXPECT_TRUE(ItemEnabled(2, "Back to Snapshot"));
    // The game stays paused for the remaining checks.
    game->TogglePause();
    EXPECT_TRUE(ItemChecked(2, "Pause"));
    EXPECT_FALSE(ItemEnabled(2, "Hint"));
    EXPECT_EQ(InfoText(), "Game PAUSED - Press <ESC> to resume.");
    game->ToggleFavorite();
    EXPECT_TRUE(ItemChecked(1, "Include in Favorites"));

    // The panes, the clock's field and the titles.
    EXPECT_EQ(PaneText(0), "Game #" + std::to_string(gOptions.deal));
    EXPECT_EQ(TimeText(), " 00:00.0");
    EXPECT_EQ(PlayTitle(), "Larkspire: Test Patience [Tester]");
}

TEST_F(ApplicationPort, ClimbModeTurnsTheDealCommandsOff)
{
    // Set before the game starts, so that the start itself must bring the commands to this state.
    gOptions.climbmode = true;
    ASSERT_NE(Start(), nullptr);
    // These items are addressed by their place in the menu, so inserting an item above them shifts
    // what is tested.
    for (int position : {0, 1, 3, 6})
        EXPECT_FALSE(ItemEnabledAt(1, position)) << position;
    EXPECT_TRUE(ItemEnabledAt(1, 2));
    EXPECT_FALSE(gInterface.GetGameToolBar().IsItemEnabled(".new"));
    EXPECT_FALSE(gInterface.GetGameToolBar().IsItemEnabled(".select"));
    // Checked yet disabled: saving is on and the player cannot switch it off.
    EXPECT_TRUE(ItemChecked(3, "Game Saving"));
    EXPECT_FALSE(ItemEnabled(3, "Game Saving"));
    CloseCurrent();
    gOptions.climbmode = false;
}

TEST_F(ApplicationPort, VictoryDialogButtonsReachTheGame)
{
    // The first row covers the wrap, where deal 30 is followed by 1; the second covers the plain
    // step from 5 to 6.
    const struct {
        const char* button;
        int64_t deal;      // stored before the game
        int64_t dealAfter; // after the won game
    } cases[] = {{"next", 30, 1}, {"exit", 5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        gOptions.SetDeal(c.deal);
        gOptions.autosave = false;
        TestGame* game = Start();
        ASSERT_NE(game, nullptr);
        // Stored again after the start, so the deal that StartDeal uses is the row's own whatever
        // the start did to it.
        gOptions.SetDeal(c.deal);
        game->StartDeal();
        game->GetTimer()->tenths = 50;
        game->Play(TestGame::kStock, 0, TestGame::kTableau, 0);
        const std::string button = c.button;
        // Must be queued before the winning move, whose call runs the dialog. The button's name is
        // captured as a copy.
        platform::ModalResponder::PushDialog(false, [button](void* dialog) {
            static_cast<QObject*>(dialog)->findChild<QPushButton*>(button.c_str())->click();
        });
        game->Play(TestGame::kTableau, 1, TestGame::kTableau, 0);
        EXPECT_EQ(gOptions.deal, c.dealAfter);
        // Zero shows that no dialog opened beyond the one answered.
        EXPECT_EQ(platform::ModalResponder::Unanswered(), 0u);
        CloseCurrent();
    }
}

TEST_F(ApplicationPort, OneSaveDialogServesTheRunAndTheResponderAnswersIt)
{
    // A local object, so its save dialog is not shared with the installed panels.
    platform::qt::QtFilePanels panels([] { return nullptr; }, [] { return std::string(); });
    platform::SavePanel settings{"quorvel", "deal_3.quorvel", ""};
    platform::ModalResponder::Push({platform::ModalKind::FilePanel, true, "/tmp/a.quorvel", {}});
    std::string path;
    ASSERT_TRUE(panels.RunSavePanel(settings, path));
    EXPECT_EQ(path, "/tmp/a.quorvel");
    QFileDialog* first = panels.GetSaveDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->defaultSuffix(), "quorvel");

    // A refused answer makes the panel return false, and the dialog of the first run is used
    // again.
    platform::ModalResponder::Push({platform::ModalKind::FilePanel, false, {}, {}});
    EXPECT_FALSE(panels.RunSavePanel(settings, path));
    EXPECT_EQ(panels.GetSaveDialog(), first);
    // The queue is empty by now, so this run counts as cancelled and raises Unanswered to 1.
    EXPECT_FALSE(panels.RunOpenPanel(path)) << "unanswered: cancelled";
    EXPECT_EQ(platform::ModalResponder::Unanswered(), 1u);
    // The accepted, the refused and the unanswered run must each leave the depth balanced.
    EXPECT_EQ(platform::ModalDepth::Get(), 0);
}

} // namespace
