// One running copy per user, as the program starts it: the copy that claims the program first
// runs, and the files of a later start reach its current page, once no dialog is being
// answered.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "app/kovNameDialog.h"
#include "app/kovRunApplication.h"
#include "app/kovSingleInstance.h"
#include "app/kovSplashScreen.h"
#include "catalogue/kovOptions.h"
#include "catalogue/view/kovGameList.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovGame.h"
#include "engine/model/kovMoveList.h"
#include "library/ui/clActionTarget.h"
#include "platform/Folders.h"
#include "platform/MainQueue.h"
#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"
#include "platform/PreferenceStore.h"
#include "platform/SingleInstance.h"
#include "platform/qt/QtMainQueue.h"
#include "support/AppHarness.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"
#include "table/kovAnimation.h"

namespace {

using platform::ModalResponder;

// A list page that keeps the files it is handed.
class ListPage : public kovGame {
public:
    std::vector<std::string> opened;
    bool StoreSelection() override { return true; }
    void OpenFile(const char* path) override { opened.emplace_back(path != nullptr ? path : ""); }
};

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
};

TEST_F(SingleInstanceHandOver, ALaterStartsFilesOpenInTheRunningCopy)
{
    char program[] = "larkspire";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(kovSingleInstance::Claim(1, argv), kovSingleInstance::Outcome::Run);

    // Until the program is up the files are kept, not opened; then they open in their order.
    EXPECT_EQ(StartLater({"/games/early.quorvel"}), platform::SingleInstance::Role::HandedOver);
    Spin(300);
    EXPECT_TRUE(page->opened.empty());
    kovSingleInstance::Ready();
    EXPECT_EQ(page->opened, (std::vector<std::string>{"/games/early.quorvel"}));

    page->opened.clear();
    EXPECT_EQ(StartLater({"/games/kept.quorvel"}), platform::SingleInstance::Role::HandedOver);
    Spin(50);
    EXPECT_EQ(page->opened, (std::vector<std::string>{"/games/kept.quorvel"}));

    // While the player answers a dialog the files wait; they open once it is closed.
    page->opened.clear();
    {
        platform::ModalRunScope dialog;
        EXPECT_EQ(StartLater({"/games/later.quorvel"}), platform::SingleInstance::Role::HandedOver);
        Spin(400);
        EXPECT_TRUE(page->opened.empty());
    }
    Spin(400);
    EXPECT_EQ(page->opened, (std::vector<std::string>{"/games/later.quorvel"}));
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
class HandOverAtStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureApplication();
        if (const char* data = std::getenv("XDG_DATA_HOME"))
            savedData = data;
        setenv("XDG_DATA_HOME", (elsewhere / "data").c_str(), 1);
        ForgetPreferences();
        ModalResponder::Install();
        kovSplashScreen::GetTiming().minimum = 0.0;
        kovSplashScreen::GetTiming().spinFor = 0.0;
        saved = elsewhere / "kept.quorvel";
        std::filesystem::copy_file(
            LARKSPIRE_TESTS_DIR "/fuzz/corpus/autosave/freecell-three-moves.quorvel", saved);
        char program[] = "larkspire";
        char* argv[] = {program, nullptr};
        ASSERT_EQ(kovSingleInstance::Claim(1, argv), kovSingleInstance::Outcome::Run);
    }

    void TearDown() override
    {
        if (delegate != nullptr)
            delegate->Perform("Quit:", delegate->window);
        delegate.reset();
        kovSingleInstance::Release();
        kovAnimation::Clear();
        platform::MainQueue::Discard();
        platform::QtMainQueue::Uninstall();
        ModalResponder::Uninstall();
        kovSplashScreen::ResetTiming();
        ForgetPreferences();
        if (savedData)
            setenv("XDG_DATA_HOME", savedData->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    static void ForgetPreferences()
    {
        platform::PreferenceStore& store = platform::PreferenceStore::Application();
        store.Reload();
        store.CopyValue(""); // resolves the path
        if (!store.GetPath().empty())
            std::remove(store.GetPath().c_str());
        store.Reload();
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

    // The run function's start: the name dialog answered, then the launch with the help
    // centre answered as the player does (helpCentre runs while it is up).
    void Start(const std::function<void()>& helpCentre = {})
    {
        ModalResponder::PushDialog(true, [](void* object) {
            auto* dialog = dynamic_cast<kovNameDialog*>(static_cast<clDialog*>(object));
            ASSERT_NE(dialog, nullptr);
            auto* field = dialog->GetWindow()->findChild<QLineEdit*>("player");
            ASSERT_NE(field, nullptr);
            field->setText("Handed");
            Q_EMIT field->textEdited(field->text());
        });
        ModalResponder::PushDialog(true, [helpCentre](void*) {
            if (helpCentre)
                helpCentre();
        });
        InstallApplicationPorts();
        ASSERT_TRUE(InitApplication(platform::ProgramPath().c_str()));
        gOptions.animation = false;
        gOptions.dealanimation = false;
        delegate = std::make_unique<QuorvelSolitaireEngine>();
        delegate->ApplicationDidFinishLaunching();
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

    testsupport::TempFolder elsewhere;
    std::optional<std::string> savedData;
    std::string saved;
    std::unique_ptr<QuorvelSolitaireEngine> delegate;
};

TEST_F(HandOverAtStart, AGameHandedOverWhileTheProgramIsLaunchingOpensOnceItIsUp)
{
    // The splash turns the event loop while the interface comes up, before any list exists.
    platform::SingleInstance::Role role = platform::SingleInstance::Role::First;
    kovSplashScreen::GetTiming().spin = [this, &role](double) { role = HandOver(); };
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(role, platform::SingleInstance::Role::HandedOver);
    EXPECT_TRUE(testsupport::WaitFor([this] { return HandedGameOpened(); }))
        << "the game handed over during the launch opens";
}

TEST_F(HandOverAtStart, AGameHandedOverUnderTheStartUpHelpCentreOpensOnceItIsClosed)
{
    platform::SingleInstance::Role role = platform::SingleInstance::Role::First;
    bool listUnderHelpCentre = false;
    ASSERT_NO_FATAL_FAILURE(Start([&] {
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
