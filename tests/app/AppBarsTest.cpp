// The application's toolbars and touch bars: the items each bar carries and in which order, what
// an item shows and where pressing it leads, the enabled states that follow a running game and
// climb mode, and the player's arrangement and the bars' visibility kept across a restart.
#include <unistd.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QToolBar>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovBarItems.h"
#include "app/kovInterface.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "library/ui/clActionTarget.h"
#include "library/ui/clWindow.h"
#include "platform/Folders.h"
#include "platform/PreferenceStore.h"
#include "support/AppHarness.h"
#include "support/TestGame.h"

namespace {

using testsupport::TestGame;

// A page that counts the operations it is asked for.
class CountingPage : public kovGame {
public:
    // Keyed by the method's name as text. Reading a name that was never counted gives 0, so a
    // check on a press that went nowhere fails cleanly, but a misspelled key also reads as 0.
    std::map<std::string, int> calls;
    void NewGame() override { ++calls["NewGame"]; }
    void SelectGame() override { ++calls["SelectGame"]; }
    void NextGame() override { ++calls["NextGame"]; }
    void RestartGame() override { ++calls["RestartGame"]; }
    void RandomGame() override { ++calls["RandomGame"]; }
    void Undo() override { ++calls["Undo"]; }
    void Redo() override { ++calls["Redo"]; }
    void SetSnapshot() override { ++calls["SetSnapshot"]; }
    void BackToSnapshot() override { ++calls["BackToSnapshot"]; }
    void ShowHelp() override { ++calls["ShowHelp"]; }
    void AutoMove() override { ++calls["AutoMove"]; }
    void TogglePause() override { ++calls["TogglePause"]; }
    void ShowStatistics() override { ++calls["ShowStatistics"]; }
};

// Identifiers written by suffix; the system's items as they are.
QStringList Ids(std::initializer_list<const char*> items)
{
    // The expected lists get their prefix from the application's own helper, so they pin order and
    // membership; the prefix itself is pinned where a test spells an identifier out, as in
    // "org.larkspire.maintoolbar".
    QStringList list;
    kovAppendBarItems(list, items);
    return list;
}

// Whether the toolbar makes an item for the identifier.
bool Makes(clToolBar& bar, const QString& identifier)
{
    // The caller owns the item that comes back; the temporary pointer deletes it at the end of
    // this expression.
    return std::unique_ptr<QAction>(bar.ItemForIdentifier(identifier)) != nullptr;
}

// The first four are toolbar items and the last three belong to touch bars. The touch-bar lists
// expected below have no counterpart to the customise item.
const char* const kSpace = NSToolbarSpaceItemIdentifier;
const char* const kFlexible = NSToolbarFlexibleSpaceItemIdentifier;
const char* const kCustomize = NSToolbarCustomizeToolbarItemIdentifier;
const char* const kSeparator = NSToolbarSeparatorItemIdentifier;
const char* const kSmall = NSTouchBarItemIdentifierFixedSpaceSmall;
const char* const kLarge = NSTouchBarItemIdentifierFixedSpaceLarge;
const char* const kTouchFlexible = NSTouchBarItemIdentifierFlexibleSpace;

// Starts each test with both toolbars made on the harness's windows, the default arrangement and
// climb mode off. Touch bars are left out until a test calls MakeTouchBars. The bars, the options
// and the delegate are globals, so what a test changes in them has to be put back in TearDown.
class AppBars : public testsupport::AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        // Taken before the folder changes, because TearDown returns to it. A path too long for the
        // buffer makes getcwd return null and fails the set-up.
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        // The bars read their pictures from the resource folder, the program's working folder.
        ASSERT_EQ(chdir(platform::ResourceFolder().c_str()), 0);
        // The order here is climb mode, main toolbar, game toolbar; TearDown reads the values back
        // by index and must keep to it.
        saved = {gOptions.climbmode, gOptions.toolbar, gOptions.gametoolbar};
        gOptions.climbmode = false;
        gOptions.toolbar = true;
        gOptions.gametoolbar = true;
        // Must come before the toolbars are created: an arrangement stored by an earlier run would
        // take the place of the default items that the tests compare with.
        ForgetArrangements();
        previousDelegate = gAppDelegate;
        engine = std::make_unique<QuorvelSolitaireEngine>();
        gAppDelegate = engine.get();
        ASSERT_TRUE(gInterface.GetMainToolBar().Create());
        ASSERT_TRUE(gInterface.GetGameToolBar().Create());
    }
    void TearDown() override
    {
        // The touch bars belong to the global interface, so without this a later test would start
        // with touch bars supported and already made.
        clTouchBar::SetSupported(false);
        gInterface.GetMainTouchBar().Release();
        gInterface.GetGameTouchBar().Release();
        // The global leaves the engine before the engine is destroyed, so it never points at a
        // dead object.
        gAppDelegate = previousDelegate;
        engine.reset();
        ForgetArrangements();
        gOptions.climbmode = saved[0];
        gOptions.toolbar = saved[1];
        gOptions.gametoolbar = saved[2];
        // Saving the frames took those of the bare test windows; a later start must not open
        // its windows at that size.
        gOptions.SetMainWindowFrame(clRect{});
        gOptions.SetGameWindowFrame(clRect{});
        ASSERT_EQ(chdir(here), 0);
        AppHarness::TearDown();
    }

    static void ForgetArrangements()
    {
        platform::PreferenceStore& store = platform::PreferenceStore::Application();
        // The key is a fixed text followed by the bar's full identifier, for example "Toolbar
        // Configuration org.larkspire.maintoolbar". A key spelled differently would leave the
        // stored arrangement in place.
        for (const char* bar : {".maintoolbar", ".gametoolbar"})
            store.SetValue(("Toolbar Configuration " + kovBarIdentifier(bar)).toStdString(),
                           nullptr);
        store.Synchronize();
    }

    // Touch bars in memory, made with their default items as a window showing them would.
    void MakeTouchBars()
    {
        // Support has to be on before Create; with it off, Create still returns true but there is
        // no bar, and the items asked for later would not be found.
        clTouchBar::SetSupported(true);
        ASSERT_TRUE(gInterface.GetMainTouchBar().Create());
        ASSERT_TRUE(gInterface.GetGameTouchBar().Create());
        gInterface.GetMainTouchBar().MakeItems();
        gInterface.GetGameTouchBar().MakeItems();
    }

    // Clicks the button that shows the item on its toolbar.
    static void Click(clToolBar& bar, const char* suffix)
    {
        QAction* item = bar.FindItem(kovBarIdentifier(suffix));
        // A failed assertion leaves this helper but not the calling test, which goes on and then
        // fails at its own check. The item must be on the bar at the moment, not merely allowed
        // there.
        ASSERT_NE(item, nullptr) << suffix;
        QWidget* button = bar.GetToolBar()->widgetForAction(item);
        ASSERT_NE(button, nullptr) << suffix;
        // The press and the release share the button's centre, since a button counts as clicked
        // when the mouse is released inside it. The position comes from the laid-out size, so the
        // window should have been shown first.
        const QPointF at(button->width() / 2.0, button->height() / 2.0);
        const QPointF global = button->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        // The held buttons are none here, as Qt reports a release with the released button already
        // left out. Both events are delivered before sendEvent returns, so the caller can check
        // the result at once.
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(button, &release);
    }

    std::unique_ptr<QuorvelSolitaireEngine> engine;
    clActionTarget* previousDelegate = nullptr;
    std::array<bool, 3> saved = {};
    char here[1024] = {};
};

TEST_F(AppBars, EachBarListsItsItemsInOrder)
{
    kovMainToolBar& mainBar = gInterface.GetMainToolBar();
    kovGameToolBar& gameBar = gInterface.GetGameToolBar();
    // The two flexible spaces around the customise item set it apart from the items on the left
    // and from Quit on the right. List equality counts order and repeats, so a missing second
    // space would fail.
    const QStringList mainDefault =
        Ids({".random", ".options", ".website", ".highscores", ".climbmode", ".helpcenter",
             kFlexible, kCustomize, kFlexible, ".quit"});
    const QStringList gameDefault =
        Ids({".undo", ".redo", kSpace, ".snapshot", ".undosnap", ".automove", kSpace, ".new",
             ".next", ".restart", ".select", kSpace, ".statistics", ".website", ".rules", kFlexible,
             kCustomize, kFlexible, ".close"});
    // These are the game items in the order of the allowed list, which differs from the default
    // order. Pause is among them but not in the default set, so a player has to add it to the
    // toolbar. The same list serves the touch bar below, with other space items after it.
    const QStringList gameItems =
        Ids({".close", ".undo", ".redo", ".snapshot", ".undosnap", ".automove", ".new", ".next",
             ".restart", ".select", ".statistics", ".rules", ".pause", ".website"});
    QStringList gameAllowed = gameItems;
    gameAllowed << Ids({kSpace, kFlexible, kCustomize, kSeparator});

    // The toolbars show their default set on the window they belong to.
    EXPECT_EQ(mainBar.GetToolBar()->GetItemIdentifiers(), mainDefault);
    EXPECT_EQ(mainBar.GetToolBar()->AllowedItemIdentifiers(),
              Ids({".quit", ".random", ".options", ".highscores", ".climbmode", ".helpcenter",
                   ".website", kSpace, kFlexible, kCustomize, kSeparator}));
    // No item can stay selected, so climb mode tells its state by its picture instead.
    EXPECT_TRUE(mainBar.GetToolBar()->SelectableItemIdentifiers().isEmpty());
    EXPECT_EQ(mainBar.GetWindow(), static_cast<QWidget*>(mainWindow.get()));
    EXPECT_EQ(gameBar.GetToolBar()->GetItemIdentifiers(), gameDefault);
    EXPECT_EQ(gameBar.GetToolBar()->AllowedItemIdentifiers(), gameAllowed);
    EXPECT_EQ(gameBar.GetWindow(), static_cast<QWidget*>(playWindowWidget.get()));
    EXPECT_EQ(mainBar.GetToolBar()->GetIdentifier(), "org.larkspire.maintoolbar");
    EXPECT_EQ(gameBar.GetToolBar()->GetIdentifier(), "org.larkspire.gametoolbar");

    // Touch bars where there are some: the space items take their places.
    MakeTouchBars();
    const clTouchBarModel* mainTouch = gInterface.GetMainTouchBar().Get();
    const clTouchBarModel* gameTouch = gInterface.GetGameTouchBar().Get();
    ASSERT_NE(mainTouch, nullptr);
    ASSERT_NE(gameTouch, nullptr);
    EXPECT_EQ(mainTouch->customizationIdentifier, "org.larkspire.maintouchbar");
    EXPECT_EQ(mainTouch->defaultItems, Ids({".random", ".options", ".website", ".highscores",
                                            ".climbmode", ".helpcenter", kTouchFlexible, ".quit"}));
    EXPECT_EQ(mainTouch->allowedItems,
              Ids({".quit", ".random", ".options", ".highscores", ".climbmode", ".helpcenter",
                   ".website", kSmall, kLarge, kTouchFlexible}));
    EXPECT_TRUE(mainTouch->requiredItems.isEmpty());
    // The main touch bar puts nothing in the place of the escape key, unlike the game's bar, which
    // puts Pause there.
    EXPECT_TRUE(mainTouch->escapeItem.isNull());
    EXPECT_TRUE(mainTouch->principalItem.isNull());
    EXPECT_EQ(mainTouch->delegate.data(), static_cast<QObject*>(mainWindow.get()));
    EXPECT_EQ(gameTouch->customizationIdentifier, "org.larkspire.gametouchbar");
    EXPECT_EQ(gameTouch->defaultItems,
              Ids({".undo", ".redo", kSmall, ".snapshot", ".undosnap", ".automove", kSmall, ".new",
                   ".next", ".restart", ".select", kSmall, ".statistics", ".website", ".rules",
                   kTouchFlexible, ".close"}));
    QStringList gameTouchAllowed = gameItems;
    gameTouchAllowed << Ids({kSmall, kLarge, kTouchFlexible});
    EXPECT_EQ(gameTouch->allowedItems, gameTouchAllowed);
    // Pause is missing from the touch bar's default items and reaches the player here, in the
    // escape key's place.
    EXPECT_EQ(gameTouch->escapeItem, "org.larkspire.pause");
    EXPECT_EQ(gameTouch->delegate.data(), static_cast<QObject*>(playWindowWidget.get()));

    // Without touch bars the lists carry no space items, and nothing is made.
    clTouchBar::SetSupported(false);
    QStringList noSpaces;
    gInterface.GetGameTouchBar().GetDefaultItems(noSpaces);
    EXPECT_EQ(noSpaces,
              Ids({".undo", ".redo", ".snapshot", ".undosnap", ".automove", ".new", ".next",
                   ".restart", ".select", ".statistics", ".website", ".rules", ".close"}));
    noSpaces.clear();
    gInterface.GetMainTouchBar().GetAllowedItems(noSpaces);
    // Seven is the ten allowed items of the main touch bar less its three spaces. The list was
    // emptied first, so that the game bar's items are not counted.
    EXPECT_EQ(noSpaces.size(), 7);
    // Having no touch bars counts as success, so a caller must not take true to mean that there is
    // a bar. The one made earlier in this test is gone as well.
    EXPECT_TRUE(gInterface.GetGameTouchBar().Create());
    EXPECT_EQ(gInterface.GetGameTouchBar().Get(), nullptr);
}

TEST_F(AppBars, ItemsShowTheirPicturesLabelsAndToolTips)
{
    // The label stands under the item on the bar, and the palette label names it while
    // customising. They differ for UndoSnap, Restart, Select and Rules, where the palette has the
    // longer text. The web site item has two rows because both sets of bars make it.
    const struct {
        const char* suffix;
        bool mainBars; // made by the main bars, else by the game bars
        const char* image;
        const char* label;
        const char* paletteLabel;
        const char* toolTip;
    } cases[] = {
        {".quit", true, "quit.icns", "Quit", "Quit", "Quits Larkspire"},
        {".random", true, "random.icns", "Random", "Random", "Starts a random game"},
        {".options", true, "options.icns", "Preferences", "Preferences",
         "Opens the preferences dialog"},
        {".highscores", true, "scores.icns", "High Scores", "High Scores",
         "Opens the high scores dialog"},
        {".climbmode", true, "noclimb.icns", "Climb Mode", "Climb Mode",
         "Turns Climb Mode off and on"},
        {".helpcenter", true, "help.icns", "Help", "Help", "Shows the Help Center"},
        {".website", true, "website.icns", "Web Site", "Web Site",
         "Launches the Larkspire web site"},
        {".website", false, "website.icns", "Web Site", "Web Site",
         "Launches the Larkspire web site"},
        {".close", false, "close.icns", "Close", "Close",
         "Closes the game and returns to the game list"},
        {".undo", false, "undo.icns", "Undo", "Undo", "Undoes a game action"},
        {".redo", false, "redo.icns", "Redo", "Redo", "Redoes a game action"},
        {".snapshot", false, "snapshot.icns", "Snapshot", "Snapshot",
         "Takes a snapshot of the current game position"},
        {".undosnap", false, "undosnap.icns", "UndoSnap", "Undo to Snapshot",
         "Reverts to the snapshot game position"},
        {".automove", false, "automove.icns", "AutoMove", "AutoMove",
         "Perform all available foundation moves"},
        {".new", false, "new.icns", "New Game", "New Game",
         "Starts a new game deal chosen at random"},
        {".next", false, "next.icns", "Next Game", "Next Game",
         "Start the next sequential game deal"},
        {".restart", false, "restart.icns", "Restart", "Restart Game",
         "Restarts the current game deal"},
        {".select", false, "select.icns", "Select", "Select Game",
         "Opens a dialog for selecting a game deal"},
        {".statistics", false, "stats.icns", "Statistics", "Statistics",
         "Opens the game statistics dialog"},
        {".rules", false, "rules.icns", "Rules", "How to Play",
         "Shows the rules to the current game"},
        {".pause", false, "pause.icns", "Pause", "Pause", "Pauses or resumes the current game"},
    };
    MakeTouchBars();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        const QString id = kovBarIdentifier(c.suffix);
        // One arm is cast to the base class because the main and game bars are different types,
        // and a conditional needs a common type to yield a reference.
        clToolBar& toolbar = c.mainBars ? static_cast<clToolBar&>(gInterface.GetMainToolBar())
                                        : gInterface.GetGameToolBar();
        clTouchBar& touchBar = c.mainBars ? static_cast<clTouchBar&>(gInterface.GetMainTouchBar())
                                          : gInterface.GetGameTouchBar();
        // Made apart from the bar's own items, so this also works for Pause, which the default
        // toolbar does not show. The test owns the item and deletes it at the end of the round.
        std::unique_ptr<QAction> item(toolbar.ItemForIdentifier(id));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(clToolBar::GetItemIdentifier(item.get()), id);
        EXPECT_EQ(item->text(), c.label);
        EXPECT_EQ(clToolBar::GetItemPaletteLabel(item.get()), c.paletteLabel);
        EXPECT_EQ(item->toolTip(), c.toolTip);
        EXPECT_EQ(item->property("imageFile").toString(), c.image);
        // An icon stays null when its file cannot be read, so this check depends on the working
        // folder that SetUp chose.
        EXPECT_FALSE(item->icon().isNull()) << "the generated picture was read";

        clTouchBarItem* button = touchBar.MakeItem(id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->customizationLabel, c.label);
        // The toolbar item keeps the bare file name, while the touch-bar button keeps the path
        // made from it: "noclimb.icns" becomes "icons/noclimb.png".
        EXPECT_EQ(button->imagePath, kovBarImagePath(c.image));
        // The other set's bars do not make it (".website" belongs to both).
        clToolBar& other = c.mainBars ? static_cast<clToolBar&>(gInterface.GetGameToolBar())
                                      : gInterface.GetMainToolBar();
        if (std::string(c.suffix) != ".website") {
            EXPECT_FALSE(Makes(other, id));
        }
    }
    // Unknown identifiers: no item from any bar.
    for (const QString& id : {kovBarIdentifier(".nothing"), QStringLiteral(".undo"),
                              QStringLiteral("org.larkspire"), kovBarIdentifier(".undo.")}) {
        // The four are an unknown suffix, a known suffix without its prefix, the prefix alone and
        // a known identifier with a dot added. A bar that compared just the start or the end of
        // the text would make an item for some of them.
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(Makes(gInterface.GetMainToolBar(), id));
        EXPECT_FALSE(Makes(gInterface.GetGameToolBar(), id));
        EXPECT_EQ(gInterface.GetMainTouchBar().MakeItem(id), nullptr);
        EXPECT_EQ(gInterface.GetGameTouchBar().MakeItem(id), nullptr);
    }
}

TEST_F(AppBars, PressingAnItemSendsItsActionToTheCurrentPage)
{
    auto* page = new CountingPage();
    // The presses below reach whatever page this global points at, so no deal has to be started.
    // The page's overrides do nothing but count.
    gCurrentGame = page;
    mainWindow->show();
    playWindowWidget->show();
    // Showing the windows and handling the waiting events gives the toolbar buttons their real
    // sizes, from which Click works out where to press.
    QApplication::processEvents();
    const struct {
        const char* suffix;
        const char* operation;
    } cases[] = {
        {".undo", "Undo"},
        {".redo", "Redo"},
        {".snapshot", "SetSnapshot"},
        {".undosnap", "BackToSnapshot"},
        {".automove", "AutoMove"},
        {".new", "NewGame"},
        {".next", "NextGame"},
        {".restart", "RestartGame"},
        {".select", "SelectGame"},
        {".statistics", "ShowStatistics"},
        {".rules", "ShowHelp"},
    };
    for (const auto& c : cases) {
        Click(gInterface.GetGameToolBar(), c.suffix);
        // A count of 1 shows that the press arrived and arrived once. An item wired to another
        // operation leaves its own count at 0, so the wrong target is found although the other
        // counters are not looked at. Close is not in the table, since it hides the window that
        // the other clicks need.
        EXPECT_EQ(page->calls[c.operation], 1) << c.suffix;
    }
    Click(gInterface.GetMainToolBar(), ".random");
    // The main window's toolbar reaches the same page, although the page belongs to the play
    // window.
    EXPECT_EQ(page->calls["RandomGame"], 1);

    // A disabled item sends nothing.
    gInterface.GetGameToolBar().EnableUndo(false);
    Click(gInterface.GetGameToolBar(), ".undo");
    // Still the 1 from the loop above; a press that got through would make it 2.
    EXPECT_EQ(page->calls["Undo"], 1);

    // Climb mode from the main toolbar: the option, the picture of both main bars.
    MakeTouchBars();
    // The touch bars were made just before this click, so the main one has a climb mode item whose
    // picture can change along with the toolbar's.
    Click(gInterface.GetMainToolBar(), ".climbmode");
    EXPECT_TRUE(gOptions.climbmode);
    EXPECT_EQ(gInterface.GetMainToolBar()
                  .FindItem(kovBarIdentifier(".climbmode"))
                  ->property("imageFile")
                  .toString(),
              "climb.icns");
    EXPECT_EQ(gInterface.GetMainTouchBar().GetItem(kovBarIdentifier(".climbmode"))->imagePath,
              "icons/climb.png");
    // The second change goes through the interface directly and not through a button. It turns the
    // option off again, and the picture follows this way too.
    gInterface.ToggleClimbMode();
    EXPECT_EQ(gInterface.GetMainTouchBar().GetItem(kovBarIdentifier(".climbmode"))->imagePath,
              "icons/noclimb.png");

    // A touch-bar button reaches the page the same way; a disabled one does not.
    gInterface.GetGameTouchBar().GetItem(kovBarIdentifier(".automove"))->Press();
    // The toolbar click in the loop gave the first count and this press the second.
    EXPECT_EQ(page->calls["AutoMove"], 2);
    gInterface.GetGameTouchBar().EnableRedo(false);
    gInterface.GetGameTouchBar().GetItem(kovBarIdentifier(".redo"))->Press();
    // Redo was pressed once from the toolbar, and the disabled touch-bar button adds nothing to
    // that.
    EXPECT_EQ(page->calls["Redo"], 1);

    // Close from the play window's toolbar closes the play window, whichever is active.
    QApplication::setActiveWindow(mainWindow.get());
    // The main window was made active first, so a close sent to the active window would hide the
    // wrong one; the two checks below tell these cases apart.
    Click(gInterface.GetGameToolBar(), ".close");
    EXPECT_FALSE(playWindowWidget->isVisible());
    EXPECT_TRUE(mainWindow->isVisible());
}

TEST_F(AppBars, GameItemsFollowTheRunningGame)
{
    MakeTouchBars();
    kovGameToolBar& bar = gInterface.GetGameToolBar();
    kovGameTouchBar& touch = gInterface.GetGameTouchBar();
    // The lookup gives null for an item that the bar does not hold, so this is meant for the
    // default items alone.
    auto touchEnabled = [&touch](const char* suffix) {
        return touch.GetItem(kovBarIdentifier(suffix))->enabled;
    };
    // The touch bars already exist here, so the new game has items on both kinds of bar to set.
    // With no move made there is nothing to undo or redo and no snapshot to return to, while a new
    // deal is on offer.
    TestGame* game = StartGame<TestGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(bar.IsItemEnabled(".undo"));
    EXPECT_FALSE(bar.IsItemEnabled(".redo"));
    EXPECT_FALSE(bar.IsItemEnabled(".undosnap"));
    EXPECT_FALSE(touchEnabled(".undo"));
    EXPECT_TRUE(bar.IsItemEnabled(".new"));
    // One move makes one step of history: undo becomes possible and the flag goes to 1. Taking it
    // back empties the undo side and fills the redo side, so the flags end as undo 0 and redo 1.
    game->Play(TestGame::kStock, 0, TestGame::kTableau, 1);
    EXPECT_TRUE(bar.IsItemEnabled(".undo"));
    EXPECT_TRUE(touchEnabled(".undo"));
    EXPECT_EQ(touch.undoFlag, 1);
    game->Undo();
    EXPECT_FALSE(bar.IsItemEnabled(".undo"));
    EXPECT_TRUE(bar.IsItemEnabled(".redo"));
    EXPECT_TRUE(touchEnabled(".redo"));
    EXPECT_EQ(bar.undoFlag, 0);
    EXPECT_EQ(bar.redoFlag, 1);
    game->SetSnapshot();
    EXPECT_TRUE(bar.IsItemEnabled(".undosnap"));
    EXPECT_TRUE(touchEnabled(".undosnap"));
    CloseCurrent();

    // In climb mode a game offers no new deal and no choice of deal.
    gOptions.climbmode = true;
    // The option is set while no game is open, and the new game takes it up as it starts. The next
    // deal stays on offer.
    ASSERT_NE(StartGame<TestGame>(), nullptr);
    EXPECT_FALSE(bar.IsItemEnabled(".new"));
    EXPECT_FALSE(bar.IsItemEnabled(".select"));
    EXPECT_FALSE(touchEnabled(".new"));
    EXPECT_TRUE(bar.IsItemEnabled(".next"));
    CloseCurrent();
}

TEST_F(AppBars, ItemsAddedByThePlayerTakeTheKeptState)
{
    kovGameToolBar& bar = gInterface.GetGameToolBar();
    KOVToolBar* toolbar = bar.GetToolBar();
    auto remove = [toolbar](const char* suffix) {
        // The index of an item that is not on the bar is -1, so the item has to be there before it
        // is removed.
        toolbar->RemoveItemAt(toolbar->GetItemIdentifiers().indexOf(kovBarIdentifier(suffix)));
    };
    auto add = [toolbar](const char* suffix) {
        toolbar->InsertItemWithIdentifier(kovBarIdentifier(suffix), 0);
    };
    // Not on the bar: the state is not kept, and the item comes back as it was.
    remove(".undo");
    ASSERT_FALSE(bar.HasItem(".undo"));
    bar.EnableUndo(false);
    // The toolbar ignores the state of an item it does not show: the flag stays 1 and the item
    // added next is enabled. Code that disables an item must not count on this being remembered
    // while the player has removed it.
    EXPECT_EQ(bar.undoFlag, 1);
    add(".undo");
    EXPECT_TRUE(bar.IsItemEnabled(".undo"));
    // On the bar: kept, and shown again by the item made after customising.
    bar.EnableUndo(false);
    EXPECT_EQ(bar.undoFlag, 0);
    remove(".undo");
    add(".undo");
    EXPECT_FALSE(bar.IsItemEnabled(".undo"));
    bar.EnableAutoMove(false);
    // This makes the whole default set anew, so the states must come from the kept flags and not
    // from the old items. Undo and AutoMove were turned off and stay off; Redo was never touched
    // and stays on.
    toolbar->UseDefaultItems();
    EXPECT_FALSE(bar.IsItemEnabled(".automove"));
    EXPECT_FALSE(bar.IsItemEnabled(".undo"));
    EXPECT_TRUE(bar.IsItemEnabled(".redo"));

    // New and Select follow climb mode when made.
    gOptions.climbmode = true;
    // The item on the bar was made while climb mode was off, so it is removed and added again to
    // be made under the new option. Pause is not bound to climb mode and comes enabled.
    remove(".new");
    add(".new");
    add(".pause");
    EXPECT_FALSE(bar.IsItemEnabled(".new"));
    EXPECT_TRUE(bar.IsItemEnabled(".pause"));

    // The touch bar keeps the state whether or not it shows the item, or any bar at all.
    kovGameTouchBar& touch = gInterface.GetGameTouchBar();
    // No touch bar exists yet, and the flag is kept all the same, unlike on the toolbar. The items
    // made next read it.
    touch.EnableRedo(false);
    EXPECT_EQ(touch.redoFlag, 0);
    MakeTouchBars();
    EXPECT_FALSE(touch.GetItem(kovBarIdentifier(".redo"))->enabled);
    // Climb mode is still on from the toolbar part above, so the touch bar's New item is made
    // disabled too.
    EXPECT_FALSE(touch.GetItem(kovBarIdentifier(".new"))->enabled);
    EXPECT_EQ(touch.GetItem(kovBarIdentifier(".pause")), nullptr) << "not a default item";
    touch.EnableUndoSnap(false);
    EXPECT_EQ(touch.undoSnapFlag, 0);
    touch.Release();
    // Releasing the bar takes its items away, so this has just the flag to change.
    touch.EnableUndoSnap(true);
    EXPECT_EQ(touch.undoSnapFlag, 1);
}

TEST_F(AppBars, ArrangementAndVisibilityOutliveTheWindows)
{
    kovMainToolBar& mainBar = gInterface.GetMainToolBar();
    kovGameToolBar& gameBar = gInterface.GetGameToolBar();
    // One bar loses a default item and the other gains one that is not in its default set. Neither
    // then matches its default list, so a start that fell back on the defaults would fail for
    // both.
    mainBar.GetToolBar()->RemoveItemAt(
        mainBar.GetToolBar()->GetItemIdentifiers().indexOf(kovBarIdentifier(".website")));
    gameBar.GetToolBar()->InsertItemWithIdentifier(kovBarIdentifier(".pause"), 0);
    const QStringList mainItems = mainBar.GetToolBar()->GetItemIdentifiers();
    const QStringList gameItems = gameBar.GetToolBar()->GetItemIdentifiers();
    // The main toolbar stays visible, so the two options hold different values and a mix-up
    // between the bars would show.
    gameBar.Hide(); // the player hid the play window's toolbar

    // Quitting: the options take the visibility, the bars are hidden, the windows go.
    gInterface.SaveWindowFrames();
    // True although the toolbar is hidden by now: the visibility has to be stored before the bars
    // are hidden, or both options would end as false and no toolbar would come back.
    EXPECT_TRUE(gOptions.toolbar);
    EXPECT_FALSE(gOptions.gametoolbar);
    EXPECT_FALSE(mainBar.IsVisible());
    // The window wrappers let go first, because giving the pointers new windows below destroys the
    // old ones.
    gMainWindow.Release();
    gScreenWindow.Release();
    mainWindow = std::make_unique<QMainWindow>();
    playWindowWidget = std::make_unique<QMainWindow>();
    gMainWindow.Attach(mainWindow.get());
    gScreenWindow.Attach(playWindowWidget.get());

    // Starting again: the arrangement comes back, each bar as its option says.
    gInterface.RestoreWindowFrames();
    // The toolbar is asked for again after the restart, since the one fetched earlier belonged to
    // a window that is gone. The bar objects live in the interface, so the references to them stay
    // good.
    EXPECT_EQ(mainBar.GetToolBar()->GetItemIdentifiers(), mainItems);
    EXPECT_EQ(gameBar.GetToolBar()->GetItemIdentifiers(), gameItems);
    EXPECT_EQ(gameItems.first(), kovBarIdentifier(".pause"));
    EXPECT_TRUE(mainBar.IsVisible());
    EXPECT_FALSE(gameBar.IsVisible());
    EXPECT_EQ(mainBar.GetWindow(), static_cast<QWidget*>(mainWindow.get()));
    // The new windows were never shown, so plain visibility would be false for both toolbars. This
    // asks whether the toolbar would be seen if its window were.
    EXPECT_TRUE(mainBar.GetToolBar()->isVisibleTo(mainWindow.get()));
    EXPECT_FALSE(gameBar.GetToolBar()->isVisibleTo(playWindowWidget.get()));
}

TEST_F(AppBars, BarsHiddenByTheirOptionStayHidden)
{
    // With no saved arrangement, an option that is off still hides the bar.
    ForgetArrangements();
    gOptions.toolbar = false;
    gOptions.gametoolbar = true;
    // SetUp made both toolbars with their options on; creating them again has to follow the
    // options as they are now. The game toolbar is the control and must stay visible.
    ASSERT_TRUE(gInterface.GetMainToolBar().Create());
    ASSERT_TRUE(gInterface.GetGameToolBar().Create());
    EXPECT_FALSE(gInterface.GetMainToolBar().IsVisible());
    EXPECT_FALSE(gInterface.GetMainToolBar().GetToolBar()->isVisibleTo(mainWindow.get()));
    EXPECT_TRUE(gInterface.GetGameToolBar().IsVisible());

    // Storing a bar that was never made leaves its option as it was.
    kovMainToolBar neverMade;
    gOptions.toolbar = true;
    // A bar without a toolbar has no visibility to report. The option is set to true first, so
    // that storing "not visible" for it would show as a change to false.
    neverMade.Store();
    EXPECT_TRUE(gOptions.toolbar);
}

} // namespace
