/*
 * Builds the two main windows with menus and status bars, attaches them to the global window
 * objects and puts the global interface object in the place of the game stage's recording ports.
 * SetUp starts from GameHarness and adds to it; TearDown takes the additions away before it hands
 * back to GameHarness. The accessors read what the game has written to the widgets, so a test
 * checks the texts and item states a player would see.
 */
#include "support/AppHarness.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStringList>

#include "app/kovCommandTable.h"
#include "app/kovInterface.h"
#include "library/ui/clMenu.h"
#include "library/ui/clStatusBar.h"
#include "library/ui/clTickerView.h"
#include "library/ui/clWindow.h"
#include "platform/ModalResponder.h"
#include "table/kovTimer.h"
#include "support/QtApplication.h"

namespace testsupport {

namespace {
// A menu of the kind; an item is "Title|Selector:", null a separator.
QMenu* AddMenu(QWidget* owner, kovMenu kind, const char* title,
               std::initializer_list<const char*> items)
{
    QMenu* menu = nullptr;
    // The owner is a menu bar or, for a submenu, another menu. The second cast is not checked, so
    // no other widget may be passed.
    if (auto* bar = qobject_cast<QMenuBar*>(owner))
        menu = bar->addMenu(QString::fromUtf8(title));
    else
        menu = qobject_cast<QMenu*>(owner)->addMenu(QString::fromUtf8(title));
    kovMarkMenu(menu, kind);
    for (const char* item : items) {
        if (item == nullptr) {
            menu->addSeparator();
            continue;
        }
        // "Undo|Undo:" gives the title "Undo" and the selector "Undo:", which the action carries
        // as a property. An item without a bar gets an empty selector.
        const QStringList parts = QString::fromUtf8(item).split(QLatin1Char('|'));
        menu->addAction(parts.value(0))->setProperty("selector", parts.value(1));
    }
    return menu;
}

// The play window's menus as the game addresses them: position 1 the game commands, 2 the
// edit commands, 3 the options; the items carry their commands' selectors.
void BuildPlayMenus(QMainWindow& window)
{
    // The order of the calls fixes the positions: the application menu takes 0, which puts Game at
    // 1, Edit at 2 and Preferences at 3.
    QMenuBar* bar = window.menuBar();
    AddMenu(bar, kovMenu::application, "Larkspire", {"About Larkspire|About:"});
    AddMenu(bar, kovMenu::game, "Game",
            {"New|New:", "Select...|Select:", "Next|Next:", "Previous|Previous:",
             "Restart|Restart:", nullptr, "Open...|Open:", "Save As...|Save:", nullptr,
             "Include in Favorites|Favorites:", "Statistics|Statistics:"});
    AddMenu(bar, kovMenu::move, "Edit",
            {"Undo|Undo:", "Redo|Redo:", nullptr,
             "Snapshot|Snapshot:", "Back to Snapshot|UndoSnap:", nullptr,
             "Hint|Hint:", "AutoMove|AutoMove:", "Pause|Pause:"});
    QMenu* options =
        AddMenu(bar, kovMenu::preferences, "Preferences",
                {"AutoPlay|AutoPlay:", "Game Saving|GameSaving:", "Climb Mode|ClimbMode:"});
    // The owner here is a menu, so Card Size becomes a submenu of Preferences, at position 3 after
    // its three plain items.
    AddMenu(options, kovMenu::cardSize, "Card Size",
            {"Automatic|SizeAuto:", "Huge|SizeHuge:", "Large|SizeLarge:", "Medium|SizeMedium:",
             "Small|SizeSmall:", "Tiny|SizeTiny:", "Custom...|SizeCustom:"});
}

void AddStatusViews(QMainWindow& window, const char* barName, const char* textName)
{
    auto* bar = new QWidget(&window);
    bar->setObjectName(QString::fromUtf8(barName));
    bar->setGeometry(0, 0, 800, 22);
    auto* text = new QLabel(bar);
    text->setObjectName(QString::fromUtf8(textName));
    // The window owns the status bar, and addWidget moves the named widget into it with its label,
    // so they go when the window is destroyed. The stretch of 1 lets the widget take the free
    // width.
    window.setStatusBar(new QStatusBar(&window));
    window.statusBar()->addWidget(bar, 1);
}
} // namespace

void AppHarness::SetUp()
{
    // Qt needs the application object before the first widget is made.
    testsupport::EnsureApplication();
    GameHarness::SetUp();
    platform::ModalResponder::Install();

    mainWindow = std::make_unique<QMainWindow>();
    AddMenu(mainWindow->menuBar(), kovMenu::application, "Larkspire", {"About Larkspire|About:"});
    AddStatusViews(*mainWindow, "info", "text");
    playWindowWidget = std::make_unique<QMainWindow>();
    BuildPlayMenus(*playWindowWidget);
    AddStatusViews(*playWindowWidget, "status", "hint");
    playWindowWidget->resize(800, 600);
    // The windows are complete with menus and named status widgets before they are attached and
    // before CreateStatusBars runs.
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
    // The setters return the port they replace; it is kept so that TearDown can put the same one
    // back.
    replacedPlayWindow = SetPlayWindowPort(&gInterface);
    replacedTimerDisplay = kovTimer::SetDisplay(&gInterface);
}

void AppHarness::TearDown()
{
    // The game goes first, while the ports, status bars and windows it may still use are in place.
    // The pointer is cleared so that nothing later reaches the deleted game.
    if (gCurrentGame != nullptr) {
        delete gCurrentGame;
        gCurrentGame = nullptr;
    }
    // The recording ports return before GameHarness::TearDown runs, so the base finds the state
    // its own SetUp left.
    kovTimer::SetDisplay(replacedTimerDisplay);
    SetPlayWindowPort(replacedPlayWindow);
    SetApplicationPort(replacedApplication);
    gInterface.DeleteStatusBars();
    // The global window objects let go of the widgets before these are destroyed, or they would
    // point at freed windows.
    gMainWindow.Release();
    gScreenWindow.Release();
    playWindowWidget.reset();
    mainWindow.reset();
    platform::ModalResponder::Uninstall();
    GameHarness::TearDown();
}

// Reads the numbered pane of the play window's status bar. A missing bar or field gives an empty
// string, the same as a pane without text, so an empty result does not show that the pane exists.
std::string AppHarness::PaneText(unsigned pane) const
{
    clStatusBar* bar = gInterface.GetPlayStatusBar();
    QLabel* field = bar != nullptr ? bar->GetField(pane) : nullptr;
    return field != nullptr ? field->text().toStdString() : std::string();
}

// Reads the trailing field, with the same empty result when the bar or the field is missing.
std::string AppHarness::TimeText() const
{
    clStatusBar* bar = gInterface.GetPlayStatusBar();
    const auto* field = bar != nullptr ? bar->GetTrailingField() : nullptr;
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

// Binds a temporary clMenu to the submenu and asks it for the item. False also comes back when the
// submenu cannot be initialized, so a test that expects a disabled item should make sure that the
// menu is there.
bool AppHarness::ItemEnabled(int submenu, const char* title) const
{
    clMenu menu;
    return menu.Initialize(submenu) && menu.IsItemEnabled(title);
}

// False has two meanings here as well: the item is not checked, or the submenu could not be
// initialized.
bool AppHarness::ItemChecked(int submenu, const char* title) const
{
    clMenu menu;
    return menu.Initialize(submenu) && menu.IsItemChecked(title);
}

// Finds the item by its position instead of its title.
bool AppHarness::ItemEnabledAt(int submenu, int position) const
{
    clMenu menu;
    return menu.Initialize(submenu) && menu.IsItemEnabledAt(position);
}

} // namespace testsupport
