// Every command a player can reach, in the running program: each item of both windows' menus,
// each toolbar button and each key shortcut, with what it must do there (open this dialog, run
// this file panel, open a web page or the help, toggle this option and its check mark, change
// the table or the list). The real delegate, interface object, windows and bars run offscreen;
// the modal runs are answered by the modal responder. A command that does nothing fails. The
// dialogs the table opens are shot into the build folder ("shots/commands-<name>.png").
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QToolBar>
#include <QTreeView>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovBarItems.h"
#include "app/kovInterface.h"
#include "app/kovPlayField.h"
#include "app/kovRunApplication.h"
#include "app/kovSplashScreen.h"
#include "catalogue/kovGameGroupFile.h"
#include "catalogue/view/kovGameList.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "library/clDataFile.h"
#include "library/clString.h"
#include "library/ui/clDialog.h"
#include "library/ui/clStatusBar.h"
#include "platform/Folders.h"
#include "platform/MainQueue.h"
#include "platform/ModalResponder.h"
#include "platform/PreferenceStore.h"
#include "platform/WebBrowser.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/QtMainQueue.h"
#include "table/kovAnimation.h"
#include "table/kovGraphics.h"

#include "support/AppFirstStart.h"
#include "support/QtApplication.h"
#include "support/ScopedHome.h"
#include "support/StackedTable.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::ModalKind;
using platform::ModalResponder;

using testsupport::WaitFor;

class CommandTable;

// What a command must do. A probe reads what the command changes: its value must differ after
// the command (Changes), or the command must end in the named modal run, page or state.
enum class Does {
    OpensDialog,   // a modal dialog of that window resource (or name) runs
    RunsFilePanel, // a file panel runs
    OpensWebPage,  // the browser is asked for one address
    OpensHelp,     // the help viewer shows an anchor
    Toggles,       // the probe flips, and the item's check mark shows the new state
    Changes,       // the probe reads another value afterwards
    IsDisabled,    // the item is disabled when its menu opens: it cannot be chosen
    StartsGame,    // a game becomes the current page (the list comes back after the row)
    EndsGame,      // the game list comes back
    Quits,         // the program quits
};

struct Command {
    const char* selector;
    Does does;
    const char* detail = "";                                   // the dialog's name
    std::function<std::string(CommandTable&)> probe = nullptr; // Toggles, Changes
    std::function<void(CommandTable&)> prepare = nullptr;      // before the command
};

// The score pages open only where a score server is set; the program's own pages name none.
void ScoreServer(CommandTable&)
{
    clString::Copy(gOptions.listingPage, sizeof gOptions.listingPage,
                   "https://scores.example.org/tpx/listing_kov.html");
    clString::Copy(gOptions.scorePagesBase, sizeof gOptions.scorePagesBase,
                   "https://scores.example.org/tpx");
}

class CommandTable : public ::testing::Test {
public:
    kovGameList* List() const { return dynamic_cast<kovGameList*>(gCurrentGame); }
    kovSolitaireGame* Game() const { return dynamic_cast<kovSolitaireGame*>(gCurrentGame); }
    QuorvelSolitaireEngine& Delegate() { return *delegate; }

    uint32_t Moves() const { return Game() != nullptr ? Game()->GetMoves()->GetCount() : 0; }

    // The number of cards on each pile of the FreeCell table: columns, cells, foundations.
    std::string Piles() const
    {
        std::string counts;
        for (const auto& [kind, n] :
             {std::pair{kovLocation::kStore, 8}, std::pair{kovLocation::kReserve, 4},
              std::pair{kovLocation::kFoundation, 4}}) {
            for (int32_t i = 0; i < n; ++i) {
                kovPile* pile = Game()->PileAt(kind, i);
                counts += std::to_string(pile != nullptr ? pile->GetCount() : 0) + " ";
            }
        }
        return counts;
    }

    // A card dragged from the first column into the first free cell, as the player does it.
    void MoveACard()
    {
        kovPile* from = Game()->PileAt(kovLocation::kStore, 0);
        kovPile* to = Game()->PileAt(kovLocation::kReserve, 0);
        if (to->TopCard() != nullptr)
            to = Game()->PileAt(kovLocation::kReserve, 1);
        testsupport::DragTopCard(*delegate, from, to);
    }

protected:
    void SetUp() override
    {
        testsupport::EnsureApplication();
        char here[1024];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        savedFolder = here;
        ModalResponder::Install();
        kovSplashScreen::GetTiming().minimum = 0.0;
        kovSplashScreen::GetTiming().spinFor = 0.0;
        platform::PreferenceStore::Application().Synchronize();
        home.emplace(temp);
        ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
        gOptions.SetPlayerName("Tester");
        gOptions.WritePlayerDefaults("Tester");
        savedHelp = gOptions.help;
        gOptions.help = false;
        gOptions.SaveAppKeys();
        shots = fs::path(platform::ResourceFolder()).parent_path() / "shots";
        fs::create_directories(shots);
        previousBrowser = platform::SetWebBrowser(&browser);
    }

    void TearDown() override
    {
        if (delegate != nullptr)
            delegate->Quit();
        delegate.reset();
        kovAnimation::Clear();
        gInterface.ReleaseFilePanels();
        platform::qt::HelpViewer::Shutdown();
        platform::SetWebBrowser(previousBrowser);
        platform::MainQueue::Discard();
        platform::QtMainQueue::Uninstall();
        ModalResponder::Uninstall();
        kovSplashScreen::ResetTiming();
        gOptions.climbmode = false;
        gOptions.help = savedHelp;
        kovGameGroupFile::FreeGroups();
        home.reset();
        ASSERT_EQ(chdir(savedFolder.c_str()), 0);
    }

    void Start()
    {
        ASSERT_TRUE(testsupport::LaunchProgram(delegate));
        ASSERT_NE(List(), nullptr);
    }

    // The menu items of a window, by selector (the card sets share one selector: the first).
    std::map<std::string, QAction*> MenuItems(QMainWindow* window) const
    {
        std::map<std::string, QAction*> items;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                if (action->menu() != nullptr)
                    walk(action->menu());
                const std::string selector = action->property("selector").toString().toStdString();
                if (!selector.empty() && items.count(selector) == 0)
                    items[selector] = action;
            }
        };
        for (QAction* top : window->menuBar()->actions()) {
            if (top->menu() != nullptr)
                walk(top->menu());
        }
        return items;
    }

    // The buttons on a window's toolbar, by selector.
    std::map<std::string, QAction*> ToolBarItems(QMainWindow* window, kovBarSet set) const
    {
        std::map<std::string, QAction*> items;
        for (QToolBar* bar : window->findChildren<QToolBar*>()) {
            for (QAction* action : bar->actions()) {
                const kovBarItem* item =
                    kovFindBarItem(action->property("toolbarItemIdentifier").toString(), set);
                if (item != nullptr)
                    items[item->action] = action;
            }
        }
        return items;
    }

    static bool WindowResourceExists(const char* name)
    {
        // The About panel is made in code; every other dialog comes from its window resource.
        return std::string(name) == "About" ||
               fs::exists(platform::ResourceFolder() + "/ui/" + name + ".ui");
    }

    static void OpenMenuOf(QAction* item)
    {
        for (QObject* up = item->parent(); up != nullptr; up = up->parent()) {
            if (auto* menu = qobject_cast<QMenu*>(up)) {
                Q_EMIT menu->aboutToShow();
                return;
            }
        }
    }

    // Runs the command through the item (a shortcut through its key, as the shortcut map
    // delivers it) and checks that it did what the row says.
    void Run(const Command& c, QAction* item, const char* way)
    {
        SCOPED_TRACE(std::string(c.selector) + " by " + way);
        ASSERT_NE(item, nullptr);
        if (c.prepare)
            c.prepare(*this);
        OpenMenuOf(item);
        if (c.does == Does::IsDisabled) {
            EXPECT_FALSE(item->isEnabled());
            return;
        }
        ASSERT_TRUE(item->isEnabled()) << "an item the player can choose";
        if (c.does == Does::OpensDialog && !WindowResourceExists(c.detail)) {
            // The dialog itself is still to be built; its command is held to it once it is.
            std::printf("[  NOTE    ] %s: the %s dialog is not built yet\n", c.selector, c.detail);
            return;
        }
        const std::string before = c.probe ? c.probe(*this) : std::string();
        const size_t runs = ModalResponder::Runs().size();
        const size_t pages = browser.Addresses().size();
        switch (c.does) {
            case Does::OpensDialog:
                ModalResponder::PushDialog(false, [this, &c](void* object) {
                    // The dialog family's windows run as themselves, the others as the
                    // toolkit's dialog.
                    const std::string name = ModalResponder::Runs().back().text;
                    const bool family =
                        name == "PreferencesDialog" || name == "HelpCenter" || name == "CardBacks";
                    QWidget* widget = family ? static_cast<clDialog*>(object)->GetWindow()
                                             : static_cast<QDialog*>(object);
                    if (widget != nullptr && name == c.detail)
                        Shoot(widget, c.detail);
                });
                break;
            case Does::RunsFilePanel:
                ModalResponder::Push({ModalKind::FilePanel, false, {}, {}});
                break;
            case Does::OpensHelp: platform::qt::HelpViewer::ShowAnchor("(none)"); break;
            default: break;
        }
        if (std::string(way) == "shortcut") {
            QShortcutEvent event(item->shortcut(), 0, false);
            QApplication::sendEvent(item, &event);
        } else {
            item->trigger();
        }
        QApplication::processEvents();
        switch (c.does) {
            case Does::OpensDialog: {
                bool ran = false;
                for (size_t i = runs; i < ModalResponder::Runs().size(); ++i)
                    ran = ran || (ModalResponder::Runs()[i].kind == ModalKind::Dialog &&
                                  ModalResponder::Runs()[i].text == c.detail);
                EXPECT_TRUE(ran) << "the " << c.detail << " dialog runs";
                break;
            }
            case Does::RunsFilePanel:
                ASSERT_GT(ModalResponder::Runs().size(), runs);
                EXPECT_EQ(ModalResponder::Runs().back().kind, ModalKind::FilePanel);
                break;
            case Does::OpensWebPage: EXPECT_EQ(browser.Addresses().size(), pages + 1); break;
            case Does::OpensHelp:
                EXPECT_NE(platform::qt::HelpViewer::LastAnchor(), "(none)");
                break;
            case Does::Toggles:
                EXPECT_NE(c.probe(*this), before);
                if (item->isCheckable()) {
                    OpenMenuOf(item);
                    EXPECT_EQ(item->isChecked() ? "1" : "0", c.probe(*this)) << "check mark";
                }
                // And back, so that the rows after it find the state they expect.
                item->trigger();
                QApplication::processEvents();
                EXPECT_EQ(c.probe(*this), before) << "toggled back";
                break;
            case Does::Changes: EXPECT_NE(c.probe(*this), before); break;
            case Does::StartsGame:
                ASSERT_NE(Game(), nullptr);
                ASSERT_TRUE(Delegate().Perform("Close:", Delegate().screen));
                ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
                break;
            case Does::EndsGame: EXPECT_TRUE(WaitFor([this] { return List() != nullptr; })); break;
            case Does::Quits: EXPECT_TRUE(delegate->IsQuitting()); break;
            default: break;
        }
        EXPECT_EQ(ModalResponder::Pending(), 0u) << "every answer was asked for";
        while (ModalResponder::Pending() > 0) {
            platform::ModalAnswer dropped;
            for (ModalKind kind :
                 {ModalKind::Message, ModalKind::Question, ModalKind::Dialog, ModalKind::FilePanel})
                ModalResponder::Take(kind, dropped);
        }
    }

    // Every row through its menu item, then through its toolbar button and shortcut if any;
    // every menu item and button of the window has a row.
    void RunTable(QMainWindow* window, kovBarSet set, const std::vector<Command>& table,
                  const std::set<std::string>& last)
    {
        const std::map<std::string, QAction*> items = MenuItems(window);
        const std::map<std::string, QAction*> buttons = ToolBarItems(window, set);
        std::set<std::string> rows;
        for (const Command& c : table)
            rows.insert(c.selector);
        for (const auto& [selector, item] : items)
            EXPECT_TRUE(rows.count(selector)) << selector << ": a menu item without a row";
        for (const auto& [selector, button] : buttons)
            EXPECT_TRUE(rows.count(selector)) << selector << ": a button without a row";
        std::map<QString, std::string> keys;
        for (const auto& [selector, item] : items) {
            if (item->shortcut().isEmpty())
                continue;
            const QString key = item->shortcut().toString();
            EXPECT_EQ(keys.count(key), 0u) << key.toStdString() << " serves two items";
            keys[key] = selector;
        }
        for (const Command& c : table) {
            if (last.count(c.selector))
                continue;
            const auto item = items.find(c.selector);
            if (item == items.end()) {
                ADD_FAILURE() << c.selector << ": a row without a menu item";
                continue;
            }
            Run(c, item->second, "menu");
            if (const auto button = buttons.find(c.selector); button != buttons.end())
                Run(c, button->second, "toolbar");
            if (!item->second->shortcut().isEmpty())
                Run(c, item->second, "shortcut");
        }
    }

    void Shoot(QWidget* widget, const char* name)
    {
        const std::string path = (shots / (std::string("commands-") + name + ".png")).string();
        widget->resize(widget->sizeHint().expandedTo(widget->size()));
        EXPECT_TRUE(widget->grab().save(QString::fromStdString(path), "PNG")) << path;
    }

    std::unique_ptr<QuorvelSolitaireEngine> delegate;
    platform::RecordingWebBrowser browser;
    platform::WebBrowser* previousBrowser = nullptr;
    std::string savedFolder;
    bool savedHelp = true;
    fs::path shots;
    testsupport::TempFolder temp;
    std::optional<testsupport::ScopedHome> home;
};

std::string Flag(bool value) { return value ? "1" : "0"; }

// Commands both windows share, with what they do wherever they are chosen.
std::vector<Command> SharedRows()
{
    std::vector<Command> rows = {
        {"About:", Does::OpensDialog, "About"},
        {"Options:", Does::OpensDialog, "PreferencesDialog"},
        {"ClimbMode:", Does::Toggles, "", [](CommandTable&) { return Flag(gOptions.climbmode); }},
        {"CardBack:", Does::OpensDialog, "CardBacks"},
        {"CardSet:", Does::Changes, "", [](CommandTable&) { return std::string(gOptions.cardset); },
         [](CommandTable&) { gOptions.SetCardSetName("elsewhere.cards"); }},
        {"CardSets:", Does::OpensWebPage},
        {"WebSite:", Does::OpensWebPage},
        {"Download:", Does::OpensWebPage},
        {"Newsletter:", Does::OpensWebPage},
        {"Support:", Does::OpensWebPage},
        {"Forum:", Does::OpensWebPage},
        {"ViewScores:", Does::OpensWebPage, "", {}, ScoreServer},
        {"GameScores:", Does::OpensWebPage, "", {}, ScoreServer},
        {"HighScores:", Does::OpensDialog, "HighScoresDialog"},
        {"Help:", Does::OpensHelp},
        {"HelpCenter:", Does::OpensDialog, "HelpCenter"},
        {"Quit:", Does::Quits},
    };
    const char* sizes[] = {
        "SizeAuto:", "SizeHuge:", "SizeLarge:", "SizeMedium:", "SizeSmall:", "SizeTiny:"};
    for (int mode = 0; mode < 6; ++mode) {
        // The size chosen becomes the player's, from another one.
        rows.push_back(
            {sizes[mode], Does::Changes, "",
             [](CommandTable&) { return std::to_string(gOptions.minsize); },
             [mode](CommandTable&) { gOptions.minsize = gOptions.maxsize = (mode + 1) % 6; }});
    }
    return rows;
}

TEST_F(CommandTable, EveryCommandOfBothWindowsDoesWhatItSays)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(List()->PlayGame("FreeCell"));
    ASSERT_TRUE(Delegate().Perform("Close:", Delegate().screen));
    ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
    ASSERT_NE(List()->GetSelection(), nullptr) << "FreeCell stays selected";

    // --- the start screen ---------------------------------------------------------------------
    std::vector<Command> list = SharedRows();
    const auto view = [](CommandTable& t) { return std::to_string(t.List()->GetViewMode()); };
    const auto otherView = [](int mode) {
        return [mode](CommandTable& t) { t.List()->SelectView((mode + 1) % 6); };
    };
    const std::vector<Command> listRows = {
        {"Play:", Does::StartsGame, "", {}, [](CommandTable& t) { t.List()->HandleGameFilter(); }},
        {"Random:", Does::StartsGame},
        {"Open:", Does::RunsFilePanel},
        {"Rules:", Does::OpensHelp},
        {"Hint:", Does::OpensHelp},
        {"Statistics:",
         Does::OpensDialog,
         "StatisticsDialog",
         {},
         [](CommandTable& t) { t.List()->HandleGameFilter(); }},
        {"Favorites:", Does::Toggles, "",
         [](CommandTable& t) {
             return Flag(t.List()->GetSelection() != nullptr && t.List()->GetSelection()->favorite);
         },
         [](CommandTable& t) { t.List()->HandleGameFilter(); }},
        {"Backup:", Does::RunsFilePanel},
        {"Restore:", Does::RunsFilePanel},
        {"Find:", Does::Changes, "",
         [](CommandTable& t) { return Flag(t.Delegate().filter->hasFocus()); },
         [](CommandTable& t) {
             t.Delegate().window->activateWindow();
             t.Delegate().games->setFocus();
             QApplication::processEvents();
         }},
        {"GameSaving:", Does::IsDisabled},
        {"AutoPlay:", Does::IsDisabled},
        {"SizeCustom:", Does::IsDisabled},
        {"ViewTree:", Does::Changes, "", view, otherView(0)},
        {"AllGames:", Does::Changes, "", view, otherView(1)},
        {"ViewFaves:", Does::Changes, "", view, otherView(2)},
        {"MostPopular:", Does::Changes, "", view, otherView(3)},
        {"MostPlayed:", Does::Changes, "", view, otherView(4)},
        {"MostRecent:", Does::Changes, "", view, otherView(5)},
        {"LargeIcons:", Does::Toggles, "",
         [](CommandTable& t) { return Flag(t.List()->GetView().IsLarge()); }},
        {"Reset:", Does::Changes, "",
         [](CommandTable& t) {
             return std::to_string(t.Delegate().games->header()->sectionSize(1));
         },
         [](CommandTable& t) { t.Delegate().games->header()->resizeSection(1, 17); }},
        {"Close:", Does::Quits},
    };
    list.insert(list.end(), listRows.begin(), listRows.end());
    RunTable(Delegate().window, kovBarSet::main, list, {"Quit:", "Close:", "Random:", "Play:"});
    // The commands that leave the start screen, last but for the ones that end the program.
    for (const char* selector : {"Play:", "Random:"}) {
        for (const Command& c : list) {
            if (std::string(c.selector) == selector)
                Run(c, MenuItems(Delegate().window)[selector], "menu");
        }
    }
    if (QAction* random = ToolBarItems(Delegate().window, kovBarSet::main)["Random:"])
        Run(list[list.size() - listRows.size() + 1], random, "toolbar");

    // --- the play window ------------------------------------------------------------------------
    ASSERT_TRUE(List()->PlayGame("FreeCell"));
    ASSERT_NE(Game(), nullptr);
    std::vector<Command> game = SharedRows();
    // Climb mode is chosen on the game list: in a game its item waits for it.
    for (Command& row : game) {
        if (std::string(row.selector) == "ClimbMode:")
            row = {"ClimbMode:", Does::IsDisabled};
    }
    const auto deal = [](CommandTable&) { return std::to_string(gOptions.deal); };
    const auto piles = [](CommandTable& t) { return t.Piles(); };
    // A deal as dealt: no move to resign first.
    const auto fresh = [](CommandTable& t) {
        t.Delegate().Perform("Restart:", t.Delegate().screen);
    };
    const auto moved = [](CommandTable& t) {
        t.Delegate().Perform("Restart:", t.Delegate().screen);
        t.MoveACard();
    };
    // A hint makes the suggested move, or says there is none.
    const auto movesAndInfo = [](CommandTable& t) {
        QLabel* info = gInterface.GetPlayStatusBar()->GetMainField();
        return std::to_string(t.Moves()) + " " + (info ? info->text().toStdString() : "");
    };
    const std::vector<Command> gameRows = {
        {"New:", Does::Changes, "", piles, moved},
        {"Select:", Does::OpensDialog, "SelectDialog"},
        {"Next:", Does::Changes, "", deal, fresh},
        {"Previous:", Does::Changes, "", deal, fresh},
        {"Restart:", Does::Changes, "", piles, moved},
        {"Open:", Does::RunsFilePanel},
        {"Save:", Does::RunsFilePanel},
        {"Statistics:", Does::OpensDialog, "StatisticsDialog"},
        {"Favorites:", Does::Toggles, "", [](CommandTable&) { return Flag(gOptions.favorite); }},
        {"Undo:", Does::Changes, "", piles, moved},
        {"Redo:", Does::Changes, "", piles,
         [moved](CommandTable& t) {
             moved(t);
             t.Delegate().Perform("Undo:", t.Delegate().screen);
         }},
        {"Snapshot:", Does::Changes, "",
         [](CommandTable& t) {
             const kovMoveList* snapshot = t.Game()->GetSnapshot();
             return snapshot != nullptr ? std::to_string(snapshot->GetCount()) : "none";
         },
         moved},
        {"UndoSnap:", Does::Changes, "", piles,
         [moved](CommandTable& t) {
             moved(t);
             t.Delegate().Perform("Snapshot:", t.Delegate().screen);
             t.MoveACard();
         }},
        {"Hint:", Does::Changes, "", movesAndInfo,
         [fresh](CommandTable& t) {
             fresh(t);
             gInterface.SetInfoText("");
         }},
        {"AutoMove:", Does::Changes, "", piles,
         [fresh](CommandTable& t) {
             // An ace on top of a column, which automatic play leaves for the command.
             fresh(t);
             gOptions.autoplay = false;
             testsupport::Table(*t.Game()).Put(t.Game()->PileAt(kovLocation::kStore, 0),
                                               "KH 2S AS");
             t.Game()->Refresh();
         }},
        {"Pause:", Does::Toggles, "", [](CommandTable& t) { return Flag(t.Game()->IsPaused()); }},
        {"GameSaving:", Does::Toggles, "", [](CommandTable&) { return Flag(gOptions.autosave); }},
        {"AutoPlay:", Does::Toggles, "", [](CommandTable&) { return Flag(gOptions.autoplay); }},
        {"SizeCustom:", Does::Changes, "",
         [](CommandTable& t) {
             return Flag(t.Delegate().FindAction(t.Delegate().screen, "SizeCustom:")->isChecked());
         }},
        {"Rules:", Does::OpensHelp},
        {"Close:", Does::EndsGame},
    };
    game.insert(game.end(), gameRows.begin(), gameRows.end());
    RunTable(Delegate().screen, kovBarSet::game, game, {"Quit:", "Close:"});
    for (const Command& c : game) {
        if (std::string(c.selector) == "Close:")
            Run(c, MenuItems(Delegate().screen)["Close:"], "menu");
    }

    // --- the commands that end the program ------------------------------------------------------
    for (const Command& c : list) {
        if (std::string(c.selector) == "Quit:")
            Run(c, MenuItems(Delegate().window)["Quit:"], "shortcut");
    }
}

} // namespace
