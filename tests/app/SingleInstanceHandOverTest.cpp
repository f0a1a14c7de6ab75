// One running copy per user, as the program starts it: the copy that claims the program first
// runs, and the files of a later start reach its current page, once no dialog is being
// answered.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovInterface.h"
#include "app/kovSingleInstance.h"
#include "library/ui/clActionTarget.h"
#include "engine/model/game/kovGame.h"
#include "platform/Folders.h"
#include "platform/ModalDepth.h"
#include "platform/SingleInstance.h"
#include "support/AppHarness.h"

namespace {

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

} // namespace
