#include "support/GameHarness.h"

#include <cstdlib>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "app/kovInterface.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovGame.h"
#include "library/clDataFile.h"
#include "library/ui/clMenu.h"
#include "library/ui/clStatusBar.h"
#include "library/ui/clWindow.h"
#include "platform/MainQueue.h"
#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"
#include "platform/WallClock.h"
#include "support/TestGame.h"

namespace testsupport {

namespace {
QApplication* EnsureApplication()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app;
    static int argc = 1;
    static char name[] = "larkspire-test";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}

QMenu* AddMenu(QMenuBar* bar, const char* title, std::initializer_list<const char*> items)
{
    QMenu* menu = bar->addMenu(QString::fromUtf8(title));
    for (const char* item : items) {
        if (item == nullptr)
            menu->addSeparator();
        else
            menu->addAction(QString::fromUtf8(item));
    }
    return menu;
}

// The play window's menus as the game addresses them: position 1 the game commands, 2 the
// edit commands, 3 the options.
void BuildPlayMenus(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    AddMenu(bar, "Larkspire", {"About Larkspire"});
    AddMenu(bar, "Game",
            {"New", "Select...", "Restart", "Next", "Previous", nullptr, "Open...", "Save As...",
             nullptr, "Include in Favorites", "Statistics"});
    AddMenu(bar, "Edit",
            {"Undo", "Redo", nullptr, "Snapshot", "Back to Snapshot", nullptr, "Hint", "AutoMove",
             "Pause"});
    QMenu* options = AddMenu(bar, "Preferences", {"AutoPlay", "Game Saving", "Climb Mode"});
    QMenu* sizes = options->addMenu(QStringLiteral("Card Size"));
    for (const char* size : {"Automatic", "Huge", "Large", "Medium", "Small", "Tiny", "Custom..."})
        sizes->addAction(QString::fromUtf8(size));
}

void AddStatusViews(QMainWindow& window, const char* barName, const char* textName)
{
    auto* bar = new QWidget(&window);
    bar->setObjectName(QString::fromUtf8(barName));
    bar->setGeometry(0, 0, 800, 22);
    auto* text = new QLabel(bar);
    text->setObjectName(QString::fromUtf8(textName));
    window.setStatusBar(new QStatusBar(&window));
    window.statusBar()->addWidget(bar, 1);
}
} // namespace

void GameHarness::SetUp()
{
    EnsureApplication();
    if (const char* value = std::getenv("XDG_DATA_HOME")) {
        hadDataHome = true;
        savedDataHome = value;
    }
    setenv("XDG_DATA_HOME", (temp / "library").c_str(), 1);
    ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
    platform::MainQueue::Discard();
    platform::ModalResponder::Install();
    // A game started without a stored deal takes its number from the clock: a fixed instant
    // keeps every test on the same deals whenever it runs.
    platform::SetWallClock([] { return platform::WallTime{1718000000, 500000000}; });

    gOptions.ResetPlayerFields();
    gOptions.SetPlayerName("Tester");
    gOptions.deal = 0;
    gOptions.gameOver = false;
    gOptions.noStatusText = false;
    gOptions.gameListActive = false;

    mainWindow = std::make_unique<QMainWindow>();
    AddMenu(mainWindow->menuBar(), "Larkspire", {"About Larkspire"});
    AddStatusViews(*mainWindow, "info", "text");
    playWindow = std::make_unique<QMainWindow>();
    BuildPlayMenus(*playWindow);
    AddStatusViews(*playWindow, "status", "hint");
    playWindow->resize(800, 600);
    gMainWindow.Attach(mainWindow.get());
    gScreenWindow.Attach(playWindow.get());
    clMenu::SetMainMenu(mainWindow->menuBar());
    gInterface.CreateStatusBars();
    gInterface.GetGameToolBar().Create();
    gInterface.GetGameTouchBar().Create();

    previousSink = platform::SetAlertSink(&alerts);
    LoadRecord(kTestDefinition);
}

void GameHarness::LoadRecord(const std::string& body)
{
    definitionText = "<QUORVEL><GAME name=\"Test Patience\" base=\"testpatience\" code=\"7\">" +
                     body + "</GAME></QUORVEL>";
    ASSERT_TRUE(
        document.Parse(definitionText.data(), static_cast<uint32_t>(definitionText.size())));
    document.ResetCursor();
    ASSERT_TRUE(document.FindElement("QUORVEL"));
    ASSERT_TRUE(document.FindElement("GAME"));
    record = kovGameInfo();
    ASSERT_TRUE(kovGameInfo::LoadGame(&document, &record));
    record.backgroundKind = 2;
    record.backgroundColor = 0x006000;
}

void GameHarness::TearDown()
{
    if (gCurrentGame != nullptr) {
        delete gCurrentGame;
        gCurrentGame = nullptr;
    }
    platform::MainQueue::Discard();
    gInterface.DeleteStatusBars();
    gMainWindow.Release();
    gScreenWindow.Release();
    playWindow.reset();
    mainWindow.reset();
    platform::ModalResponder::Uninstall();
    platform::SetWallClock({});
    platform::SetAlertSink(previousSink);
    if (hadDataHome)
        setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

std::string GameHarness::PaneText(unsigned pane) const
{
    clStatusBar* bar = gInterface.GetPlayStatusBar();
    QLabel* field = bar != nullptr ? bar->GetField(pane) : nullptr;
    return field != nullptr ? field->text().toStdString() : std::string();
}

std::string GameHarness::TimeText() const
{
    clStatusBar* bar = gInterface.GetPlayStatusBar();
    QLabel* field = bar != nullptr ? bar->GetTrailingField() : nullptr;
    return field != nullptr ? field->text().toStdString() : std::string();
}

std::string GameHarness::InfoText() const
{
    clStatusBar* bar = gInterface.GetPlayStatusBar();
    QLabel* field = bar != nullptr ? bar->GetMainField() : nullptr;
    return field != nullptr ? field->text().toStdString() : std::string();
}

std::string GameHarness::PlayTitle() const { return playWindow->windowTitle().toStdString(); }
std::string GameHarness::MainTitle() const { return mainWindow->windowTitle().toStdString(); }

bool GameHarness::ItemEnabled(int submenu, const char* title) const
{
    clMenu menu;
    return menu.Initialize(submenu) && menu.IsItemEnabled(title);
}

bool GameHarness::ItemChecked(int submenu, const char* title) const
{
    clMenu menu;
    return menu.Initialize(submenu) && menu.IsItemChecked(title);
}

bool GameHarness::ItemEnabledAt(int submenu, int position) const
{
    clMenu menu;
    return menu.Initialize(submenu) && menu.IsItemEnabledAt(position);
}

void GameHarness::RunPosted() { platform::MainQueue::Drain(); }

std::string GameHarness::PlayerFile(const char* name) const
{
    char path[1024];
    clDataFile::MakePath(path, sizeof(path), name, gOptions.PlayerFolder().c_str());
    return path;
}

void GameHarness::CloseCurrent()
{
    gCurrentGame->Close();
    delete gCurrentGame;
    gCurrentGame = nullptr;
}

} // namespace testsupport
