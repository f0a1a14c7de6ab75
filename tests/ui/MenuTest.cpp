// Menus: found in the main menu by title or position, one or two levels deep; items found by
// title (the first one), position or selector (in a menu, its submenus or the main menu),
// changed, added and removed; check marks that only the program changes; the main menu
// following the window in front.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include "UiFixture.h"
#include "library/ui/clActionTarget.h"
#include "library/ui/clMenu.h"
#include "library/ui/clWindow.h"
#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"

namespace {

struct Recorder : clActionTarget {
    std::vector<std::string> actions;
    bool Perform(const char* name, QObject*) override
    {
        actions.emplace_back(name);
        return true;
    }
};

QMenu* AddMenu(QMenuBar* bar, const char* title, std::initializer_list<const char*> items)
{
    QMenu* menu = bar->addMenu(QString::fromUtf8(title));
    for (const char* item : items) {
        if (item[0] == '-')
            menu->addSeparator();
        else
            menu->addAction(QString::fromUtf8(item));
    }
    return menu;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application menu comes first, as on every menu bar of the program.
        QMenuBar* bar = main.menuBar();
        AddMenu(bar, "Larkspire", {"About Larkspire", "-", "Quit"});
        AddMenu(bar, "&Game", {"New", "Large Icons", "-", "Large Icons", "Close"});
        QMenu* preferences = AddMenu(bar, "Preferences", {"Sounds"});
        QMenu* view = preferences->addMenu("View");
        view->addAction("Toolbar");
        view->addAction("Status Bar");
        bar->addAction("Help"); // an item without a submenu
        clMenu::SetMainMenu(bar);
        gAppDelegate = &recorder;
    }
    void TearDown() override
    {
        gAppDelegate = nullptr;
        clMenu::SetMainMenu(nullptr);
    }

    QApplication* application = uitest::EnsureApplication();
    QMainWindow main;
    Recorder recorder;
};

TEST_F(MenuTest, MenusAreFoundByTitleOrPositionOneOrTwoLevelsDeep)
{
    struct Case {
        const char* name;
        std::function<bool(clMenu&)> find;
        bool found;
        int count; // of the menu held afterwards
    };
    const std::vector<Case> cases = {
        {"title", [](clMenu& m) { return m.Initialize("Preferences"); }, true, 2},
        {"title without its mnemonic", [](clMenu& m) { return m.Initialize("Game"); }, true, 5},
        {"missing title", [](clMenu& m) { return m.Initialize("NoSuch"); }, false, 0},
        {"null title", [](clMenu& m) { return m.Initialize(static_cast<const char*>(nullptr)); },
         false, 0},
        {"title not UTF-8", [](clMenu& m) { return m.Initialize("Gam\xff"); }, false, 0},
        {"item without submenu", [](clMenu& m) { return m.Initialize("Help"); }, false, 0},
        {"index", [](clMenu& m) { return m.Initialize(1); }, true, 5},
        {"negative index", [](clMenu& m) { return m.Initialize(-1); }, false, 0},
        {"index of the count", [](clMenu& m) { return m.Initialize(4); }, false, 0},
        {"index without submenu", [](clMenu& m) { return m.Initialize(3); }, false, 0},
        {"two titles", [](clMenu& m) { return m.Initialize("Preferences", "View"); }, true, 2},
        {"two titles, inner missing: outer held",
         [](clMenu& m) { return m.Initialize("Preferences", "Nope"); }, false, 2},
        {"two titles, inner without submenu: outer held",
         [](clMenu& m) { return m.Initialize("Preferences", "Sounds"); }, false, 2},
        {"two titles, inner null",
         [](clMenu& m) { return m.Initialize("Preferences", static_cast<const char*>(nullptr)); },
         false, 0},
        {"two indexes", [](clMenu& m) { return m.Initialize(2, 1); }, true, 2},
        {"two indexes, inner out of range: outer held",
         [](clMenu& m) { return m.Initialize(2, 2); }, false, 2},
        {"two indexes, outer out of range", [](clMenu& m) { return m.Initialize(7, 0); }, false, 0},
    };
    for (const Case& c : cases) {
        clMenu menu;
        EXPECT_EQ(c.find(menu), c.found) << c.name;
        EXPECT_EQ(menu.GetCount(), c.count) << c.name;
    }

    EXPECT_THROW(clMenu("NoSuch"), const char*);
    EXPECT_THROW(clMenu(9), const char*);
    EXPECT_THROW(clMenu("Preferences", "Nope"), const char*);
    EXPECT_THROW(clMenu(static_cast<QMenu*>(nullptr)), const char*);
    try {
        clMenu missing(QString("NoSuch"));
    } catch (const char* what) {
        EXPECT_STREQ(what, "clMenu::Initialize");
    }
    clMenu view(2, 1);
    EXPECT_EQ(view.GetItemTitle(1), "Status Bar");
}

TEST_F(MenuTest, WithoutAMainMenuNothingIsFoundAndAnEmptyWrapperIgnoresEveryCall)
{
    clMenu::SetMainMenuFrom(static_cast<QWidget*>(nullptr));
    QWidget bare;
    clMenu::SetMainMenuFrom(&bare); // no menu bar: the main menu stays
    EXPECT_EQ(clMenu::GetMainMenu(), main.menuBar());

    clMenu empty;
    empty.EnableItem("New", false);
    empty.CheckItemAt(0, true);
    empty.AddItem("New", "New:");
    empty.InsertSeparator(0);
    empty.RemoveLastItem();
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.FindItem("New"), nullptr);
    EXPECT_EQ(empty.IndexOfItemWithTitle("New"), -1);
    char buffer[8] = "keep";
    EXPECT_FALSE(empty.GetItemTitle(0, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "keep");
}

TEST_F(MenuTest, TitleOperationsActOnTheFirstItemWithTheTitle)
{
    clMenu game("Game");
    QAction* first = game.GetItemAt(1);
    QAction* second = game.GetItemAt(3);
    EXPECT_EQ(game.FindItem("Large Icons"), first);
    EXPECT_EQ(game.IndexOfItemWithTitle("Large Icons"), 1);
    game.CheckItem("Large Icons", true);
    game.DisableItem("Large Icons");
    game.HideItem("Large Icons", true);
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isChecked());
    EXPECT_TRUE(second->isEnabled());
    EXPECT_TRUE(second->isVisible());
    // A hidden item keeps its position.
    EXPECT_EQ(game.IndexOfItem(second), 3);
    game.ShowItem("Large Icons");
    EXPECT_TRUE(first->isVisible());
    game.RemoveItem("Large Icons");
    EXPECT_EQ(game.FindItem("Large Icons"), second);
    EXPECT_EQ(game.GetCount(), 4);

    EXPECT_EQ(game.IndexOfItemWithTitle("missing"), -1);
    EXPECT_EQ(game.IndexOfItem(nullptr), -1);
    QAction stranger("New");
    EXPECT_EQ(game.IndexOfItem(&stranger), -1);
}

TEST_F(MenuTest, PositionsOutsideTheMenuChangeNothing)
{
    clMenu game("Game");
    const int count = game.GetCount();
    game.CheckItemAt(count, true);
    game.CheckItemAt(-1, true);
    game.EnableItemAt(count, false);
    game.HideItemAt(count, true);
    game.RemoveItemAt(count);
    game.RemoveItemAt(-1);
    for (int i = 0; i < count; ++i) {
        EXPECT_FALSE(game.GetItemAt(i)->isChecked()) << i;
        EXPECT_TRUE(game.GetItemAt(i)->isEnabled()) << i;
    }
    EXPECT_EQ(game.GetCount(), count);
    EXPECT_EQ(game.GetItemAt(count), nullptr);

    game.CheckItemAt(count - 1, true);
    EXPECT_TRUE(game.IsItemChecked("Close"));
    game.DisableItemAt(0);
    game.HideItemAt(2);
    EXPECT_FALSE(game.IsItemEnabledAt(0));
    EXPECT_TRUE(game.IsItemHiddenAt(2));
}

TEST_F(MenuTest, TitlesAreCopiedWholeCharactersAtATime)
{
    clMenu game("Game");
    game.AddItem("Twenty characters ok", "A:");
    game.AddItem("Caf\xc3\xa9 au lait", "B:");
    const int last = game.GetCount() - 1;
    struct Case {
        int index;
        int size;
        bool result;
        const char* text;
    };
    const Case cases[] = {
        {last - 1, 8, true, "Twenty "}, {last - 1, 64, true, "Twenty characters ok"},
        {last, 5, true, "Caf"}, // the two bytes of the accent do not fit: the character goes
        {last, 6, true, "Caf\xc3\xa9"}, {last, 0, false, "keep"},
        {last + 1, 8, false, "keep"},
    };
    for (const Case& c : cases) {
        char buffer[64] = "keep";
        EXPECT_EQ(game.GetItemTitle(c.index, buffer, c.size), c.result) << c.index << c.size;
        EXPECT_STREQ(buffer, c.text) << c.index << c.size;
    }
    EXPECT_FALSE(game.GetItemTitle(0, nullptr, 8));
    clMenu bar(0);
    EXPECT_EQ(clMenu(1).GetItemTitle(0), "New");
    EXPECT_TRUE(bar.GetItemTitle(9).isNull());
}

TEST_F(MenuTest, ItemsAreAddedInsertedAndRemoved)
{
    clMenu view("Preferences", "View");
    view.AddItem("Cards", "Cards:");
    view.AddItem("No action", nullptr);
    view.AddItem(static_cast<const char*>(nullptr), "X:");
    view.AddSeparator();
    view.InsertItem(0, "First", "First:");
    view.InsertItem(-1, "Negative", "N:");
    view.InsertItem(view.GetCount() + 1, "Beyond", "B:");
    view.InsertItem(1, "No action", nullptr);
    view.InsertItem(view.GetCount(), "Last", "Last:");
    view.InsertSeparator(1);
    view.InsertSeparator(-1);
    view.InsertMixedItem(2, "Mixed", "Mixed:");

    std::vector<std::string> titles;
    for (int i = 0; i < view.GetCount(); ++i)
        titles.push_back(view.GetItemAt(i)->isSeparator() ? "-"
                                                          : view.GetItemTitle(i).toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"First", "-", "Mixed", "Toolbar", "Status Bar",
                                                "Cards", "-", "Last"}));
    EXPECT_EQ(clMenu::GetItemState(view.FindItem("Mixed")), -1);
    EXPECT_FALSE(view.IsItemChecked("Mixed"));
    EXPECT_EQ(clMenu::GetItemState(view.FindItem("Cards")), 0);

    view.FindItem("Cards")->trigger();
    EXPECT_EQ(recorder.actions, std::vector<std::string>{"Cards:"});

    view.RemoveLastItem();
    view.RemoveItemAt(1);
    EXPECT_EQ(view.GetCount(), 6);
    EXPECT_EQ(view.FindItem("Last"), nullptr);
    view.RemoveAll();
    EXPECT_EQ(view.GetCount(), 0);
    view.RemoveLastItem(); // empty: nothing
    EXPECT_EQ(view.GetCount(), 0);
    // The bar still holds the submenu, now empty.
    EXPECT_TRUE(clMenu(2, 1).GetMenu() == view.GetMenu());
}

// The program finds its items by the commands they send, wherever the menus put them.
TEST_F(MenuTest, ItemsAreFoundByTheirSelectorsInAMenuItsSubmenusOrTheMainMenu)
{
    clMenu preferences("Preferences");
    clMenu view("Preferences", "View");
    view.AddItem("Cards", "Cards:");
    preferences.AddItem("Cards too", "Cards:");
    QAction* own = preferences.FindItem("Cards too");
    QAction* nested = view.FindItem("Cards");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(nested, nullptr);
    // A menu's own item comes before one of its submenus'.
    EXPECT_EQ(preferences.FindItemWithSelector("Cards:"), own);
    EXPECT_EQ(view.FindItemWithSelector("Cards:"), nested);
    EXPECT_EQ(clMenu::FindMainMenuItem("Cards:"), own);
    for (const char* missing : {"Sounds", "Cards", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(preferences.FindItemWithSelector(missing), nullptr) << missing;
        EXPECT_EQ(clMenu::FindMainMenuItem(missing), nullptr) << missing;
    }
    EXPECT_EQ(clMenu().FindItemWithSelector("Cards:"), nullptr);

    clMenu::SetItemChecked(nested, true);
    EXPECT_EQ(clMenu::GetItemState(nested), 1);
    nested->trigger();
    EXPECT_TRUE(nested->isChecked()) << "the program's mark stays";
    clMenu::SetItemChecked(nullptr, true);

    clMenu::RemoveFromItsMenus(own);
    EXPECT_EQ(preferences.FindItem("Cards too"), nullptr);
    EXPECT_EQ(clMenu::FindMainMenuItem("Cards:"), nested);
    clMenu::RemoveFromItsMenus(nullptr);

    // A menu put inside itself: the search still ends.
    QMenu* loop = view.GetMenu();
    loop->addAction(loop->menuAction());
    EXPECT_EQ(clMenu::FindMainMenuItem("Nowhere:"), nullptr);
    loop->removeAction(loop->menuAction());
}

TEST_F(MenuTest, AChosenItemKeepsTheCheckMarkTheProgramGaveIt)
{
    clMenu game("Game");
    game.AddItem("Pause", "Pause:");
    QAction* pause = game.FindItem("Pause");
    for (const bool state : {false, true}) {
        recorder.actions.clear();
        game.CheckItem("Pause", state);
        // The player chooses the item in the open menu.
        QMenu* menu = game.GetMenu();
        menu->popup(QPoint(0, 0));
        const QPointF at = menu->actionGeometry(pause).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, menu->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, menu->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &release);
        menu->hide();
        EXPECT_EQ(recorder.actions, std::vector<std::string>{"Pause:"}) << state;
        EXPECT_EQ(pause->isChecked(), state);
        EXPECT_EQ(clMenu::GetItemState(pause), state ? 1 : 0);
    }
    // A trigger from a shortcut acts the same.
    pause->trigger();
    EXPECT_TRUE(pause->isChecked());
}

TEST_F(MenuTest, TheMainMenuFollowsTheWindowInFront)
{
    QMainWindow play;
    AddMenu(play.menuBar(), "Larkspire", {"About Larkspire"});
    AddMenu(play.menuBar(), "Edit", {"Undo", "Redo"});
    clWindow playWindow(&play);
    QMainWindow barless;
    clWindow barlessWindow(&barless);

    SetMainMenuFrom(barlessWindow);
    EXPECT_EQ(clMenu::GetMainMenu(), main.menuBar());
    EXPECT_EQ(barless.menuWidget(), nullptr) << "no bar is made for a window without one";
    SetMainMenuFrom(playWindow);
    EXPECT_EQ(clMenu::GetMainMenu(), play.menuBar());
    clMenu edit;
    EXPECT_TRUE(edit.Initialize("Edit"));
    EXPECT_FALSE(clMenu().Initialize("Game"));
    clWindow mainWindow(&main);
    clMenu::SetMainMenuFrom(mainWindow);
    EXPECT_TRUE(clMenu().Initialize("Game"));
}

TEST_F(MenuTest, AContextMenuIsAModalRunTheResponderAnswers)
{
    platform::ModalResponder::Install();
    clMenu game("Game");
    QWidget view;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    int depth = -1;
    platform::ModalResponder::PushDialog(true, [&](void* object) {
        depth = platform::ModalDepth::Get();
        clMenu shown(static_cast<QMenu*>(object));
        shown.FindItem("Close")->trigger();
    });
    QObject::connect(game.FindItem("Close"), &QAction::triggered,
                     [this] { recorder.actions.emplace_back("Close:"); });
    clMenu::PopUpContextMenu(game.GetMenu(), &event, nullptr); // no view: nothing
    EXPECT_EQ(platform::ModalResponder::Runs().size(), 0u);
    clMenu::PopUpContextMenu(game.GetMenu(), &event, &view);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(recorder.actions, std::vector<std::string>{"Close:"});
    ASSERT_EQ(platform::ModalResponder::Runs().size(), 1u);
    EXPECT_EQ(platform::ModalResponder::Runs()[0].text, "ContextMenu");
    platform::ModalResponder::Uninstall();
}

} // namespace
