// The application's commands in one table. A row is an item of the menus (or a command that no
// menu shows): the menu it stands in and the windows whose menus carry it, its title, the
// selector it sends, its shortcut and check mark; the row that defines the selector also holds
// what the command does, the fields of the command state that drive its items and the picture,
// labels and tool tip of its bar item. The menus of both windows, the delegate's actions, the
// tool bars, the touch bars and the command state are all made from this table, and every item
// is found again by its selector.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class QuorvelSolitaireEngine;
class kovGame;
struct kovBarFlags;
struct kovCommandState;

// The menus: the menu bar's, in the order of the bar, then the submenus of the preferences.
enum class kovMenu : uint8_t {
    none, // a command that no menu shows: a control or a key sends it
    application,
    game,
    move,
    edit,
    preferences,
    online,
    help,
    cardSet,
    cardSize,
    view,
};

// The windows whose menus carry an item.
enum class kovWindows : uint8_t { main = 1, play = 2, both = 3 };

// The bars that make an item: the main window's (tool bar and touch bar), the play window's.
enum class kovBars : uint8_t { none = 0, main = 1, game = 2, both = 3 };

// A bar item of a command. The identifier is the application's prefix and the suffix.
struct kovBarIcon {
    const char* suffix = nullptr; // ".undo"; null: no bar makes an item of the command
    const char* image = nullptr;  // for ".climbmode" the picture with climb mode off
    const char* label = nullptr;
    const char* paletteLabel = nullptr;
    const char* toolTip = nullptr;
    kovBars bars = kovBars::none;
    // The field of the game bars' kept state (an item made later shows what the bar kept).
    uint8_t kovBarFlags::*kept = nullptr;
    // The item starts disabled in climb mode.
    bool climbOff = false;
};

struct kovCommand;
// What a command does; `from` is the window the command came from (null: the active one).
using kovCommandHandler = void (*)(QuorvelSolitaireEngine& delegate, QWidget* from,
                                   const kovCommand& command);

struct kovCommand {
    kovMenu menu = kovMenu::none;
    kovWindows windows = kovWindows::both;
    const char* title = nullptr;    // null: a separator
    const char* selector = nullptr; // null with a title: the submenu `opens`
    const char* shortcut = "";      // QKeySequence's portable text; "; " between keys
    bool checkable = false;
    // The main window shows the item disabled: the start screen has nothing it would act on.
    bool mainOff = false;
    // The play window shows the item disabled: it waits for the game list.
    bool playOff = false;
    // The play window's item is disabled in climb mode.
    bool climbOff = false;
    // A submenu: the menu it opens, and whether the page updates it when it opens.
    kovMenu opens = kovMenu::none;
    bool updatesOnOpen = false;
    // The card size or the list's view that the item chooses; -1 for the others.
    int32_t mode = -1;

    // The row that defines the selector: what the command does, either an operation of the
    // current page (nothing without one) or a handler.
    void (kovGame::*page)() = nullptr;
    kovCommandHandler handler = nullptr;
    // The command state's fields that enable and check the item in the menu the row names and
    // its bar items; barsEnabled enables only the bar items.
    bool kovCommandState::*enabled = nullptr;
    bool kovCommandState::*checked = nullptr;
    bool kovCommandState::*barsEnabled = nullptr;
    kovBarIcon bar{};

    bool Defines() const { return page != nullptr || handler != nullptr; }
};

// Every row, in the order of the menus.
std::span<const kovCommand> kovCommands();
// The row that defines the selector, or null.
const kovCommand* kovFindCommand(const char* selector);
// The selectors the delegate handles, in the order of the table.
std::vector<std::string> kovCommandSelectors();

// Makes the window's menus in its menu bar. Every item made is handed to `made` (to connect
// it); every menu that updates when it opens is handed to `updating`.
void kovBuildMenus(QMenuBar* bar, kovWindows window, const std::function<void(QAction*)>& made,
                   const std::function<void(QMenu*)>& updating);
// Marks a menu as the menu of the kind (the builder marks every menu it makes).
void kovMarkMenu(QMenu* menu, kovMenu kind);
// The menu of the kind among the menus marked in the bar, or null.
QMenu* kovFindMenu(const QMenuBar* bar, kovMenu menu);
// The item of the selector among the direct items of the menu, or null.
QAction* kovFindItem(const QMenu* menu, const char* selector);
QAction* kovFindItem(const QMenuBar* bar, kovMenu menu, const char* selector);
