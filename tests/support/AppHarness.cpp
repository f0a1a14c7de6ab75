#include "support/AppHarness.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "app/kovInterface.h"
#include "library/ui/clMenu.h"
#include "library/ui/clStatusBar.h"
#include "library/ui/clWindow.h"
#include "platform/ModalResponder.h"
#include "table/kovTimer.h"
#include "support/QtApplication.h"

namespace testsupport {

namespace {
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

void AppHarness::SetUp()
{
    testsupport::EnsureApplication();
    GameHarness::SetUp();
    platform::ModalResponder::Install();

    mainWindow = std::make_unique<QMainWindow>();
    AddMenu(mainWindow->menuBar(), "Larkspire", {"About Larkspire"});
    AddStatusViews(*mainWindow, "info", "text");
    playWindowWidget = std::make_unique<QMainWindow>();
    BuildPlayMenus(*playWindowWidget);
    AddStatusViews(*playWindowWidget, "status", "hint");
    playWindowWidget->resize(800, 600);
    gMainWindow.Attach(mainWindow.get());
    gScreenWindow.Attach(playWindowWidget.get());
    clMenu::SetMainMenu(mainWindow->menuBar());
    gInterface.CreateStatusBars();
    // The game bars outlive their windows and keep the state of the items they hold; each case
    // starts from the state of a program just started.
    kovGameToolBar& bar = gInterface.GetGameToolBar();
    bar.undoFlag = bar.redoFlag = bar.undoSnapFlag = bar.autoMoveFlag = 1;
    kovGameTouchBar& touch = gInterface.GetGameTouchBar();
    touch.undoFlag = touch.redoFlag = touch.undoSnapFlag = touch.autoMoveFlag = 1;
    gInterface.GetGameToolBar().Create();
    gInterface.GetGameTouchBar().Create();
    // The interface object replaces the stage's recording ports.
    replacedApplication = SetApplicationPort(&gInterface);
    replacedPlayWindow = SetPlayWindowPort(&gInterface);
    replacedTimerDisplay = kovTimer::SetDisplay(&gInterface);
}

void AppHarness::TearDown()
{
    if (gCurrentGame != nullptr) {
        delete gCurrentGame;
        gCurrentGame = nullptr;
    }
    kovTimer::SetDisplay(replacedTimerDisplay);
    SetPlayWindowPort(replacedPlayWindow);
    SetApplicationPort(replacedApplication);
    gInterface.DeleteStatusBars();
    gMainWindow.Release();
    gScreenWindow.Release();
    playWindowWidget.reset();
    mainWindow.reset();
    platform::ModalResponder::Uninstall();
    GameHarness::TearDown();
}

std::string AppHarness::PaneText(unsigned pane) const
{
    clStatusBar* bar = gInterface.GetPlayStatusBar();
    QLabel* field = bar != nullptr ? bar->GetField(pane) : nullptr;
    return field != nullptr ? field->text().toStdString() : std::string();
}

std::string AppHarness::TimeText() const
{
    clStatusBar* bar = gInterface.GetPlayStatusBar();
    QLabel* field = bar != nullptr ? bar->GetTrailingField() : nullptr;
    return field != nullptr ? field->text().toStdString() : std::string();
}

std::string AppHarness::InfoText() const
{
    clStatusBar* bar = gInterface.GetPlayStatusBar();
    QLabel* field = bar != nullptr ? bar->GetMainField() : nullptr;
    return field != nullptr ? field->text().toStdString() : std::string();
}

std::string AppHarness::PlayTitle() const { return playWindowWidget->windowTitle().toStdString(); }
std::string AppHarness::MainTitle() const { return mainWindow->windowTitle().toStdString(); }

bool AppHarness::ItemEnabled(int submenu, const char* title) const
{
    clMenu menu;
    return menu.Initialize(submenu) && menu.IsItemEnabled(title);
}

bool AppHarness::ItemChecked(int submenu, const char* title) const
{
    clMenu menu;
    return menu.Initialize(submenu) && menu.IsItemChecked(title);
}

bool AppHarness::ItemEnabledAt(int submenu, int position) const
{
    clMenu menu;
    return menu.Initialize(submenu) && menu.IsItemEnabledAt(position);
}

} // namespace testsupport
