// One running copy per user, as the program starts it: the copy that claims the program first
// runs, and the files of a later start reach its current page, once no dialog is being
// answered.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "app/kovSingleInstance.h"
#include "app/kovSplashScreen.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/view/kovGameList.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovGame.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"
#include "library/ui/clActionTarget.h"
#include "platform/Alert.h"
#include "platform/Folders.h"
#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"
#include "platform/SingleInstance.h"
#include "support/AppFirstStart.h"
#include "support/AppHarness.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

namespace {

// A list page that stays current as the game it starts, and keeps the files it is handed.
class ListPage : public kovGame {
public:
    std::vector<std::string> opened;
    bool StoreSelection() override { return true; }
    bool PlayGame(const char*) override { return true; }
    void OpenFile(const char* path) override { opened.emplace_back(path != nullptr ? path : ""); }
};

// A saved game of FreeCell with no move, at the path.
std::string SavedGame(const std::string& path)
{
    kovMoveList moves;
    kovSaveGame record;
    record.SetName("FreeCell");
    record.deal = 1;
    record.moves = &moves;
    EXPECT_TRUE(kovSaveGame::Save(record, path.c_str()));
    record.moves = nullptr;
    return path;
}

class SingleInstanceHandOver : public testsupport::AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        engine = std::make_unique<QuorvelSolitaireEngine>();
        engine->CreateWindows();
        previousDelegate = gAppDelegate;
        gAppDelegate = engine.get();
        page = new ListPage();
        gCurrentGame = page;
    }
    void TearDown() override
    {
        kovSingleInstance::Release();
        kovGameInfo::FreeAll();
        gAppDelegate = previousDelegate;
        gInterface.BindPlayField(nullptr);
        engine.reset();
        AppHarness::TearDown();
    }

    // A later start over the same preferences, on a thread of its own as another process
    // would be, while this one runs its event loop for at most the time given.
    platform::SingleInstance::Role StartLater(const std::vector<std::string>& files,
                                              int milliseconds = 3000)
    {
        platform::SingleInstance later(platform::ConfigFolder() + "/Larkspire");
        std::future<platform::SingleInstance::Role> role =
            std::async(std::launch::async, [&] { return later.Claim(files, milliseconds); });
        while (role.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return role.get();
    }

    static void Spin(int milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::unique_ptr<QuorvelSolitaireEngine> engine;
    clActionTarget* previousDelegate = nullptr;
    ListPage* page = nullptr;
    testsupport::TempFolder games;
};

TEST_F(SingleInstanceHandOver, ALaterStartsFilesOpenInTheRunningCopy)
{
    char program[] = "larkspire";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(kovSingleInstance::Claim(1, argv), kovSingleInstance::Outcome::Run);
    // The game the files name is the list's: the program's own games file.
    ASSERT_NE(
        kovGameInfo::LoadGames(
            (platform::ResourceFolder() + "/" + kovInterface::kBuiltInGames).c_str(), nullptr),
        nullptr);
    const std::string early = SavedGame(games / "early.quorvel");
    const std::string kept = SavedGame(games / "kept.quorvel");
    const std::string later = SavedGame(games / "later.quorvel");

    // Until the program is up the files are kept, not opened; then they open in their order.
    EXPECT_EQ(StartLater({early}), platform::SingleInstance::Role::HandedOver);
    Spin(300);
    EXPECT_TRUE(page->opened.empty());
    kovSingleInstance::Ready();
    EXPECT_EQ(page->opened, (std::vector<std::string>{early}));

    page->opened.clear();
    EXPECT_EQ(StartLater({kept, early}), platform::SingleInstance::Role::HandedOver);
    Spin(50);
    EXPECT_EQ(page->opened, (std::vector<std::string>{kept, early}));

    // While the player answers a dialog the files wait; they open once it is closed.
    page->opened.clear();
    {
        platform::ModalRunScope dialog;
        EXPECT_EQ(StartLater({later}), platform::SingleInstance::Role::HandedOver);
        Spin(400);
        EXPECT_TRUE(page->opened.empty());
    }
    Spin(400);
    EXPECT_EQ(page->opened, (std::vector<std::string>{later}));
}

TEST_F(SingleInstanceHandOver, ALaterStartBringsAMinimisedWindowBackUp)
{
    char program[] = "larkspire";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(kovSingleInstance::Claim(1, argv), kovSingleInstance::Outcome::Run);
    kovSingleInstance::Ready();
    engine->window->showMinimized();
    ASSERT_TRUE(engine->window->isMinimized());

    EXPECT_EQ(StartLater({}), platform::SingleInstance::Role::HandedOver);
    EXPECT_FALSE(engine->window->isMinimized());
    EXPECT_TRUE(engine->window->isVisible());
}

// The program as it starts for the first time: the name dialog, the splash while the interface
// comes up, the start-up help centre. A saved game handed over at any point of it opens once
// the list is up and the help centre closed.
class HandOverAtStart : public testsupport::FirstStart {
protected:
    void SetUp() override
    {
        FirstStart::SetUp();
        saved = elsewhere / "kept.quorvel";
        std::filesystem::copy_file(
            LARKSPIRE_TESTS_DIR "/fuzz/corpus/autosave/freecell-three-moves.quorvel", saved);
        char program[] = "larkspire";
        char* argv[] = {program, nullptr};
        ASSERT_EQ(kovSingleInstance::Claim(1, argv), kovSingleInstance::Outcome::Run);
    }

    void TearDown() override
    {
        FirstStart::TearDown();
        kovSingleInstance::Release();
    }

    // A later start with the saved game, from another process's side, while this one turns its
    // event loop.
    platform::SingleInstance::Role HandOver()
    {
        platform::SingleInstance later(platform::ConfigFolder() + "/Larkspire");
        std::future<platform::SingleInstance::Role> role =
            std::async(std::launch::async, [&] { return later.Claim({saved}, 5000); });
        while (role.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return role.get();
    }

    // The handed-over game is on the play window with the file's moves (three, and the cards
    // automatic play then took).
    bool HandedGameOpened() const
    {
        auto* game = dynamic_cast<kovSolitaireGame*>(gCurrentGame);
        return game != nullptr && game->GetMoves() != nullptr &&
               game->GetMoves()->GetCount() >= 3 && delegate->screen != nullptr &&
               delegate->screen->windowTitle() == QStringLiteral("Larkspire: FreeCell [Handed]");
    }

    std::string saved;
};

TEST_F(HandOverAtStart, AGameHandedOverWhileTheProgramIsLaunchingOpensOnceItIsUp)
{
    // The splash turns the event loop while the interface comes up, before any list exists.
    platform::SingleInstance::Role role = platform::SingleInstance::Role::First;
    kovSplashScreen::GetTiming().spin = [this, &role](double) { role = HandOver(); };
    ASSERT_NO_FATAL_FAILURE(Start("Handed"));
    EXPECT_EQ(role, platform::SingleInstance::Role::HandedOver);
    EXPECT_TRUE(testsupport::WaitFor([this] { return HandedGameOpened(); }))
        << "the game handed over during the launch opens";
}

TEST_F(HandOverAtStart, AGameHandedOverUnderTheStartUpHelpCentreOpensOnceItIsClosed)
{
    platform::SingleInstance::Role role = platform::SingleInstance::Role::First;
    bool listUnderHelpCentre = false;
    ASSERT_NO_FATAL_FAILURE(Start("Handed", [&] {
        role = HandOver();
        // Nothing replaces the list while the player is still answering the help centre.
        testsupport::WaitFor([] { return false; }, 400);
        listUnderHelpCentre = dynamic_cast<kovGameList*>(gCurrentGame) != nullptr;
    }));
    EXPECT_EQ(role, platform::SingleInstance::Role::HandedOver);
    EXPECT_TRUE(listUnderHelpCentre);
    EXPECT_TRUE(testsupport::WaitFor([this] { return HandedGameOpened(); }))
        << "the game handed over under the help centre opens once it is closed";
}

} // namespace

namespace {

// A file handed over while the first start's name dialog is up, then Quit in that dialog: the
// program ends without opening the file and names it to the player.
TEST_F(HandOverAtStart, AGameHandedOverUnderTheNameDialogIsNamedWhenThePlayerQuits)
{
    using platform::ModalResponder;
    platform::SingleInstance::Role role = platform::SingleInstance::Role::First;
    ModalResponder::PushDialog(false, [this, &role](void*) { role = HandOver(); });
    EXPECT_FALSE(testsupport::LaunchProgram(delegate)) << "Quit in the name dialog";
    EXPECT_EQ(role, platform::SingleInstance::Role::HandedOver);
    platform::ScopedAlertSink alerts;
    // As the run function does when the options were not loaded.
    EXPECT_EQ(kovSingleInstance::TellUnopened(), 1u);
    ASSERT_EQ(alerts.Alerts().size(), 1u);
    EXPECT_NE(alerts.Alerts()[0].informative.find(saved), std::string::npos)
        << alerts.Alerts()[0].informative;
    EXPECT_NE(alerts.Alerts()[0].informative.find("ended before it could open"), std::string::npos);
    EXPECT_EQ(kovSingleInstance::TellUnopened(), 0u) << "told once";
}

} // namespace
