/*
 * Keeps the program's commands in one constant table and builds each window's menu bar from it. A
 * row describes a menu item, a separator or a submenu, and may also carry the function that its
 * selector runs and the toolbar item that sends it. kovBuildMenus goes through the menu titles in
 * order, lets FillMenu turn the matching rows into actions, and hands each action to the caller's
 * callback, since nothing is connected here. The selector stored on an action is the link back:
 * kovFindCommand leads from it to the row that defines the command. The menu and item searches
 * read the properties set while building, so they find only what has been marked that way.
 */
#include "app/kovCommandTable.h"

#include <cstring>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovBarItems.h"
#include "app/kovInterface.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/game/kovGame.h"
#include "engine/model/game/kovSolitaireType.h"
#include "library/ui/clMenu.h"
#include "platform/qt/ModalService.h"
#include "platform/qt/QtAlertSink.h"

namespace {

// The property that names a made menu's kind.
constexpr const char* kMenuProperty = "kovMenu";
// The same key as clMenu's own, so that a selector written by FillMenu is found by kovFindItem and
// by code that asks for clMenu's property.
constexpr const char* kSelectorProperty = clMenu::kSelectorProperty;

using K = kovMenu;
using W = kovWindows;
using S = kovCommandState;
using F = kovBarFlags;
using D = QuorvelSolitaireEngine;
using C = kovCommand;

// One handler serves all the rows of the view menu; the row's mode tells them apart. "Favorites",
// for example, passes 2 and "Most Recent" passes 5, so a new view needs a row with its own mode
// and no new function.
void SelectView(D&, QWidget*, const C& command)
{
    // Without a current page the command does nothing.
    if (kovGame* page = gCurrentGame)
        page->SelectView(command.mode);
}

// Shared by the fixed card sizes in the same way: "Automatic" passes mode 0, "Huge" 1 and so on to
// "Tiny" with 5. It goes to the interface object and so needs no current game. "Custom..." has its
// own handler because it has no fixed mode to pass.
void SetCardSize(D&, QWidget*, const C& command) { gInterface.SetCardSize(command.mode); }

// A modal run of the program's own, which the clock and the tests know about.
void ShowAbout(D&, QWidget* from, const C&)
{
    // The box belongs to the window the command came from; a command sent without one falls back
    // to the general message owner.
    QMessageBox about(from != nullptr ? from : platform::MessageOwner());
    about.setObjectName(QStringLiteral("About"));
    about.setWindowTitle(QStringLiteral("About Larkspire"));
    about.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    // Set outright, so that the tags below are read as markup and not left to Qt's guess at the
    // text's format.
    about.setTextFormat(Qt::RichText);
    // LARKSPIRE_VERSION has to be a string literal, because QStringLiteral builds its string at
    // compile time; a number or a variable would not compile.
    about.setText(QStringLiteral("<h3>Larkspire</h3><p>Version %1</p>"
                                 "<p>A collection of patience games.</p>")
                      .arg(QStringLiteral(LARKSPIRE_VERSION)));
    about.setStandardButtons(QMessageBox::Ok);
    // Called once the picture, the text and the button are in place, so that it meets the box with
    // its final content.
    platform::FitMessageBox(about);
    // The box is a local variable, so the run has to last until the box is closed: it is destroyed
    // as soon as this function returns.
    platform::qt::RunModalDialog(about, "About");
}

// Gives a selector a handler where no work is to be done, as for "Explorer:" and "QuickLaunch:".
// The row "CardSet:" uses it too, because the items of the installed sets call the interface
// object themselves.
void Nothing(D&, QWidget*, const C&) {}

// The order of the rows is the order of the items in a menu. A row with a menu but no title is a
// separator, one with a title but no selector opens the submenu named by its opens field, and one
// without a menu is reached by its selector alone. A selector may stand in several rows: "Open:"
// has its page function in the play window's row, while the main window's row gives only the item.
// Fields not named in a row keep their defaults, and those that are named must follow the order of
// their declaration.
const kovCommand kTable[] = {
    // The application menu.
    {.menu = K::application,
     .title = "About Larkspire",
     .selector = "About:",
     .handler = ShowAbout},
    {.menu = K::application},
    {.menu = K::application,
     .title = "Preferences...",
     .selector = "Options:",
     .shortcut = "Ctrl+,",
     .handler = [](D&, QWidget*, const C&) { gInterface.ShowOptions(); },
     .bar = {".options", "options.icns", "Preferences", "Preferences",
             "Opens the preferences dialog", kovBars::main}},
    {.menu = K::application},
    {.menu = K::application,
     .title = "Quit Larkspire",
     .selector = "Quit:",
     .shortcut = "Ctrl+Q",
     .handler = [](D& delegate, QWidget*, const C&) { delegate.Quit(); },
     .bar = {".quit", "quit.icns", "Quit", "Quit", "Quits Larkspire", kovBars::main}},

    // The play window's game menu. Climb mode plays the deals in order: no choosing of another.
    {.menu = K::game,
     .windows = W::play,
     .title = "New Game",
     .selector = "New:",
     .shortcut = "Ctrl+N",
     .climbOff = true,
     .page = &kovGame::NewGame,
     .barsEnabled = &S::newAndSelect,
     .bar = {".new", "new.icns", "New Game", "New Game", "Starts a new game deal chosen at random",
             kovBars::game, nullptr, true}},
    {.menu = K::game,
     .windows = W::play,
     .title = "Select Game...",
     .selector = "Select:",
     .climbOff = true,
     .page = &kovGame::SelectGame,
     .barsEnabled = &S::newAndSelect,
     .bar = {".select", "select.icns", "Select", "Select Game",
             "Opens a dialog for selecting a game deal", kovBars::game, nullptr, true}},
    {.menu = K::game,
     .windows = W::play,
     .title = "Next Game",
     .selector = "Next:",
     .page = &kovGame::NextGame,
     .bar = {".next", "next.icns", "Next Game", "Next Game", "Start the next sequential game deal",
             kovBars::game}},
    {.menu = K::game,
     .windows = W::play,
     .title = "Previous Game",
     .selector = "Previous:",
     .climbOff = true,
     .page = &kovGame::PreviousGame},
    {.menu = K::game,
     .windows = W::play,
     .title = "Restart Game",
     .selector = "Restart:",
     .shortcut = "Ctrl+R",
     .page = &kovGame::RestartGame,
     .bar = {".restart", "restart.icns", "Restart", "Restart Game",
             "Restarts the current game deal", kovBars::game}},
    {.menu = K::game, .windows = W::play},
    {.menu = K::game,
     .windows = W::play,
     .title = "Open Saved Game...",
     .selector = "Open:",
     .shortcut = "Ctrl+O",
     .climbOff = true,
     .page = &kovGame::OpenGame},
    {.menu = K::game,
     .windows = W::play,
     .title = "Save Game As...",
     .selector = "Save:",
     .shortcut = "Ctrl+S",
     .page = &kovGame::SaveGame},
    {.menu = K::game, .windows = W::play},
    {.menu = K::game,
     .windows = W::play,
     .title = "Statistics",
     .selector = "Statistics:",
     .page = &kovGame::ShowStatistics,
     .bar = {".statistics", "stats.icns", "Statistics", "Statistics",
             "Opens the game statistics dialog", kovBars::game}},
    {.menu = K::game,
     .windows = W::play,
     .title = "Include in Favorites",
     .selector = "Favorites:",
     .checkable = true,
     .page = &kovGame::ToggleFavorite,
     .checked = &S::favorite},
    {.menu = K::game, .windows = W::play},
    {.menu = K::game,
     .windows = W::play,
     .title = "Close",
     .selector = "Close:",
     .shortcut = "Ctrl+W",
     .handler = [](D& delegate, QWidget* from, const C&) { delegate.CloseWindow(from); },
     .bar = {".close", "close.icns", "Close", "Close",
             "Closes the game and returns to the game list", kovBars::game}},

    // The main window's game menu: the start screen's commands on the selected game.
    {.menu = K::game,
     .windows = W::main,
     .title = "Play",
     .selector = "Play:",
     .page = &kovGame::NewGame},
    {.menu = K::game,
     .windows = W::main,
     .title = "Random Game",
     .selector = "Random:",
     .page = &kovGame::RandomGame,
     .bar = {".random", "random.icns", "Random", "Random", "Starts a random game", kovBars::main}},
    {.menu = K::game,
     .windows = W::main,
     .title = "Open Saved Game...",
     .selector = "Open:",
     .shortcut = "Ctrl+O"},
    {.menu = K::game, .windows = W::main},
    {.menu = K::game,
     .windows = W::main,
     .title = "Rules",
     .selector = "Rules:",
     .page = &kovGame::ShowHelp,
     .bar = {".rules", "rules.icns", "Rules", "How to Play", "Shows the rules to the current game",
             kovBars::game}},
    {.menu = K::game, .windows = W::main, .title = "How to Play This Game", .selector = "Hint:"},
    {.menu = K::game, .windows = W::main, .title = "Statistics", .selector = "Statistics:"},
    {.menu = K::game,
     .windows = W::main,
     .title = "Include in Favorites",
     .selector = "Favorites:",
     .checkable = true},
    {.menu = K::game, .windows = W::main},
    {.menu = K::game,
     .windows = W::main,
     .title = "Backup Statistics",
     .selector = "Backup:",
     .page = &kovGame::SetSnapshot},
    {.menu = K::game,
     .windows = W::main,
     .title = "Restore Statistics",
     .selector = "Restore:",
     .page = &kovGame::BackToSnapshot},
    {.menu = K::game, .windows = W::main},
    {.menu = K::game,
     .windows = W::main,
     .title = "Close",
     .selector = "Close:",
     .shortcut = "Ctrl+W"},

    // The play window's moves.
    {.menu = K::move,
     .windows = W::play,
     .title = "Undo",
     .selector = "Undo:",
     .shortcut = "Ctrl+Z",
     .page = &kovGame::Undo,
     .enabled = &S::undo,
     .bar = {".undo", "undo.icns", "Undo", "Undo", "Undoes a game action", kovBars::game,
             &F::undo}},
    {.menu = K::move,
     .windows = W::play,
     .title = "Redo",
     .selector = "Redo:",
     .shortcut = "Ctrl+Shift+Z; Ctrl+Y",
     .page = &kovGame::Redo,
     .enabled = &S::redo,
     .bar = {".redo", "redo.icns", "Redo", "Redo", "Redoes a game action", kovBars::game,
             &F::redo}},
    {.menu = K::move, .windows = W::play},
    {.menu = K::move,
     .windows = W::play,
     .title = "Snapshot",
     .selector = "Snapshot:",
     .page = &kovGame::SetSnapshot,
     .bar = {".snapshot", "snapshot.icns", "Snapshot", "Snapshot",
             "Takes a snapshot of the current game position", kovBars::game}},
    {.menu = K::move,
     .windows = W::play,
     .title = "Back to Snapshot",
     .selector = "UndoSnap:",
     .page = &kovGame::BackToSnapshot,
     .enabled = &S::backToSnapshot,
     .bar = {".undosnap", "undosnap.icns", "UndoSnap", "Undo to Snapshot",
             "Reverts to the snapshot game position", kovBars::game, &F::undoSnap}},
    {.menu = K::move, .windows = W::play},
    {.menu = K::move,
     .windows = W::play,
     .title = "Hint",
     .selector = "Hint:",
     .shortcut = "Ctrl+H",
     .page = &kovGame::Hint,
     .enabled = &S::hint},
    {.menu = K::move,
     .windows = W::play,
     .title = "AutoMove",
     .selector = "AutoMove:",
     .shortcut = "Ctrl+M",
     .page = &kovGame::AutoMove,
     .enabled = &S::autoMove,
     .bar = {".automove", "automove.icns", "AutoMove", "AutoMove",
             "Perform all available foundation moves", kovBars::game, &F::autoMove}},
    {.menu = K::move, .windows = W::play},
    {.menu = K::move,
     .windows = W::play,
     .title = "Pause",
     .selector = "Pause:",
     .shortcut = "Ctrl+P",
     .checkable = true,
     .page = &kovGame::TogglePause,
     .checked = &S::paused,
     .bar = {".pause", "pause.icns", "Pause", "Pause", "Pauses or resumes the current game",
             kovBars::game}},

    // The main window's search field.
    {.menu = K::edit,
     .windows = W::main,
     .title = "Find",
     .selector = "Find:",
     .shortcut = "Ctrl+F",
     .handler =
         [](D& delegate, QWidget*, const C&) {
             // The old search text selected: typing replaces it.
             if (delegate.filter != nullptr) {
                 delegate.filter->setFocus(Qt::ShortcutFocusReason);
                 // Asked for separately because a field that already has the focus gets no focus
                 // event from setFocus: a second Ctrl+F would otherwise leave the text unselected.
                 delegate.filter->selectAll();
             }
         }},

    // The preferences.
    {.menu = K::preferences, .title = "Preferences...", .selector = "Options:"},
    {.menu = K::preferences},
    {.menu = K::preferences,
     .title = "Climb Mode",
     .selector = "ClimbMode:",
     .checkable = true,
     // A game is played to its end in the mode it started in, to that mode's autosave and
     // log: the mode changes on the game list only.
     .playOff = true,
     .handler =
         [](D&, QWidget*, const C&) {
             // The playOff mark turns off only the menu item, while the toolbar item or a direct
             // call by selector can still arrive here, so the rule is checked again. The cast also
             // gives null when there is no current page at all, and the mode may then change.
             if (dynamic_cast<kovSolitaireType*>(gCurrentGame) == nullptr)
                 gInterface.ToggleClimbMode();
         },
     .bar = {".climbmode", "noclimb.icns", "Climb Mode", "Climb Mode",
             "Turns Climb Mode off and on", kovBars::main}},
    {.menu = K::preferences,
     .title = "Game Saving",
     .selector = "GameSaving:",
     .checkable = true,
     .page = &kovGame::ToggleGameSaving,
     .enabled = &S::gameSavingEnabled,
     .checked = &S::gameSavingChecked},
    {.menu = K::preferences,
     .title = "AutoPlay",
     .selector = "AutoPlay:",
     .checkable = true,
     .page = &kovGame::ToggleAutoPlay,
     .enabled = &S::autoPlayEnabled,
     .checked = &S::autoPlayChecked},
    {.menu = K::preferences},
    {.menu = K::preferences,
     .title = "Card Back...",
     .selector = "CardBack:",
     .handler = [](D&, QWidget*, const C&) { gInterface.ChooseCardBack(); }},
    {.menu = K::preferences, .title = "Card Set", .opens = K::cardSet},
    {.menu = K::preferences, .title = "Card Size", .opens = K::cardSize},
    {.menu = K::preferences, .windows = W::main},
    {.menu = K::preferences,
     .windows = W::main,
     .title = "View",
     .opens = K::view,
     .updatesOnOpen = true},
    {.menu = K::preferences,
     .windows = W::main,
     .title = "Large Icons",
     .selector = "LargeIcons:",
     .checkable = true,
     .page = &kovGame::LargeIcons},
    {.menu = K::preferences,
     .windows = W::main,
     .title = "Reset Columns",
     .selector = "Reset:",
     .page = &kovGame::Reset},

    // The card sets: the installed sets stand first, put there by the interface object (their
    // items call it with their index).
    {.menu = K::cardSet},
    {.menu = K::cardSet, .title = "Get More Card Sets...", .selector = "CardSets:"},
    {.selector = "CardSet:", .handler = Nothing},

    // The card sizes. A custom size needs a table to measure: the start screen has none.
    {.menu = K::cardSize,
     .title = "Automatic",
     .selector = "SizeAuto:",
     .checkable = true,
     .mode = 0,
     .handler = SetCardSize},
    {.menu = K::cardSize,
     .title = "Huge",
     .selector = "SizeHuge:",
     .checkable = true,
     .mode = 1,
     .handler = SetCardSize},
    {.menu = K::cardSize,
     .title = "Large",
     .selector = "SizeLarge:",
     .checkable = true,
     .mode = 2,
     .handler = SetCardSize},
    {.menu = K::cardSize,
     .title = "Medium",
     .selector = "SizeMedium:",
     .checkable = true,
     .mode = 3,
     .handler = SetCardSize},
    {.menu = K::cardSize,
     .title = "Small",
     .selector = "SizeSmall:",
     .checkable = true,
     .mode = 4,
     .handler = SetCardSize},
    {.menu = K::cardSize,
     .title = "Tiny",
     .selector = "SizeTiny:",
     .checkable = true,
     .mode = 5,
     .handler = SetCardSize},
    {.menu = K::cardSize},
    {.menu = K::cardSize,
     .title = "Custom...",
     .selector = "SizeCustom:",
     .checkable = true,
     .mainOff = true,
     .handler = [](D&, QWidget*, const C&) { gInterface.SetCustomCardSize(); }},

    // The game list's views.
    {.menu = K::view,
     .windows = W::main,
     .title = "Complete",
     .selector = "ViewTree:",
     .checkable = true,
     .mode = 0,
     .handler = SelectView},
    {.menu = K::view,
     .windows = W::main,
     .title = "All Games",
     .selector = "AllGames:",
     .checkable = true,
     .mode = 1,
     .handler = SelectView},
    {.menu = K::view,
     .windows = W::main,
     .title = "Favorites",
     .selector = "ViewFaves:",
     .checkable = true,
     .mode = 2,
     .handler = SelectView},
    {.menu = K::view,
     .windows = W::main,
     .title = "Most Popular",
     .selector = "MostPopular:",
     .checkable = true,
     .mode = 3,
     .handler = SelectView},
    {.menu = K::view,
     .windows = W::main,
     .title = "Most Played",
     .selector = "MostPlayed:",
     .checkable = true,
     .mode = 4,
     .handler = SelectView},
    {.menu = K::view,
     .windows = W::main,
     .title = "Most Recent",
     .selector = "MostRecent:",
     .checkable = true,
     .mode = 5,
     .handler = SelectView},

    // The web pages.
    {.menu = K::online,
     .title = "Larkspire Web Site",
     .selector = "WebSite:",
     .handler = [](D&, QWidget*, const C&) { gInterface.OpenWebPage("index"); },
     .bar = {".website", "website.icns", "Web Site", "Web Site", "Launches the Larkspire web site",
             kovBars::both}},
    {.menu = K::online,
     .title = "Download Latest Version",
     .selector = "Download:",
     .handler = [](D&, QWidget*, const C&) { gInterface.OpenWebPage("latest", "320M"); }},
    {.menu = K::online,
     .title = "Card Sets",
     .selector = "CardSets:",
     .handler = [](D&, QWidget*, const C&) { gInterface.OpenWebPage("cardsets"); }},
    {.menu = K::online,
     .title = "Newsletter",
     .selector = "Newsletter:",
     .handler = [](D&, QWidget*, const C&) { gInterface.OpenWebPage("newsletter"); }},
    {.menu = K::online,
     .title = "Customer Support",
     .selector = "Support:",
     .handler = [](D&, QWidget*, const C&) { gInterface.OpenWebPage("customer"); }},
    {.menu = K::online,
     .title = "Forum",
     .selector = "Forum:",
     .handler = [](D&, QWidget*, const C&) { gInterface.OpenWebPage("forum"); }},
    {.menu = K::online},
    {.menu = K::online,
     .title = "Online Scores",
     .selector = "ViewScores:",
     .handler = [](D&, QWidget*, const C&) { gInterface.OpenScorePage(gOptions.listingPage); }},
    {.menu = K::online,
     .title = "Online Scores for This Game",
     .selector = "GameScores:",
     .handler =
         [](D&, QWidget*, const C&) {
             // Held in a local string so that the pointer passed on the next line stays valid for
             // the whole call.
             const std::string address = gOptions.GetGameScoresPage();
             gInterface.OpenScorePage(address.c_str());
         }},
    {.menu = K::online},
    {.menu = K::online,
     .title = "High Scores...",
     .selector = "HighScores:",
     .handler = [](D&, QWidget*, const C&) { gInterface.ShowHighScores(); },
     .bar = {".highscores", "scores.icns", "High Scores", "High Scores",
             "Opens the high scores dialog", kovBars::main}},

    // The help.
    {.menu = K::help,
     .title = "Larkspire Help",
     .selector = "Help:",
     .shortcut = "F1",
     .handler = [](D&, QWidget*, const C&) { gInterface.ShowHelp(); }},
    {.menu = K::help, .windows = W::play, .title = "How to Play", .selector = "Rules:"},
    {.menu = K::help,
     .title = "Help Center",
     .selector = "HelpCenter:",
     .handler = [](D&, QWidget*, const C&) { gInterface.ShowHelpCenter(); },
     .bar = {".helpcenter", "help.icns", "Help", "Help", "Shows the Help Center", kovBars::main}},

    // Sent by the start screen's controls and by the help of a game, not by a menu.
    {.selector = "GameHelp:", .page = &kovGame::ShowHelp},
    {.selector = "HandlePopupList:", .page = &kovGame::HandlePopupList},
    {.selector = "HandleGameFilter:",
     .handler = [](D& delegate, QWidget*, const C&) { delegate.HandleGameFilter(); }},
    {.selector = "LaunchGame:",
     .handler = [](D& delegate, QWidget*, const C&) { delegate.LaunchGame(); }},
    // Panels this system does not have.
    {.selector = "Explorer:", .handler = Nothing},
    {.selector = "QuickLaunch:", .handler = Nothing},
};

// The menu bar's menus, in its order, with their titles.
constexpr struct {
    // The rows of the table with this value fill the menu. The card sets, card sizes and views are
    // not listed here, because they hang below "Preferences" as submenus.
    kovMenu menu;
    const char* title;
} kMenuBar[] = {
    {K::application, "Larkspire"},   {K::game, "Game"},     {K::move, "Move"}, {K::edit, "Edit"},
    {K::preferences, "Preferences"}, {K::online, "Online"}, {K::help, "Help"},
};

// The windows are compared as bits, so one row can serve both windows. "Undo" has only the play
// window's bit and is left out of the main window's menus.
bool Shows(const kovCommand& row, kovMenu menu, kovWindows window)
{
    return row.menu == menu &&
           (static_cast<uint8_t>(row.windows) & static_cast<uint8_t>(window)) != 0;
}

// Tells whether a menu would have anything in it, so that no empty title reaches the bar. The
// "Move" rows are all for the play window and the "Edit" row is for the main window, so each bar
// lacks one of the two. A separator counts as an item here, since only menu and window are
// compared.
bool HasItems(kovMenu menu, kovWindows window)
{
    for (const kovCommand& row : kTable) {
        if (Shows(row, menu, window))
            return true;
    }
    return false;
}

// Adds the rows of one menu kind to the menu and calls itself for each submenu. The recursion ends
// because the submenus' own rows open nothing further; a row whose opens field led back to a menu
// above it would never finish.
void FillMenu(QMenu* menu, kovMenu kind, kovWindows window,
              const std::function<void(QAction*)>& made,
              const std::function<void(QMenu*)>& updating)
{
    // Done here rather than in kovBuildMenus, so that submenus are marked as well and kovFindMenu
    // can find them.
    kovMarkMenu(menu, kind);
    for (const kovCommand& row : kTable) {
        if (!Shows(row, kind, window))
            continue;
        // The title has to be tested first: a separator has no selector either, and would
        // otherwise be taken for a submenu without a name.
        if (row.title == nullptr) {
            menu->addSeparator();
        } else if (row.selector == nullptr) {
            // The parent menu owns the submenu and deletes it with itself.
            QMenu* submenu = menu->addMenu(QString::fromUtf8(row.title));
            // The same window is passed down, so its rules hold in submenus too: "Custom..." among
            // the card sizes is turned off in the main window through this call.
            FillMenu(submenu, row.opens, window, made, updating);
            // A submenu is handed over only if its row asks for it, as "View" does, and only once
            // it is filled. Menus standing in the bar itself are handed over without such a mark.
            if (row.updatesOnOpen)
                updating(submenu);
        } else {
            QAction* action = menu->addAction(QString::fromUtf8(row.title));
            action->setProperty(kSelectorProperty, QString::fromLatin1(row.selector));
            // The shortcut is read without a null test, so a row without one must hold an empty
            // string, not a null pointer. Several shortcuts are separated by semicolons:
            // "Ctrl+Shift+Z; Ctrl+Y" gives "Redo" two, and the menu shows the first.
            if (*row.shortcut != '\0')
                action->setShortcuts(
                    QKeySequence::listFromString(QString::fromLatin1(row.shortcut)));
            action->setCheckable(row.checkable);
            // Such an item stays visible but starts disabled: "Custom..." in the main window and
            // "Climb Mode" in the play window. The climbOff mark is not applied here.
            if ((row.mainOff && window == kovWindows::main) ||
                (row.playOff && window == kovWindows::play))
                action->setEnabled(false);
            // Called last, so that the callback receives an action with its selector, shortcuts
            // and state already set. Separators and submenus do not reach it.
            made(action);
        }
    }
}

} // namespace

// The span covers the whole table, separators and rows without a menu included, so a caller must
// expect null titles and selectors. The table is static, so the span and pointers to its rows stay
// valid while the program runs.
std::span<const kovCommand> kovCommands() { return kTable; }

// Returns the first row that defines the selector, compared exactly, with case and closing colon.
// The order matters where a selector repeats: "CardSets:" first appears as a bare item of the
// card-set menu, and without the Defines() test that row would be found instead of the later one
// with the handler.
const kovCommand* kovFindCommand(const char* selector)
{
    // strcmp must not be given a null pointer.
    if (selector == nullptr)
        return nullptr;
    for (const kovCommand& row : kTable) {
        if (row.Defines() && std::strcmp(row.selector, selector) == 0)
            return &row;
    }
    return nullptr;
}

// Lists the selectors in table order as copies. Nothing removes duplicates, so a selector defined
// by two rows would be listed twice, although kovFindCommand would only ever return the first.
std::vector<std::string> kovCommandSelectors()
{
    std::vector<std::string> selectors;
    for (const kovCommand& row : kTable) {
        if (row.Defines())
            selectors.emplace_back(row.selector);
    }
    return selectors;
}

// Adds the window's menus to the bar without clearing it, so a second call on the same bar would
// add them all again. Both callbacks are called without a test and must not be empty, or
// std::function throws.
void kovBuildMenus(QMenuBar* bar, kovWindows window, const std::function<void(QAction*)>& made,
                   const std::function<void(QMenu*)>& updating)
{
    if (bar == nullptr)
        return;
    for (const auto& [kind, title] : kMenuBar) {
        if (!HasItems(kind, window))
            continue;
        // The bar owns the new menu as its child, which is what lets kovFindMenu find it later.
        QMenu* menu = bar->addMenu(QString::fromUtf8(title));
        FillMenu(menu, kind, window, made, updating);
        // Comes after the filling, so that the callback sees all the items the table gives the
        // menu.
        updating(menu);
    }
}

// Records the kind as a plain int, the form in which kovFindMenu compares it. A later mark
// replaces the earlier one, and a null menu is ignored.
void kovMarkMenu(QMenu* menu, kovMenu kind)
{
    if (menu != nullptr)
        menu->setProperty(kMenuProperty, static_cast<int>(kind));
}

// The search goes through children at every depth, so a submenu such as "Card Size" is found as
// well as a menu of the bar itself. Null if the bar is null or has no menu of that kind, as for
// "Edit" in the play window.
QMenu* kovFindMenu(const QMenuBar* bar, kovMenu menu)
{
    if (bar == nullptr)
        return nullptr;
    for (QMenu* candidate : bar->findChildren<QMenu*>()) {
        // A menu that was never marked has no such property, and an invalid QVariant converts to
        // 0; without the test for validity it would pass for the kind whose value is 0.
        const QVariant kind = candidate->property(kMenuProperty);
        if (kind.isValid() && kind.toInt() == static_cast<int>(menu))
            return candidate;
    }
    return nullptr;
}

// Looks through the menu's own items only, not those of its submenus: "ViewTree:" is found in the
// view menu but not in "Preferences" above it.
QAction* kovFindItem(const QMenu* menu, const char* selector)
{
    if (menu == nullptr || selector == nullptr)
        return nullptr;
    const QString wanted = QString::fromLatin1(selector);
    for (QAction* action : menu->actions()) {
        // Separators and submenu entries carry no selector, so their property reads as an empty
        // string and does not equal a selector with text.
        if (action->property(kSelectorProperty).toString() == wanted)
            return action;
    }
    return nullptr;
}

// The menu has to be named because a selector can stand in several: "Options:" is in both the
// application menu and "Preferences". If the bar has no such menu, the null goes on to the other
// search, which answers null.
QAction* kovFindItem(const QMenuBar* bar, kovMenu menu, const char* selector)
{
    return kovFindItem(kovFindMenu(bar, menu), selector);
}
