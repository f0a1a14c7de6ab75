// The command table as the running program shows it: the menus of both windows as the player
// sees them (titles, order, separators, submenus, shortcuts, check marks, the items that start
// disabled), every item a command the delegate handles and every row of the table an item of the
// real windows, the bars' items found in the table, and the command state reaching the items by
// their selectors.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovBarItems.h"
#include "app/kovCommandTable.h"
#include "app/kovGameToolBar.h"
#include "app/kovGameTouchBar.h"
#include "app/kovInterface.h"
#include "app/kovMainToolBar.h"
#include "app/kovMainTouchBar.h"
#include "catalogue/kovOptions.h"
#include "library/clDataFile.h"
#include "engine/model/game/kovApplicationPort.h"
#include "library/ui/clMenu.h"
#include "library/ui/clWindow.h"
#include "platform/Folders.h"
#include "support/AppHarness.h"
#include "table/CardSetFixtures.h"

namespace {

// One line an item: indentation by submenu depth, the title, then the selector, the shortcuts,
// "check" for a checkable item and "off" for a disabled one; "---" a separator.
std::string Dump(QMainWindow* window)
{
    // Built up by the walk below, which appends to it through its reference capture. The walk goes
    // depth first, so a submenu's lines stand directly under the item that opens it.
    std::string text;
    // Held in a std::function rather than an auto variable because the lambda calls itself by name
    // for submenus.
    std::function<void(QMenu*, int)> walk = [&](QMenu* menu, int depth) {
        for (QAction* action : menu->actions()) {
            // Two spaces a level: an item of a top menu is walked at depth 1 and gets two, an item
            // of Card Size at depth 2 gets four. The titles on the bar itself get none.
            std::string line(static_cast<size_t>(depth) * 2, ' ');
            // Handled before anything else is read, so a separator gives a bare "---" with no
            // title, selector or mark after it.
            if (action->isSeparator()) {
                text += line + "---\n";
                continue;
            }
            line += action->text().toStdString();
            const QString selector = action->property("selector").toString();
            // An item that opens a submenu, such as Card Set, carries no selector and shows as its
            // bare title.
            if (!selector.isEmpty())
                line += " [" + selector.toStdString() + "]";
            // PortableText keeps the key names the same on each platform and in each language.
            // Several shortcuts are joined with "; ", as in "{Ctrl+Shift+Z; Ctrl+Y}" for Redo.
            if (!action->shortcuts().isEmpty())
                line += " {" +
                        QKeySequence::listToString(action->shortcuts(), QKeySequence::PortableText)
                            .toStdString() +
                        "}";
            if (action->isCheckable())
                line += " check";
            // Comes after the check mark, so an item with both reads "check off". The expected
            // texts depend on this order.
            if (!action->isEnabled())
                line += " off";
            text += line + "\n";
            if (action->menu() != nullptr)
                walk(action->menu(), depth + 1);
        }
    };
    // The bar's own entries are written as plain titles, without selector or state, and their
    // menus start at depth 1.
    for (QAction* top : window->menuBar()->actions()) {
        text += top->text().toStdString() + "\n";
        if (top->menu() != nullptr)
            walk(top->menu(), 1);
    }
    return text;
}

// The menus as the program showed them before they were made from the table.
constexpr const char* kMainMenus = R"(Larkspire
  About Larkspire [About:]
  ---
  Preferences... [Options:] {Ctrl+,}
  ---
  Quit Larkspire [Quit:] {Ctrl+Q}
Game
  Play [Play:]
  Random Game [Random:]
  Open Saved Game... [Open:] {Ctrl+O}
  ---
  Rules [Rules:]
  How to Play This Game [Hint:]
  Statistics [Statistics:]
  Include in Favorites [Favorites:] check
  ---
  Backup Statistics [Backup:]
  Restore Statistics [Restore:]
  ---
  Close [Close:] {Ctrl+W}
Edit
  Find [Find:] {Ctrl+F}
Preferences
  Preferences... [Options:]
  ---
  Climb Mode [ClimbMode:] check
  Game Saving [GameSaving:] check
  AutoPlay [AutoPlay:] check
  ---
  Card Back... [CardBack:]
  Card Set
    ---
    Get More Card Sets... [CardSets:]
  Card Size
    Automatic [SizeAuto:] check
    Huge [SizeHuge:] check
    Large [SizeLarge:] check
    Medium [SizeMedium:] check
    Small [SizeSmall:] check
    Tiny [SizeTiny:] check
    ---
    Custom... [SizeCustom:] check off
  ---
  View
    Complete [ViewTree:] check
    All Games [AllGames:] check
    Favorites [ViewFaves:] check
    Most Popular [MostPopular:] check
    Most Played [MostPlayed:] check
    Most Recent [MostRecent:] check
  Large Icons [LargeIcons:] check
  Reset Columns [Reset:]
Online
  Larkspire Web Site [WebSite:]
  Download Latest Version [Download:]
  Card Sets [CardSets:]
  Newsletter [Newsletter:]
  Customer Support [Support:]
  Forum [Forum:]
  ---
  Online Scores [ViewScores:]
  Online Scores for This Game [GameScores:]
  ---
  High Scores... [HighScores:]
Help
  Larkspire Help [Help:] {F1}
  Help Center [HelpCenter:]
)";
// Selectors are shared with the main window under other titles and places: "Hint:" is How to Play
// This Game there and Hint here, and "Rules:" moves from Game to Help. The items that start
// disabled differ too: Climb Mode here, Custom... there. Card Set lists no sets, since the texts
// are compared right after CreateWindows, before FillCardSetMenus is called.
constexpr const char* kPlayMenus = R"(Larkspire
  About Larkspire [About:]
  ---
  Preferences... [Options:] {Ctrl+,}
  ---
  Quit Larkspire [Quit:] {Ctrl+Q}
Game
  New Game [New:] {Ctrl+N}
  Select Game... [Select:]
  Next Game [Next:]
  Previous Game [Previous:]
  Restart Game [Restart:] {Ctrl+R}
  ---
  Open Saved Game... [Open:] {Ctrl+O}
  Save Game As... [Save:] {Ctrl+S}
  ---
  Statistics [Statistics:]
  Include in Favorites [Favorites:] check
  ---
  Close [Close:] {Ctrl+W}
Move
  Undo [Undo:] {Ctrl+Z}
  Redo [Redo:] {Ctrl+Shift+Z; Ctrl+Y}
  ---
  Snapshot [Snapshot:]
  Back to Snapshot [UndoSnap:]
  ---
  Hint [Hint:] {Ctrl+H}
  AutoMove [AutoMove:] {Ctrl+M}
  ---
  Pause [Pause:] {Ctrl+P} check
Preferences
  Preferences... [Options:]
  ---
  Climb Mode [ClimbMode:] check off
  Game Saving [GameSaving:] check
  AutoPlay [AutoPlay:] check
  ---
  Card Back... [CardBack:]
  Card Set
    ---
    Get More Card Sets... [CardSets:]
  Card Size
    Automatic [SizeAuto:] check
    Huge [SizeHuge:] check
    Large [SizeLarge:] check
    Medium [SizeMedium:] check
    Small [SizeSmall:] check
    Tiny [SizeTiny:] check
    ---
    Custom... [SizeCustom:] check
Online
  Larkspire Web Site [WebSite:]
  Download Latest Version [Download:]
  Card Sets [CardSets:]
  Newsletter [Newsletter:]
  Customer Support [Support:]
  Forum [Forum:]
  ---
  Online Scores [ViewScores:]
  Online Scores for This Game [GameScores:]
  ---
  High Scores... [HighScores:]
Help
  Larkspire Help [Help:] {F1}
  How to Play [Rules:]
  Help Center [HelpCenter:]
)";

// Gives each test an engine of its own with both windows made, and undoes the process-wide changes
// afterwards: the working directory, the main menu and the bound play field.
class CommandTableLayout : public testsupport::AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        // Read before the change of folder below, as TearDown needs the old one to go back to.
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        // The engine and its windows are made with the resource folder as the working directory,
        // and the tests run there too.
        ASSERT_EQ(chdir(platform::ResourceFolder().c_str()), 0);
        engine = std::make_unique<QuorvelSolitaireEngine>();
        engine->CreateWindows();
    }
    void TearDown() override
    {
        // The tests make a menu bar of one of the engine's windows the main menu. It is let go
        // while the engine still exists, so that no pointer to a destroyed bar stays behind for
        // the next test.
        clMenu::SetMainMenu(nullptr);
        // Unbound ahead of the engine's end for the same reason: gInterface outlives the engine.
        gInterface.BindPlayField(nullptr);
        // Destroyed while the harness and the resource folder are still in place, the reverse of
        // the order in SetUp.
        engine.reset();
        ASSERT_EQ(chdir(here), 0);
        AppHarness::TearDown();
    }
    std::unique_ptr<QuorvelSolitaireEngine> engine;
    char here[1024] = {};
};

TEST_F(CommandTableLayout, BothWindowsShowTheirMenusAsBefore)
{
    // The whole text is compared at once, so one moved separator, changed shortcut or lost check
    // mark is enough to fail.
    EXPECT_EQ(Dump(engine->window), kMainMenus);
    EXPECT_EQ(Dump(engine->screen), kPlayMenus);
}

// The card-set submenus of both windows check the current set and only it, also once the player
// chose another set there.
TEST_F(CommandTableLayout, TheCardSetMenusCheckOnlyTheCurrentSet)
{
    char folder[1024] = {};
    ASSERT_TRUE(clDataFile::GetAppFolderPath(folder, sizeof folder));
    std::filesystem::create_directories(folder);
    // The packages are saved in the data folder before ScanCardSets, which then finds them. The
    // name given to each is the title its menu item is looked up by below.
    for (const char* name : {"Alpha", "Beta"})
        ASSERT_TRUE(cardfixtures::Package({{30, 40}}, {{30, 40}}, {{30, 40}}, 0, name)
                        .Save(std::string(folder) + "/" + name + ".cards"));
    // The choices below change the global options, so the set and the symbols, which are stored
    // under separate names, are both kept for the end of the test.
    const std::string cardset = gOptions.cardset;
    const std::string symbols = gOptions.symbols;
    gOptions.ScanCardSets();
    QWidget* const mainBefore = gMainWindow.GetWindow();
    QWidget* const playBefore = gScreenWindow.GetWindow();
    // FillCardSetMenus takes no window, so the engine's two windows are attached to the global
    // window objects before it is called.
    gMainWindow.Attach(engine->window);
    gScreenWindow.Attach(engine->screen);
    gInterface.FillCardSetMenus();
    // Joins the titles of the checked sets: none gives an empty text, two give "Alpha, Beta". A
    // comma in the result therefore means more than one mark. The "cardSet" property leaves out
    // the separator and Get More Card Sets.
    const auto checked = [](QMainWindow* window) {
        QStringList titles;
        for (QAction* action : kovFindMenu(window->menuBar(), kovMenu::cardSet)->actions())
            if (action->property("cardSet").toBool() && action->isChecked())
                titles << action->text();
        return titles.join(", ").toStdString();
    };
    // Finds the item by title anew for each choice, so no pointer to an item is kept while a
    // choice may refill the menu. Gives nullptr when no item has the title.
    const auto item = [](QMainWindow* window, const char* title) -> QAction* {
        for (QAction* action : kovFindMenu(window->menuBar(), kovMenu::cardSet)->actions())
            if (action->text() == QLatin1String(title))
                return action;
        return nullptr;
    };
    ASSERT_NE(item(engine->window, "Alpha"), nullptr);
    // Which set is current at first is left open; what counts is that exactly one is checked and
    // that both windows agree on it.
    const std::string first = checked(engine->window);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first.find(','), std::string::npos) << first;
    EXPECT_EQ(checked(engine->screen), first);
    // Each window is chosen in once with a change of set, then Alpha is chosen again while it is
    // current. Triggering a checkable QAction outside an exclusive group flips its mark, so the
    // repeat would leave no set checked if the marks were not set anew.
    const std::pair<QMainWindow*, const char*> choices[] = {
        {engine->screen, "Beta"}, {engine->window, "Alpha"}, {engine->window, "Alpha"}};
    for (const auto& [window, chosen] : choices) {
        SCOPED_TRACE(chosen);
        item(window, chosen)->trigger();
        EXPECT_EQ(checked(engine->window), chosen);
        EXPECT_EQ(checked(engine->screen), chosen);
    }
    // The global window objects get their earlier windows back before TearDown destroys the
    // engine.
    gMainWindow.Attach(mainBefore);
    gScreenWindow.Attach(playBefore);
    gOptions.SetCardSetName(cardset.c_str());
    gOptions.SetCardSymbolsName(symbols.c_str());
    gOptions.ScanCardSets();
}

TEST_F(CommandTableLayout, EveryItemIsAHandledCommandAndEveryRowAnItemOfItsWindows)
{
    const std::pair<QMainWindow*, kovWindows> windows[] = {{engine->window, kovWindows::main},
                                                           {engine->screen, kovWindows::play}};
    for (const auto& [window, which] : windows) {
        // Searches all descendants of the window, so actions outside the menu bar are checked as
        // well. Separators, submenu titles and other actions without a selector are skipped.
        for (QAction* action : window->findChildren<QAction*>()) {
            const QByteArray selector = action->property("selector").toString().toUtf8();
            if (selector.isEmpty())
                continue;
            const kovCommand* command = kovFindCommand(selector.constData());
            ASSERT_NE(command, nullptr) << selector.constData();
            // A command is carried out either by opening a page or by calling a handler; a row
            // with neither would be an item that does nothing.
            EXPECT_TRUE(command->page != nullptr || command->handler != nullptr);
        }
        for (const kovCommand& row : kovCommands()) {
            // The windows field is a set of bits, so a row meant for both windows passes in both
            // rounds. Rows without a menu or title have no item to look for.
            const bool shown = row.menu != kovMenu::none && row.title != nullptr &&
                               (static_cast<int>(row.windows) & static_cast<int>(which)) != 0;
            if (!shown)
                continue;
            QMenu* menu = kovFindMenu(window->menuBar(), row.menu);
            ASSERT_NE(menu, nullptr) << row.title;
            // A row with a selector is a command's item; one without stands for a submenu, such as
            // Card Size, and is looked up by the menu it opens.
            if (row.selector != nullptr) {
                EXPECT_NE(kovFindItem(menu, row.selector), nullptr) << row.selector;
            } else {
                EXPECT_NE(kovFindMenu(window->menuBar(), row.opens), nullptr) << row.title;
            }
        }
    }
    // A selector is defined once; its other rows are only more places in the menus, so a
    // handler, state or bar item given there would never be used.
    std::map<std::string, int> definitions;
    for (const kovCommand& row : kovCommands()) {
        if (row.selector == nullptr)
            continue;
        if (row.Defines()) {
            ++definitions[row.selector];
        } else {
            // Adding nothing still creates the entry. A selector whose rows all fail to define it
            // thus ends at 0 and is caught below, where it would otherwise be absent from the map;
            // two defining rows end at 2 and fail as well.
            definitions[row.selector] += 0;
            EXPECT_TRUE(row.enabled == nullptr && row.checked == nullptr &&
                        row.barsEnabled == nullptr && row.bar.suffix == nullptr)
                << row.selector;
        }
    }
    for (const auto& [selector, count] : definitions)
        EXPECT_EQ(count, 1) << selector;
}

TEST_F(CommandTableLayout, EveryBarItemIsACommandOfTheTableForItsBars)
{
    kovMainToolBar mainTools;
    kovMainTouchBar mainTouch;
    kovGameToolBar gameTools;
    kovGameTouchBar gameTouch;
    // The bars are reached through closures, so one loop can ask all four. The closures refer to
    // the bar objects above, which live until the end of the test.
    const struct {
        const char* bar;
        kovBarSet set;
        std::function<void(QStringList&)> allowed;
        std::function<void(QStringList&)> defaults;
    } bars[] = {
        {"main tool bar", kovBarSet::main, [&](QStringList& l) { mainTools.GetAllowedItems(l); },
         [&](QStringList& l) { mainTools.GetDefaultItems(l); }},
        {"main touch bar", kovBarSet::main, [&](QStringList& l) { mainTouch.GetAllowedItems(l); },
         [&](QStringList& l) { mainTouch.GetDefaultItems(l); }},
        {"game tool bar", kovBarSet::game, [&](QStringList& l) { gameTools.GetAllowedItems(l); },
         [&](QStringList& l) { gameTools.GetDefaultItems(l); }},
        {"game touch bar", kovBarSet::game, [&](QStringList& l) { gameTouch.GetAllowedItems(l); },
         [&](QStringList& l) { gameTouch.GetDefaultItems(l); }},
    };
    const QString prefix = QString::fromLatin1(kIdentifierPrefix);
    for (const auto& b : bars) {
        QStringList allowed, defaults;
        b.allowed(allowed);
        b.defaults(defaults);
        // The default items are looked up along with the allowed ones, so a default that the table
        // does not know fails too.
        for (const QString& identifier : allowed + defaults) {
            if (!identifier.startsWith(prefix))
                continue; // the system's spaces
            const kovBarItem* item = kovFindBarItem(identifier, b.set);
            ASSERT_NE(item, nullptr) << b.bar << " " << identifier.toStdString();
            EXPECT_NE(kovFindCommand(item->action), nullptr) << item->action;
        }
        // Every bar item the table gives the bars of the set can be put on them.
        for (const kovCommand& row : kovCommands()) {
            // The bit of this bar's set. A row may carry both bits and must then be allowed on the
            // main bars and on the game bars.
            const auto wanted =
                static_cast<int>(b.set == kovBarSet::main ? kovBars::main : kovBars::game);
            if (row.bar.suffix != nullptr && (static_cast<int>(row.bar.bars) & wanted) != 0) {
                EXPECT_TRUE(allowed.contains(kovBarIdentifier(row.bar.suffix)))
                    << b.bar << " " << row.bar.suffix;
            }
        }
    }
}

TEST_F(CommandTableLayout, TheCommandStateReachesThePlayWindowsItemsBySelector)
{
    // Pairs a selector with the state fields that drive it, as pointers to members. A nullptr
    // means that side of the item is not checked here: Undo: has no check mark to follow, Pause:
    // no enabled state.
    const struct {
        const char* selector;
        bool kovCommandState::*enabled;
        bool kovCommandState::*checked;
    } items[] = {
        {"Favorites:", nullptr, &kovCommandState::favorite},
        {"Undo:", &kovCommandState::undo, nullptr},
        {"Redo:", &kovCommandState::redo, nullptr},
        {"UndoSnap:", &kovCommandState::backToSnapshot, nullptr},
        {"Hint:", &kovCommandState::hint, nullptr},
        {"AutoMove:", &kovCommandState::autoMove, nullptr},
        {"Pause:", nullptr, &kovCommandState::paused},
        {"AutoPlay:", &kovCommandState::autoPlayEnabled, &kovCommandState::autoPlayChecked},
        {"GameSaving:", &kovCommandState::gameSavingEnabled, &kovCommandState::gameSavingChecked},
    };
    // ShowCommandState is given no window, so the play window's bar is made the main menu first.
    // The main window has items with some of the same selectors, such as "Hint:".
    clMenu::SetMainMenu(engine->screen->menuBar());
    for (const auto& item : items) {
        QAction* action = engine->FindAction(engine->screen, item.selector);
        ASSERT_NE(action, nullptr) << item.selector;
        // Only the one field moves: a row bound to another field, or to another window's item
        // of the selector, leaves this item as it was.
        for (const bool on : {true, false}) {
            kovCommandState state;
            const bool other = !on;
            // Sets every listed field to the opposite before the item's own are set. For Undo:
            // with on true, undo is true and the other eleven are false, so an item bound to redo
            // by mistake would show disabled. AutoPlay: and GameSaving: have two fields of their
            // own, which move together.
            for (auto field :
                 {&kovCommandState::favorite, &kovCommandState::undo, &kovCommandState::redo,
                  &kovCommandState::backToSnapshot, &kovCommandState::hint,
                  &kovCommandState::autoMove, &kovCommandState::paused,
                  &kovCommandState::autoPlayEnabled, &kovCommandState::autoPlayChecked,
                  &kovCommandState::gameSavingEnabled, &kovCommandState::gameSavingChecked,
                  &kovCommandState::newAndSelect})
                state.*field = other;
            if (item.enabled != nullptr)
                state.*item.enabled = on;
            if (item.checked != nullptr)
                state.*item.checked = on;
            gInterface.ShowCommandState(state);
            if (item.enabled != nullptr) {
                EXPECT_EQ(action->isEnabled(), on) << item.selector;
            }
            if (item.checked != nullptr) {
                EXPECT_EQ(action->isChecked(), on) << item.selector;
            }
        }
    }
}

// The climb-mode item is found by its command, whichever window's menus are the main menu.
TEST_F(CommandTableLayout, ClimbModeChecksItsItemInTheMainMenu)
{
    // The option is global and outlives the test, so its value is kept and put back at the end.
    const bool climb = gOptions.climbmode;
    // The casts give both entries one pointer type, which the braced list needs.
    for (QMainWindow* window : {static_cast<QMainWindow*>(engine->window.data()),
                                static_cast<QMainWindow*>(engine->screen.data())}) {
        clMenu::SetMainMenu(window->menuBar());
        QAction* item = engine->FindAction(window, "ClimbMode:");
        ASSERT_NE(item, nullptr);
        // Two toggles for each window, so the mark is compared with the option after a change back
        // as well as after the first change.
        for (int i = 0; i < 2; ++i) {
            gInterface.ToggleClimbMode();
            EXPECT_EQ(item->isChecked(), gOptions.climbmode);
        }
    }
    gOptions.climbmode = climb;
}

} // namespace
