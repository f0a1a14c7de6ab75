// The preferences dialog driven through its controls: each page's controls against the options
// and the preferences file after Apply, Cancel and OK, and the dialogs the pages open.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QDialogButtonBox>
#include <QColorDialog>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

#include "app/kovAddDialog.h"
#include "app/kovCommandTable.h"
#include "app/kovInterface.h"
#include "app/kovPreferencesDialog.h"
#include "app/kovPreferencesHost.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "library/clPreferences.h"
#include "library/ui/clWindow.h"
#include "platform/ModalResponder.h"
#include "platform/PreferenceStore.h"
#include "support/AppHarness.h"
#include "table/kovAudio.h"

namespace {

using platform::ModalResponder;

// Records what the dialog asks of the application; a player change switches the options the
// way the game list does it.
class RecordingHost : public kovApplicationPreferencesHost {
public:
    // The overrides log one string per call in place of the base behaviour; only SetTimeText goes
    // on to the base class, and only ChangePlayer does work of its own. A test can therefore check
    // that the dialog asked for a reload or redraw without one taking place.
    void UpdateStatusBar() override { calls.push_back("UpdateStatusBar"); }
    // Both logs and forwards to the base class, because the Interface page test reads the real
    // time field afterwards and expects it to have been emptied.
    void SetTimeText(const char* text) override
    {
        calls.push_back(std::string("SetTimeText:") + text);
        kovApplicationPreferencesHost::SetTimeText(text);
    }
    void ReloadCards() override { calls.push_back("ReloadCards"); }
    // Logs the mode and leaves the options alone, so the minsize and maxsize that the Graphics
    // test reads after a run were not written here.
    void SetCardSize(int32_t mode) override
    {
        calls.push_back("SetCardSize:" + std::to_string(mode));
    }
    void DrawBackground() override { calls.push_back("DrawBackground"); }
    void RefreshPage() override { calls.push_back("RefreshPage"); }
    // The order matters. The outgoing player is saved while his name is still the current one,
    // then the fields are cleared so that none of his values linger where the next player has none
    // stored, and only then is the new name set and loaded.
    void ChangePlayer(const char* name) override
    {
        calls.push_back(std::string("ChangePlayer:") + name);
        gOptions.SavePlayer();
        gOptions.ResetPlayerFields();
        gOptions.SetPlayerName(name);
        gOptions.LoadPlayer();
    }
    void HandleGameFilter() override { calls.push_back("HandleGameFilter"); }
    // The entry ends in "+" for a game made a favourite and "-" for one taken out, so row 0 being
    // added reads "SetListFavorite:0+".
    void SetListFavorite(uint32_t index, bool favorite) override
    {
        calls.push_back("SetListFavorite:" + std::to_string(index) + (favorite ? "+" : "-"));
    }
    void ReloadGroups() override { calls.push_back("ReloadGroups"); }
    void OpenWebPage(const char* name) override { calls.push_back(std::string("Web:") + name); }
    void PlaySound(const char* path, float) override
    {
        calls.push_back(std::string("Play:") + path);
    }
    // Answers true, as if the groups had been edited. The running-game favourites test needs this:
    // even after a successful edit the dialog must not ask for ReloadGroups there.
    bool EditGroups() override
    {
        calls.push_back("EditGroups");
        return true;
    }

    // Matches a whole entry, so a call logged with an argument has to be asked for with it, as in
    // "ChangePlayer:Ann". It says nothing of how often or in what order calls came.
    bool Called(const std::string& call) const
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // Grows over all the runs of one test unless the test clears it. A check that something was
    // not called must therefore come before the run that does call it, or after a clear.
    std::vector<std::string> calls;
};

// Gives null when the control is of another class than T, so the caller must name the real widget
// type or one of its bases. Many callers use the result directly, without a null check.
template <class T>
T* Find(kovPreferencesDialog& dialog, const char* name)
{
    return qobject_cast<T*>(dialog.Outlet(name));
}

// A click on a disabled button does nothing in Qt, and one that opens a modal dialog returns only
// when that dialog has ended. Answers for such dialogs must be pushed before this call. The
// assertion leaves only this helper; the test itself runs on.
void Click(kovPreferencesDialog& dialog, const char* name)
{
    auto* button = Find<QAbstractButton>(dialog, name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// QLineEdit emits textEdited for a user's typing but not for setText, so the signal is sent by
// hand. Without it, code that listens for edits would not notice the new text.
void Type(QLineEdit* field, const char* text)
{
    ASSERT_NE(field, nullptr);
    field->setText(QString::fromUtf8(text));
    Q_EMIT field->textEdited(field->text());
}

// Setting the index from code does not emit activated, which Qt keeps for a choice made by the
// user, so it is emitted here. It is sent even if the index was already the current one.
void Choose(QComboBox* popup, int index)
{
    ASSERT_NE(popup, nullptr);
    popup->setCurrentIndex(index);
    Q_EMIT popup->activated(index);
}

// The index is the one kept in gOptions.page: 0 General, 1 Interface, 2 Graphics, 3 Background, 4
// Audio, 5 Players, 6 Favorites. The tests pass these numbers literally, so moving a tab means
// changing them here too.
void ShowTab(kovPreferencesDialog& dialog, int index)
{
    Find<QTabWidget>(dialog, "pages")->setCurrentIndex(index);
}

bool ApplyEnabled(kovPreferencesDialog& dialog)
{
    return Find<QAbstractButton>(dialog, "apply")->isEnabled();
}

// Selects table rows as the player does, the selection model reporting the change.
void SelectRows(QTableView* view, std::initializer_list<int> rows)
{
    // The old selection is dropped first because each select below only adds to what is there: {0,
    // 2} ends with exactly those two rows. The Rows flag widens each index in column 0 to its full
    // row.
    ASSERT_NE(view, nullptr);
    view->clearSelection();
    for (int row : rows) {
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

std::string StoredString(const char* player, const char* game, const char* name)
{
    clPreferences key;
    const bool open = game != nullptr ? gOptions.OpenGameKey(key, player, game)
                                      : gOptions.OpenPlayerKey(key, player);
    if (!open)
        return "<none>";
    char buffer[1024] = "<none>";
    key.GetString(name, buffer, sizeof buffer);
    return buffer;
}

// Works like StoredString for numbers. The start value -999 is one that no test stores, so getting
// it back means that the key or the value is absent; the test of cancelled background changes
// relies on this for the colour.
int64_t StoredInt(const char* player, const char* game, const char* name)
{
    clPreferences key;
    const bool open = game != nullptr ? gOptions.OpenGameKey(key, player, game)
                                      : gOptions.OpenPlayerKey(key, player);
    int64_t value = -999;
    if (open)
        key.GetInt(name, &value);
    return value;
}

std::string StoredSound(const char* name)
{
    clPreferences key;
    char buffer[1024] = "<none>";
    if (gOptions.OpenSoundsKey(key))
        key.GetString(name, buffer, sizeof buffer);
    return buffer;
}

// A key that does not open and a game without a stored flag both count as not being a favourite.
bool StoredFavorite(const char* game)
{
    clPreferences key;
    bool flag = false;
    if (gOptions.OpenGameKey(key, game))
        key.GetBool("Favorite", &flag);
    return flag;
}

// The common ground of the dialog tests: a preferences file in the temporary folder, a player
// "Tester" with default options, a recording host and a catalogue that a test may replace. What
// SetUp changes outside the fixture, TearDown puts back, since gOptions, the catalogue and the
// host are shared by the whole process.
class Preferences : public testsupport::AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        // The players, favourites and sounds of each case stay in a preferences file of its
        // own: what the process held before is written out now and read back afterwards.
        platform::PreferenceStore::Application().Synchronize();
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // Copied at once, because the pointer from getenv may not survive the setenv below. An
        // unset variable and an empty one both become an empty string here, and TearDown unsets
        // the variable for either.
        savedConfig = config != nullptr ? config : "";
        setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
        // Must follow the change of the variable: the reload is what makes the store drop the
        // values it holds and read from the new folder.
        platform::PreferenceStore::Application().Reload();
        previousHost = SetPreferencesHost(&host);
        // The defaults are written to the store first, so that LoadPlayer finds a full set for
        // "Tester", the name under which the tests look up stored values. The reset between them
        // clears what an earlier test left in gOptions.
        gOptions.WritePlayerDefaults("Tester");
        gOptions.ResetPlayerFields();
        gOptions.LoadPlayer();
        // Makes the first run of a test open on the General page, which tests that never call
        // ShowTab count on.
        gOptions.page = 0;
        savedTable = gGameInfoTable;
        savedCount = gGameInfoCount;
    }

    // The store is reloaded only after the variable has its old value again; the other way round
    // it would read the test's file once more. The base class goes last, as it was set up first
    // and owns the temporary folder.
    void TearDown() override
    {
        gGameInfoTable = savedTable;
        gGameInfoCount = savedCount;
        SetPreferencesHost(previousHost);
        if (savedConfig.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        platform::PreferenceStore::Application().Reload();
        AppHarness::TearDown();
    }

    // A catalogue of the named games; those marked popular with a "*".
    void Catalogue(std::initializer_list<const char*> games)
    {
        // "*Klondike" gives a popular record named "Klondike", the name being read from one
        // character further on. Records keep the order of the list, so tests can address them by
        // index and set more fields afterwards.
        gGameInfoTable.clear();
        for (const char* game : games) {
            kovGameInfo record;
            record.popular = game[0] == '*';
            record.name.Set(game + (record.popular ? 1 : 0));
            gGameInfoTable.push_back(record);
        }
        // The count is a separate global and has to follow the table, or code that loops up to it
        // would miss records or read past the end.
        gGameInfoCount = static_cast<uint32_t>(gGameInfoTable.size());
    }

    // Runs the dialog over the main window; act drives it and the run ends with OK (accept) or
    // Cancel unless act ended it.
    void Run(bool accept, const std::function<void(kovPreferencesDialog&)>& act)
    {
        // The script is queued before Show, because Show is modal and comes back only when the run
        // is over. For the same reason the script may hold references to the caller's variables.
        ModalResponder::PushDialog(accept, [&act](void* object) {
            // The pointer arrives as void*, so it has to go back to clDialog* first and down to
            // the real class from there. A direct cast to the derived class would skip any address
            // adjustment between the two.
            act(*static_cast<kovPreferencesDialog*>(static_cast<clDialog*>(object)));
        });
        // A new dialog for each run, so no page is initialised yet and nothing but the options and
        // the stored values carries over from one run to the next.
        kovPreferencesDialog dialog;
        dialog.Show(gMainWindow);
    }

    // Registered by address in SetUp and taken out in TearDown, so it stays alive for as long as
    // the dialog can call it.
    RecordingHost host;
    kovPreferencesHost* previousHost = nullptr;
    std::string savedConfig;
    std::vector<kovGameInfo> savedTable;
    uint32_t savedCount = 0;
};

// --- the dialog and the General and Interface pages --------------------------------------------

TEST_F(Preferences, GeneralPageAppliesItsControlsAndCancelKeepsTheOptions)
{
    gOptions.autosave = true;
    gOptions.played = 5;
    Run(false, [](kovPreferencesDialog& dialog) {
        EXPECT_FALSE(ApplyEnabled(dialog));
        Click(dialog, "autosave");
        EXPECT_TRUE(ApplyEnabled(dialog));
        // The second click brings the box back to the stored option. Apply must go off again,
        // which shows that the dialog compares values and does not merely remember that something
        // was touched.
        Click(dialog, "autosave");
        EXPECT_FALSE(ApplyEnabled(dialog)) << "back to the option's value";
        Click(dialog, "prompt");
        Type(Find<QLineEdit>(dialog, "played"), "12");
    });
    EXPECT_FALSE(gOptions.prompt) << "Cancel discards what was not applied";
    EXPECT_EQ(gOptions.played, 5);

    // A negative or unreadable number stores 0; Apply then disables itself.
    const struct {
        const char* field;
        const char* typed;
        int64_t stored;
    } cases[] = {{"recent", "-3", 0}, {"recent", "7", 7},  {"recent", "x", 0},
                 {"recent", "1", 1},  {"recent", "0", 0},  {"played", "1", 1},
                 {"played", "-1", 0}, {"played", "30", 30}};
    for (const auto& c : cases) {
        // Each run ends with Cancel, so a value found in the options afterwards was written by the
        // Apply button and not on closing.
        Run(false, [&c](kovPreferencesDialog& dialog) {
            Type(Find<QLineEdit>(dialog, c.field), c.typed);
            Click(dialog, "apply");
            EXPECT_FALSE(ApplyEnabled(dialog));
        });
        EXPECT_EQ(std::string(c.field) == "recent" ? gOptions.recent : gOptions.played, c.stored)
            << c.field << " " << c.typed;
    }
    EXPECT_TRUE(host.Called("UpdateStatusBar"));

    Run(true, [](kovPreferencesDialog& dialog) { Click(dialog, "confirm"); });
    EXPECT_TRUE(gOptions.confirm) << "OK applies";
}

TEST_F(Preferences, ReopensOnThePageShownLastAndOnlyShownPagesApply)
{
    Run(true, [](kovPreferencesDialog& dialog) { ShowTab(dialog, 3); });
    EXPECT_EQ(gOptions.page, 3);
    EXPECT_FALSE(host.Called("DrawBackground")) << "an unchanged page applies nothing";
    // The dialog opens straight on page 3, and page 0 stays uninitialised because pages are filled
    // only when they are shown.
    Run(false, [](kovPreferencesDialog& dialog) {
        EXPECT_EQ(dialog.GetCurrentPage(), 3u);
        EXPECT_FALSE(dialog.IsPageInitialised(0));
    });
    gOptions.page = 42; // a damaged value opens the first page
    Run(false, [](kovPreferencesDialog& dialog) { EXPECT_EQ(dialog.GetCurrentPage(), 0u); });
}

// The one Apply button stands for a change pending on any page, whichever page is shown.
TEST_F(Preferences, ApplyFollowsTheChangePendingOnAnyPage)
{
    gOptions.autosave = true;
    gOptions.page = 0;
    Run(false, [](kovPreferencesDialog& dialog) {
        Click(dialog, "autosave");
        // Runs to Count rather than to a fixed number, so a page added later is checked as well.
        for (int page = 1; page < int(kovPreferencesTab::Count); ++page) {
            ShowTab(dialog, page);
            EXPECT_TRUE(ApplyEnabled(dialog)) << "page " << page << " while General has a change";
        }
        ShowTab(dialog, 0);
        Click(dialog, "autosave");
        EXPECT_FALSE(ApplyEnabled(dialog)) << "back to the option's value";
        for (int page = 1; page < int(kovPreferencesTab::Count); ++page) {
            ShowTab(dialog, page);
            EXPECT_FALSE(ApplyEnabled(dialog)) << "page " << page << " with nothing pending";
        }
        // A change made and taken back on another page leaves the first page's change standing.
        ShowTab(dialog, 0);
        Click(dialog, "autosave");
        ShowTab(dialog, 1);
        Click(dialog, "keyboard");
        Click(dialog, "keyboard");
        EXPECT_TRUE(ApplyEnabled(dialog));
        // Pressed while the Interface page is showing, although the pending change is on the
        // General page. The autosave check at the end proves that Apply reaches pages that are not
        // in view.
        Click(dialog, "apply");
        EXPECT_FALSE(ApplyEnabled(dialog));
        ShowTab(dialog, 0);
        EXPECT_FALSE(ApplyEnabled(dialog)) << "applied";
    });
    EXPECT_FALSE(gOptions.autosave);
}

TEST_F(Preferences, EachBoxOfTheGeneralAndInterfacePagesAloneReachesItsOwnOption)
{
    // Pairs each box with its option through a pointer to member, so one loop can set, click and
    // check all of them. A new box on these two pages needs only a new row.
    const struct {
        int page;
        const char* box;
        bool kovOptions::*option;
    } boxes[] = {
        {0, "autosave", &kovOptions::autosave},     {0, "prompt", &kovOptions::prompt},
        {0, "confirm", &kovOptions::confirm},       {1, "statusbar", &kovOptions::statusbar},
        {1, "timer", &kovOptions::showtimer},       {1, "datetime", &kovOptions::datetime},
        {1, "autoscroll", &kovOptions::autoscroll}, {1, "keyboard", &kovOptions::keyboard},
    };
    for (const auto& b : boxes) {
        for (const auto& other : boxes)
            gOptions.*other.option = false;
        Run(true, [&b](kovPreferencesDialog& dialog) {
            ShowTab(dialog, b.page);
            EXPECT_FALSE(ApplyEnabled(dialog)) << b.box;
            Click(dialog, b.box);
            EXPECT_TRUE(ApplyEnabled(dialog)) << b.box;
        });
        // Exactly one row has the address of b, so exactly one option may be true. After a click
        // on "timer" showtimer must be set and the other seven clear, which catches a box wired to
        // a second option or to the wrong one.
        for (const auto& other : boxes)
            EXPECT_EQ(gOptions.*other.option, &other == &b) << b.box << " sets " << other.box;
    }
}

TEST_F(Preferences, InterfacePageEmptiesTheTimeFieldAndReloadsOnlyForTheStatusBar)
{
    gOptions.showtimer = true;
    // The field is added and given a text first, so that the empty text at the end is the work of
    // the dialog and not the starting state.
    gInterface.AddTimeField();
    gInterface.SetTimeText("00:12.3");
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 1);
        Click(dialog, "keyboard");
        Click(dialog, "timer");
    });
    EXPECT_FALSE(gOptions.showtimer);
    EXPECT_TRUE(gOptions.keyboard);
    EXPECT_EQ(TimeText(), "");
    EXPECT_FALSE(host.Called("ReloadCards"));
    EXPECT_TRUE(host.Called("RefreshPage"));

    // A separate run, since the log is not cleared in between: the check that the keyboard and
    // timer boxes cause no reload had to be made before this one adds "ReloadCards".
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 1);
        Click(dialog, "statusbar");
    });
    EXPECT_TRUE(host.Called("ReloadCards"));
}

// --- Graphics ------------------------------------------------------------------------------------

class GraphicsPreferences : public Preferences {
protected:
    // Adds the program's card sets to the common set-up, so that the Graphics page has real names
    // to list.
    void SetUp() override
    {
        Preferences::SetUp();
        // The card sets are found in the resource folder, beside the test program's folder.
        previous = std::filesystem::current_path();
        // The link gives the program's full path whatever the working folder is. Two steps up and
        // into Resources, a program at /build/bin/tests would look in /build/Resources.
        const auto program = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::current_path(program.parent_path().parent_path() / "Resources");
        // Comes after the change of folder, because the scan looks for card sets from the working
        // folder.
        gOptions.ScanCardSets();
        gOptions.SetCardSetName("quorvel.cards");
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        Preferences::TearDown();
    }
    std::filesystem::path previous;
};

TEST_F(GraphicsPreferences, CardSizesAreStoredAsModesAndARangeIsKept)
{
    // The popup index is the stored mode: choosing entry 5 sets both minsize and maxsize to 5.
    // Different bounds are a range that no single entry can express, so they must come through a
    // run unchanged.
    const struct {
        int64_t min, max;
        int choose; // -1 leaves the popup as it is
        int64_t storedMin, storedMax;
        bool sized;
    } cases[] = {
        {2, 4, -1, 2, 4, false}, // a range shows "Custom" and stays
        {3, 3, 0, 0, 0, true},   // automatic
        {0, 0, 5, 5, 5, true},   // tiny
    };
    for (const auto& c : cases) {
        gOptions.minsize = c.min;
        gOptions.maxsize = c.max;
        host.calls.clear();
        Run(true, [&c](kovPreferencesDialog& dialog) {
            ShowTab(dialog, 2);
            auto* sizes = Find<QComboBox>(dialog, "cardsize");
            // Each size spelt as the Card Size menu spells it.
            for (const kovCommand& command : kovCommands()) {
                // A negative mode marks a menu entry that is not a size; it has no place in the
                // popup and would be an invalid index.
                if (command.menu == kovMenu::cardSize && command.mode >= 0) {
                    EXPECT_EQ(sizes->itemText(command.mode), command.title);
                }
            }
            if (c.min != c.max) {
                // A seventh entry, "Custom", joins the six sizes only while the bounds differ.
                EXPECT_EQ(sizes->count(), 7);
                EXPECT_EQ(sizes->currentText(), "Custom");
                // Gives OK something to apply and a reason to reload the cards, so the range is
                // shown to survive a real apply and not just an idle closing.
                Click(dialog, "shading"); // something else changes the display
            } else {
                EXPECT_EQ(sizes->count(), 6);
            }
            if (c.choose >= 0) {
                Choose(sizes, c.choose);
                EXPECT_TRUE(ApplyEnabled(dialog));
            }
        });
        EXPECT_EQ(gOptions.minsize, c.storedMin) << c.min << "-" << c.max;
        EXPECT_EQ(gOptions.maxsize, c.storedMax);
        EXPECT_TRUE(host.Called("ReloadCards"));
        // Only a chosen size may reach the host. The first case must not log "SetCardSize:2",
        // while going from 3 to automatic must log "SetCardSize:0".
        EXPECT_EQ(host.Called("SetCardSize:" + std::to_string(c.storedMin)), c.sized);
    }
}

TEST_F(GraphicsPreferences, AnAnimationSwitchAloneDoesNotReloadAndTheColourPanelEnablesApply)
{
    // Each animation box alone enables Apply and reaches its own option, without a reload.
    const struct {
        const char* box;
        bool kovOptions::*option;
    } boxes[] = {
        {"animate", &kovOptions::animation},
        {"animatedeals", &kovOptions::dealanimation},
        {"animateundo", &kovOptions::undoanimation},
    };
    for (const auto& b : boxes) {
        for (const auto& other : boxes)
            gOptions.*other.option = false;
        host.calls.clear();
        Run(true, [&b](kovPreferencesDialog& dialog) {
            ShowTab(dialog, 2);
            EXPECT_FALSE(Find<QComboBox>(dialog, "cards")->currentText().isEmpty());
            EXPECT_FALSE(ApplyEnabled(dialog)) << b.box;
            Click(dialog, b.box);
            EXPECT_TRUE(ApplyEnabled(dialog)) << b.box;
        });
        for (const auto& other : boxes)
            EXPECT_EQ(gOptions.*other.option, &other == &b) << b.box << " sets " << other.box;
        EXPECT_FALSE(host.Called("ReloadCards")) << b.box;
    }

    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 2);
        // The target says which colour the panel is changing: 1 is the shade colour here, 0 the
        // background colour in the Background tests. It must be set before SetPanelColour, whose
        // parts 0x12, 0x34 and 0x56 are packed into 0x123456.
        dialog.colourTarget = 1;
        dialog.SetPanelColour(0x12, 0x34, 0x56);
        EXPECT_TRUE(ApplyEnabled(dialog));
    });
    EXPECT_EQ(gOptions.shadecolor, 0x123456);
    EXPECT_TRUE(host.Called("ReloadCards"));
}

// --- Background ----------------------------------------------------------------------------------

TEST_F(Preferences, TheColourChooserShowsItsButtonsReturnKeepsAColourAndCancelGivesItBack)
{
    gOptions.gameListActive = true;
    gOptions.background = 1;
    gOptions.color = 0x102030;
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 3);
        Click(dialog, "colorbutton");
        QWidget* root = Find<QWidget>(dialog, "pages")->window();
        // The panel is looked up by object name below the dialog's window, as it is not one of the
        // named outlets. The same object serves both openings in this test.
        auto* panel = root->findChild<QColorDialog*>(QStringLiteral("colourPanel"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        // Its OK and Cancel are there, whole, inside the panel.
        auto* buttons = panel->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_TRUE(buttons->isVisible());
        // The button row is mapped into the panel's coordinates and must lie inside as a whole; a
        // row cut off at the edge could still count as visible.
        EXPECT_TRUE(
            panel->rect().contains(QRect(buttons->mapTo(panel, QPoint(0, 0)), buttons->size())));
        // Return keeps the colour chosen.
        panel->setCurrentColor(QColor(0x00, 0x60, 0x00));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(panel, &enter);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(ApplyEnabled(dialog));
        // Opened again and cancelled after trying another colour: the kept one comes back.
        Click(dialog, "colorbutton");
        // Red is shown as a trial and then rejected. The run itself ends with OK, so the final
        // 0x006000 proves that the panel went back to the colour accepted with Return before the
        // dialog applied.
        panel->setCurrentColor(QColor(0xff, 0x00, 0x00));
        panel->reject();
    });
    EXPECT_EQ(gOptions.color, 0x006000);
}

TEST_F(Preferences, WithTheGameListASolidColourBecomesThePlayersBackgroundToo)
{
    gOptions.gameListActive = true;
    gOptions.defaultBackground = 3;
    // Differs from the default kind of 3 on purpose: with equal values the checked button could
    // not tell which of the two the page shows.
    gOptions.background = 2;
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 3);
        EXPECT_FALSE(Find<QCheckBox>(dialog, "defaultbackground")->isEnabled());
        EXPECT_TRUE(Find<QAbstractButton>(dialog, "stretched")->isChecked()) << "the player's kind";
        Click(dialog, "solid");
        dialog.colourTarget = 0;
        dialog.SetPanelColour(0, 0, 0x80);
        EXPECT_TRUE(ApplyEnabled(dialog));
    });
    EXPECT_EQ(gOptions.background, 1);
    EXPECT_EQ(gOptions.color, 0x80);
    EXPECT_EQ(gOptions.defaultBackground, 1);
    EXPECT_EQ(gOptions.defaultColor, 0x80);
    EXPECT_TRUE(host.Called("DrawBackground"));
}

TEST_F(Preferences, ABulkBackgroundResetAsksFirstAndCancelPutsTheGamesBack)
{
    gOptions.gameListActive = true;
    gOptions.defaultBackground = 2;
    {
        // The block gives the game a background of its own and closes the key before the dialog
        // opens it.
        clPreferences key;
        ASSERT_TRUE(gOptions.CreateGameKey(key, "Klondike"));
        key.SetInt("background", int64_t{1});
        key.SetInt("color", int64_t{0x123456});
        key.Close();
    }
    // Declined: nothing changes.
    ModalResponder::ClearRuns();
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 3);
        // Pushed just before the click, because the question is asked and answered inside it. With
        // false the game's key must stay as it was.
        ModalResponder::PushQuestion(false);
        Click(dialog, "globalbutton");
    });
    EXPECT_EQ(StoredInt("Tester", "Klondike", "background"), 1);
    // Agreed, then cancelled: the game's key is as it was.
    Run(false, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 3);
        ModalResponder::PushQuestion(true);
        Click(dialog, "globalbutton");
        // Already 0 while the dialog is still open: the button writes to the games' keys at once.
        // Cancel therefore has to restore what was there, and the checks after the run cover the
        // kind and the colour.
        EXPECT_EQ(StoredInt("Tester", "Klondike", "background"), 0);
    });
    EXPECT_EQ(StoredInt("Tester", "Klondike", "background"), 1);
    EXPECT_EQ(StoredInt("Tester", "Klondike", "color"), 0x123456);
    // Agreed and accepted: it stays.
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 3);
        ModalResponder::PushQuestion(true);
        Click(dialog, "globalbutton");
    });
    EXPECT_EQ(StoredInt("Tester", "Klondike", "background"), 0);
    EXPECT_EQ(ModalResponder::Unanswered(), 0u);
}

TEST_F(Preferences, EveryGameBackToItsOwnBackgroundAndCancelPutsTheGamesBack)
{
    Catalogue({"Klondike", "Spider"});
    // Only Klondike's record gets a background; Spider's is left as created, so its stored 0 must
    // survive both runs.
    gGameInfoTable[0].backgroundKind = 2;
    gGameInfoTable[0].backgroundColor = 0x006000;
    gOptions.gameListActive = true;
    for (const char* game : {"Klondike", "Spider"}) {
        clPreferences key;
        ASSERT_TRUE(gOptions.CreateGameKey(key, game));
        key.SetInt("background", int64_t{0});
        key.Close();
    }
    // Cancel comes first, so that the accepting run starts from the same stored zeros.
    for (bool accept : {false, true}) {
        Run(accept, [](kovPreferencesDialog& dialog) {
            ShowTab(dialog, 3);
            ModalResponder::PushQuestion(true);
            Click(dialog, "defaultbutton");
            EXPECT_EQ(StoredInt("Tester", "Klondike", "background"), 2);
        });
        EXPECT_EQ(StoredInt("Tester", "Klondike", "background"), accept ? 2 : 0) << accept;
        // No colour was stored at the start, so after Cancel the value must be absent again (-999)
        // instead of being left behind with some default.
        EXPECT_EQ(StoredInt("Tester", "Klondike", "color"), accept ? 0x006000 : -999);
        EXPECT_EQ(StoredInt("Tester", "Spider", "background"), 0) << "no background of its own";
    }
}

TEST_F(Preferences, InAGameResetShowsTheGamesOwnBackgroundAndBrowseAddsThePicture)
{
    Catalogue({"Klondike"});
    gGameInfoTable[0].backgroundKind = 3; // the record's tile
    gGameInfoTable[0].backgroundImage.Set("images/felt.png");
    gOptions.SetGameName("Klondike");
    gOptions.background = 1;
    panels.PushPath("/tmp/pictures/table.jpg");
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 3);
        EXPECT_EQ(Find<QAbstractButton>(dialog, "defaultbutton")->text(),
                  "Reset to Default Background");
        Click(dialog, "defaultbutton");
        EXPECT_TRUE(Find<QAbstractButton>(dialog, "tiled")->isChecked());
        EXPECT_EQ(Find<QComboBox>(dialog, "image")->currentText(), "images/felt.png");
        Click(dialog, "browsebutton");
        EXPECT_EQ(Find<QComboBox>(dialog, "image")->itemText(0), "/tmp/pictures/table.jpg");
        EXPECT_TRUE(ApplyEnabled(dialog));
    });
    // The two scales differ: the tile is kind 3 in the game's record but 4 in the option.
    EXPECT_EQ(gOptions.background, 4);
    EXPECT_STREQ(gOptions.image, "/tmp/pictures/table.jpg");
}

TEST_F(Preferences, AnEmptyOrUnreadableChosenSoundOrPictureIsRefusedWithItsReason)
{
    const struct {
        int tab;
        const char* kind;   // the radio button that enables the picture list, or null
        const char* button; // that opens the file panel
        const char* file;
        // A std::string because the wave data holds zero bytes. It is built with an explicit
        // length of 48; taken as a plain C string it would end after five bytes.
        std::string bytes;
        const char* reason;
    } cases[] = {
        {4, nullptr, "browse", "empty.wav", "", "the file is empty"},
        {4, nullptr, "browse", "noise.wav", "not a wave file at all", "it is not a wave file"},
        // 16-bit float: a format the mixer does not play.
        {4, nullptr, "browse", "float16.wav",
         std::string("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x03\0\x01\0\x40\x1f\0\0"
                     "\x80\x3e\0\0\x02\0\x10\0data\x04\0\0\0\0\0\0\0",
                     48),
         "its sound format cannot be played"},
        {3, "tiled", "browsebutton", "empty.png", "", "it is empty"},
        {3, "tiled", "browsebutton", "text.png", "not a picture at all",
         "it is not a picture this program can read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        temp.Write(c.file, c.bytes);
        const std::string path = temp / c.file;
        panels.PushPath(path);
        // Cleared for each case, so that the count of exactly one alert below belongs to this file
        // alone.
        alerts.Clear();
        Run(false, [&c, &path](kovPreferencesDialog& dialog) {
            ShowTab(dialog, c.tab);
            // Has to come before the browse click, since the picture controls follow the chosen
            // kind of background. The sound cases have no such button and skip it.
            if (c.kind != nullptr)
                Click(dialog, c.kind);
            Click(dialog, c.button);
            // A refused file must leave no trace in the page: the sound label keeps another text,
            // and the picture list has no entry for the path.
            if (c.tab == 4)
                EXPECT_NE(Find<QLabel>(dialog, "file")->text().toStdString(), path);
            else
                EXPECT_EQ(Find<QComboBox>(dialog, "image")->findText(QString::fromStdString(path)),
                          -1);
        });
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        const std::string said = alerts.Alerts()[0].informative;
        EXPECT_NE(said.find("\"" + path + "\""), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }
}

// --- Audio ---------------------------------------------------------------------------------------

TEST_F(Preferences, AudioEventsAreSwitchedOffAndOnAndResetToTheirDefaults)
{
    // The index in the event popup is also the event number that kovAudio takes, so the same
    // constant serves both.
    constexpr int kVictory = 8;
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 4);
        Choose(Find<QComboBox>(dialog, "type"), kVictory);
        EXPECT_TRUE(Find<QCheckBox>(dialog, "enable")->isChecked());
        Click(dialog, "enable");
        EXPECT_TRUE(ApplyEnabled(dialog));
    });
    char file[1024] = {};
    EXPECT_FALSE(gAudio.GetSoundFile(kVictory, file, sizeof file));
    EXPECT_EQ(StoredSound("victory"), "");

    // Re-enabled with its file, then Reset on a default file changes nothing.
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 4);
        Choose(Find<QComboBox>(dialog, "type"), kVictory);
        Click(dialog, "enable");
        Click(dialog, "apply");
        EXPECT_FALSE(ApplyEnabled(dialog));
        // The event already has its default file, so Reset makes no difference and must not turn
        // Apply on.
        Click(dialog, "reset");
        EXPECT_FALSE(ApplyEnabled(dialog));
        Click(dialog, "preview");
    });
    EXPECT_TRUE(gAudio.GetSoundFile(kVictory, file, sizeof file));
    EXPECT_STREQ(file, kovAudio::GetDefaultFile(kVictory));
    EXPECT_TRUE(host.Called(std::string("Play:") + kovAudio::GetDefaultFile(kVictory)));

    // With the master switch off the event controls are disabled, but a chosen file applies.
    panels.PushPath("/tmp/sounds/tada.wav");
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 4);
        Choose(Find<QComboBox>(dialog, "type"), 1);
        Click(dialog, "browse");
        EXPECT_EQ(Find<QLabel>(dialog, "file")->text(), "/tmp/sounds/tada.wav");
        // The master switch goes off only after the file was chosen, because it disables the
        // browse button. The file chosen before must still be stored with OK.
        Click(dialog, "sound");
        EXPECT_FALSE(Find<QComboBox>(dialog, "type")->isEnabled());
        EXPECT_FALSE(Find<QAbstractButton>(dialog, "browse")->isEnabled());
    });
    EXPECT_FALSE(gOptions.sounds);
    EXPECT_EQ(StoredSound("error"), "/tmp/sounds/tada.wav");
}

// --- Players -------------------------------------------------------------------------------------

TEST_F(Preferences, PlayersAreSwitchedAndTheCurrentOneCannotBeDeleted)
{
    gOptions.WritePlayerDefaults("Ann");
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 5);
        auto* list = Find<QTableView>(dialog, "player");
        ASSERT_EQ(list->model()->rowCount(), 2);
        EXPECT_FALSE(Find<QAbstractButton>(dialog, "deleteplayer")->isEnabled());
        // Finds Ann by name, as the order of the two players in the list is not relied on.
        SelectRows(list, {list->model()->index(0, 0).data().toString() == "Ann" ? 0 : 1});
        EXPECT_TRUE(Find<QAbstractButton>(dialog, "deleteplayer")->isEnabled());
        EXPECT_EQ(Find<QLineEdit>(dialog, "timeout")->text(), "15");
        Type(Find<QLineEdit>(dialog, "timeout"), "0");
        Type(Find<QLineEdit>(dialog, "location"), "Oslo");
        // Apply both switches to Ann and writes her edited fields, in one step. The 0 typed as
        // time-out is out of range and is stored as 15, while the location goes in as typed.
        Click(dialog, "apply");
        EXPECT_FALSE(dialog.IsPageInitialised(0)) << "every page reloads for the new player";
    });
    EXPECT_STREQ(gOptions.player, "Ann");
    EXPECT_TRUE(host.Called("ChangePlayer:Ann"));
    EXPECT_EQ(StoredInt("Ann", nullptr, "timeout"), 15) << "a time-out below 1 is 15";
    EXPECT_EQ(StoredString("Ann", nullptr, "location"), "Oslo");
    EXPECT_STREQ(gOptions.location, "Oslo");
}

TEST_F(Preferences, ThePlayersFourFieldsStartAtOneEdge)
{
    Run(false, [](kovPreferencesDialog& dialog) {
        QWidget* window = dialog.GetWindow();
        // Positions exist only once the window is shown and its layout has run, hence the event
        // processing before measuring.
        window->show();
        ShowTab(dialog, 5);
        QApplication::processEvents();
        std::vector<int> lefts;
        for (const char* name : {"name", "location", "address", "timeout"}) {
            QLineEdit* field = Find<QLineEdit>(dialog, name);
            ASSERT_NE(field, nullptr) << name;
            ASSERT_TRUE(field->isVisible()) << name;
            // Mapped to the window, since the fields may sit in different parents, whose own
            // coordinates could not be compared.
            lefts.push_back(field->mapTo(window, QPoint()).x());
        }
        EXPECT_EQ(lefts, std::vector<int>(4, lefts.front()));
        window->hide();
    });
}

TEST_F(Preferences, EachFieldOfTheCurrentPlayerAloneIsAppliedAndStored)
{
    // What the high-scores dialog submits: each field alone enables Apply, reaches the running
    // options and the player's stored key, and switches no player.
    const struct {
        const char* field;
        const char* key;
        const char* typed;
        std::string (*now)();
    } fields[] = {
        {"name", "name", "Ann Example", [] { return std::string(gOptions.name); }},
        {"location", "location", "Oslo", [] { return std::string(gOptions.location); }},
        {"address", "email", "ann@example.org", [] { return std::string(gOptions.email); }},
        {"timeout", "timeout", "40", [] { return std::to_string(gOptions.timeout); }},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field);
        host.calls.clear();
        Run(true, [&f](kovPreferencesDialog& dialog) {
            ShowTab(dialog, 5);
            EXPECT_FALSE(ApplyEnabled(dialog));
            Type(Find<QLineEdit>(dialog, f.field), f.typed);
            EXPECT_TRUE(ApplyEnabled(dialog));
            Click(dialog, "apply");
            EXPECT_FALSE(ApplyEnabled(dialog));
        });
        EXPECT_EQ(f.now(), f.typed);
        // The time-out is stored as a number and has to be read as one; the other three are
        // strings.
        if (std::strcmp(f.key, "timeout") == 0)
            EXPECT_EQ(StoredInt("Tester", nullptr, f.key), 40);
        else
            EXPECT_EQ(StoredString("Tester", nullptr, f.key), f.typed);
        EXPECT_FALSE(host.Called("ChangePlayer:Tester"));
    }
}

TEST_F(Preferences, DeletingAPlayerAsksAndAddingAnExistingNameOnlySelectsIt)
{
    gOptions.WritePlayerDefaults("Bob");
    {
        clPreferences key;
        ASSERT_TRUE(gOptions.CreatePlayerKey(key, "Bob"));
        key.SetString("location", "Bergen");
        key.Close();
    }
    Run(true, [this](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 5);
        // "Bob" again: selected, his options kept, no switch.
        ModalResponder::PushDialog(true, [](void* object) {
            auto* add = static_cast<kovAddDialog*>(static_cast<clDialog*>(object));
            add->name.SetText("Bob");
        });
        Click(dialog, "addplayer");
        // "Bergen" shows that Bob's stored options were loaded; had the name been added as new,
        // they would have been replaced by defaults.
        EXPECT_EQ(Find<QLineEdit>(dialog, "location")->text(), "Bergen");
        EXPECT_FALSE(host.Called("ChangePlayer:Bob"));
        ModalResponder::PushQuestion(true);
        Click(dialog, "deleteplayer");
        EXPECT_EQ(Find<QTableView>(dialog, "player")->model()->rowCount(), 1);
    });
    ASSERT_FALSE(ModalResponder::Runs().empty());
    bool asked = false;
    // The list also holds the dialogs that ran, so the question is searched for instead of being
    // expected at a fixed place.
    for (const auto& run : ModalResponder::Runs())
        asked = asked || run.text == "Are you sure that you want to delete 'Bob'?";
    EXPECT_TRUE(asked);
    clPreferences key;
    EXPECT_FALSE(gOptions.OpenPlayerKey(key, "Bob"));
    EXPECT_STREQ(gOptions.player, "Tester");
}

TEST_F(Preferences, AddingAPlayerKeepsWhatWasChangedOnTheOtherPagesForThePlayerBefore)
{
    gOptions.autosave = true;
    // Stores autosave as true for Tester first, so the false read back at the end can come only
    // from the change made in the dialog.
    gOptions.SavePlayer();
    // The run ends with Cancel, yet the changes and the switch stay: adding a player applies what
    // is pending to the player before and moves on at once, and Cancel does not undo that.
    Run(false, [](kovPreferencesDialog& dialog) {
        Click(dialog, "autosave");
        ShowTab(dialog, 5);
        Type(Find<QLineEdit>(dialog, "location"), "Oslo");
        ModalResponder::PushDialog(true, [](void* object) {
            auto* add = static_cast<kovAddDialog*>(static_cast<clDialog*>(object));
            add->name.SetText("Newcomer");
        });
        Click(dialog, "addplayer");
        EXPECT_EQ(Find<QLineEdit>(dialog, "location")->text(), "") << "the new player's fields";
    });
    EXPECT_STREQ(gOptions.player, "Newcomer");
    EXPECT_TRUE(host.Called("ChangePlayer:Newcomer"));
    // Starts as true, so a missing value makes the check below fail instead of passing unnoticed.
    bool autosave = true;
    {
        clPreferences key;
        ASSERT_TRUE(gOptions.OpenPlayerKey(key, "Tester"));
        key.GetBool("autosave", &autosave);
    }
    EXPECT_FALSE(autosave) << "the General page's change went to the player it was made for";
    EXPECT_EQ(StoredString("Tester", nullptr, "location"), "Oslo");
    EXPECT_TRUE(gOptions.autosave) << "the new player starts from the defaults";
}

TEST_F(Preferences, NewPlayerNamesNeverSplitAKeyPathOrACharacter)
{
    // A backslash is refused by the add dialog; a long name is cut at a character boundary.
    std::string longName;
    for (int i = 0; i < 40; ++i)
        longName += "\xC3\xA9"; // "é", 80 bytes in all
    const struct {
        std::string typed;
        bool added;
    } cases[] = {{"a\\b", false}, {longName, true}};
    for (const auto& c : cases) {
        host.calls.clear();
        Run(true, [&c](kovPreferencesDialog& dialog) {
            ShowTab(dialog, 5);
            ModalResponder::PushDialog(true, [&c](void* object) {
                auto* add = static_cast<kovAddDialog*>(static_cast<clDialog*>(object));
                add->name.SetText(c.typed.c_str());
                // Makes the add dialog look at its text again, as typing would. The signal carries
                // an empty string, yet the button must be enabled for the long name, so the dialog
                // goes by the field and not by the argument.
                Q_EMIT qobject_cast<QLineEdit*>(add->name.GetView())->textEdited(QString());
                EXPECT_EQ(add->add.IsEnabled(), c.added);
            });
            Click(dialog, "addplayer");
        });
        const std::vector<std::string> names = gOptions.PlayerNames(nullptr);
        if (!c.added) {
            EXPECT_EQ(names.size(), 1u) << "no player from a refused name";
            continue;
        }
        // Each character takes two bytes, so a cut after 63 bytes would leave half of the 32nd.
        // The shortened name must be the same in the options, in the list of players and as the
        // stored key.
        const std::string cut = longName.substr(0, 62); // 31 whole characters
        EXPECT_STREQ(gOptions.player, cut.c_str());
        EXPECT_NE(std::find(names.begin(), names.end(), cut), names.end());
        EXPECT_EQ(StoredInt(cut.c_str(), nullptr, "timeout"), 15);
    }
}

// --- Favorites -----------------------------------------------------------------------------------

TEST_F(Preferences, FavouritesAreWrittenByOkNotByCancel)
{
    Catalogue({"*Klondike", "Spider", "*FreeCell"});
    gOptions.gameListActive = true;
    // Both runs use the same steps, so whatever differs in the stored flags comes from Cancel or
    // OK alone.
    const auto choose = [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 6);
        Click(dialog, "resetdefaults");
        // Two rows for the two games marked popular; Spider has no mark and stays out.
        EXPECT_EQ(Find<QTableView>(dialog, "games")->model()->rowCount(), 2);
        EXPECT_FALSE(ApplyEnabled(dialog)) << "the page never enables Apply";
    };
    Run(false, choose);
    EXPECT_FALSE(StoredFavorite("Klondike"));
    Run(true, choose);
    EXPECT_TRUE(StoredFavorite("Klondike"));
    EXPECT_TRUE(StoredFavorite("FreeCell"));
    EXPECT_FALSE(StoredFavorite("Spider"));
    EXPECT_TRUE(host.Called("SetListFavorite:0+"));
    EXPECT_TRUE(host.Called("HandleGameFilter"));
}

TEST_F(Preferences, FavouritesAreAddedAndDeletedWithTheRightQuestion)
{
    Catalogue({"Klondike", "Spider", "FreeCell"});
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 6);
        ModalResponder::PushDialog(true, [](void* object) {
            auto* add = static_cast<kovAddGamesDialog*>(static_cast<clDialog*>(object));
            auto* view = qobject_cast<QTableView*>(add->games.GetTableView());
            ASSERT_EQ(view->model()->rowCount(), 3);
            // The add list follows the catalogue, so rows 0 and 2 are Klondike and FreeCell.
            // FreeCell is then row 1 of the favourites, the one deleted below.
            SelectRows(view, {0, 2});
        });
        Click(dialog, "addgame");
        auto* list = Find<QTableView>(dialog, "games");
        ASSERT_EQ(list->model()->rowCount(), 2);
        SelectRows(list, {0, 1});
        EXPECT_TRUE(Find<QAbstractButton>(dialog, "deletegame")->isEnabled());
        // Declined, so both games remain and row 1 still exists for the second attempt. Two
        // selected rows bring the general wording, a single one the question with the game's name.
        ModalResponder::PushQuestion(false);
        Click(dialog, "deletegame");
        SelectRows(list, {1});
        ModalResponder::PushQuestion(true);
        Click(dialog, "deletegame");
        EXPECT_EQ(list->model()->rowCount(), 1);
    });
    std::vector<std::string> questions;
    for (const auto& run : ModalResponder::Runs()) {
        // Leaves out the dialogs that ran, so that the two questions can be compared in wording
        // and in order.
        if (run.kind == platform::ModalKind::Question)
            questions.push_back(run.text);
    }
    EXPECT_EQ(questions,
              (std::vector<std::string>{
                  "Are you sure that you want to delete these games from your favorites?",
                  "Are you sure that you want to delete 'FreeCell' from your favorites?"}));
    EXPECT_TRUE(StoredFavorite("Klondike"));
    EXPECT_FALSE(StoredFavorite("FreeCell"));
}

TEST_F(Preferences, AFavouriteChangeForTheRunningGameReachesItsOwnFlagNotTheGameList)
{
    Catalogue({"Klondike", "Spider"});
    gOptions.gameListActive = false;
    // Makes Spider the running game, with its flag off. The change has to reach gOptions.favorite
    // as well as the stored key, or the old flag would overwrite it later.
    gOptions.SetGameName("Spider");
    gOptions.favorite = false;
    Run(true, [](kovPreferencesDialog& dialog) {
        ShowTab(dialog, 6);
        ModalResponder::PushDialog(true, [](void* object) {
            auto* add = static_cast<kovAddGamesDialog*>(static_cast<clDialog*>(object));
            SelectRows(qobject_cast<QTableView*>(add->games.GetTableView()), {1});
        });
        Click(dialog, "addgame");
        Click(dialog, "edit");
    });
    EXPECT_TRUE(StoredFavorite("Spider"));
    EXPECT_TRUE(gOptions.favorite) << "the running game writes its flag back when it closes";
    for (const std::string& call : host.calls) {
        // Finding the name at position 0 is a test for a prefix, as these entries go on with an
        // index and a sign. The other two calls take no argument and are compared whole.
        EXPECT_EQ(call.rfind("SetListFavorite", 0), std::string::npos);
        EXPECT_NE(call, "HandleGameFilter");
        EXPECT_NE(call, "ReloadGroups");
    }
    EXPECT_TRUE(host.Called("EditGroups"));
}

} // namespace
