// The add dialogs on their own, and the group editor over a small groups file: what it offers,
// what it changes in the file on OK, and that Cancel writes nothing.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

#include "app/kovAddDialog.h"
#include "app/kovGroupEditor.h"
#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "library/ui/clWindow.h"
#include "platform/ModalResponder.h"
#include "support/AppHarness.h"

namespace {

using platform::ModalResponder;

// Each row is added with Select, so the rows pile up on the cleared selection. A null view ends
// only this helper; the calling test runs on.
void SelectRows(QTableView* view, std::initializer_list<int> rows)
{
    ASSERT_NE(view, nullptr);
    view->clearSelection();
    for (int row : rows) {
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Reads column 0 from top to bottom as the view's model holds it, repeated names included. The
// view must not be null, as nothing here checks it.
std::vector<std::string> Rows(QTableView* view)
{
    std::vector<std::string> rows;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        rows.push_back(view->model()->index(r, 0).data().toString().toStdString());
    return rows;
}

// The dialog hook passes a void pointer made from a clDialog pointer, so the cast has to go back
// through clDialog before going down to the derived type. The last cast is unchecked: name the
// dialog that is really open.
template <class Dialog>
Dialog* As(void* object)
{
    return static_cast<Dialog*>(static_cast<clDialog*>(object));
}

using AddDialogs = testsupport::AppHarness;

TEST_F(AddDialogs, ANameIsNeededAndCutToSixtyThreeCharacters)
{
    const struct {
        std::string typed;
        bool accepted;
        std::string name;
    } cases[] = {
        {"", false, ""},
        {"Ann", true, "Ann"},
        {std::string(70, 'x'), true, std::string(63, 'x')},
    };
    for (const auto& c : cases) {
        ModalResponder::PushDialog(true, [&c](void* object) {
            auto* add = As<kovAddDialog>(object);
            EXPECT_FALSE(add->add.IsEnabled()) << "an empty name cannot be added";
            add->name.SetText(c.typed.c_str());
            // Qt emits textEdited for typing but not for a text set by code, so it is emitted by
            // hand. It carries an empty string even for "Ann", so the button state expected next
            // has to come from the field's own text.
            Q_EMIT qobject_cast<QLineEdit*>(add->name.GetView())->textEdited(QString());
            EXPECT_EQ(add->add.IsEnabled(), c.accepted);
            if (!c.accepted) {
                EXPECT_FALSE(add->OnOK()) << "the sheet stays open";
            }
        });
        kovAddDialog add;
        // The queued answer is OK in each case, yet the empty name must still make Show return
        // false.
        EXPECT_EQ(add.Show(gMainWindow, false), c.accepted) << c.typed;
        // Zeroed, so it compares as empty when no name was accepted. 64 bytes hold the longest
        // name of 63 characters and its terminator.
        char name[64] = {};
        add.GetName(name, sizeof name);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(add.GetResourceName(), "AddDialog");
    }
    kovAddDialog add;
    // No answer is queued here, since without a parent window Show has to return false. The cast
    // picks the overload that takes a QWidget.
    EXPECT_FALSE(add.Show(static_cast<QWidget*>(nullptr), true));
}

TEST_F(AddDialogs, GamesAlreadyChosenAreNotOfferedAndEqualNamesAreChosenTogether)
{
    const char* names[] = {"Klondike", "Spider", "Klondike", "Golf"};
    // Runs parallel to the names and goes both ways: a 1 on entry hides the game, and OK sets the
    // flags of the games picked. Golf starts at 1, so three rows are offered.
    uint8_t chosen[] = {0, 0, 0, 1};
    ModalResponder::PushDialog(true, [](void* object) {
        auto* add = As<kovAddGamesDialog>(object);
        auto* view = add->games.GetTableView();
        EXPECT_EQ(Rows(view), (std::vector<std::string>{"Klondike", "Spider", "Klondike"}));
        EXPECT_FALSE(add->add.IsEnabled());
        SelectRows(view, {0});
        EXPECT_TRUE(add->add.IsEnabled());
    });
    kovAddGamesDialog add;
    add.SetGames(4, names, chosen);
    EXPECT_TRUE(add.Show(gMainWindow));
    // Only row 0 was selected, but both entries named Klondike, 0 and 2, are now set. Spider stays
    // 0 and Golf keeps its 1.
    EXPECT_EQ(std::vector<int>(chosen, chosen + 4), (std::vector<int>{1, 0, 1, 1}));

    uint8_t all[] = {1, 1, 1, 1};
    ModalResponder::PushDialog(true, [](void* object) {
        auto* add = As<kovAddGamesDialog>(object);
        EXPECT_EQ(add->games.GetCount(), 0);
        EXPECT_FALSE(add->add.IsEnabled());
    });
    kovAddGamesDialog none;
    none.SetGames(4, names, all);
    EXPECT_FALSE(none.Show(gMainWindow)) << "nothing to add: OK is refused";
}

// --- the group editor ----------------------------------------------------------------------------

constexpr const char* kGroups = R"(<?xml version="1.0" encoding="UTF-8"?>
<QUORVEL version="1.1">
<GROUP name="All Games" type="dynamic" filter="allgames" permanent="true"/>
<GROUP name="Favorites" type="favorite" filter="favorites" permanent="true"/>
<GROUP name="Not Played" type="dynamic" filter="notplayed"/>
<GROUP name="Mine" type="mine"><GAME name="Spider"/><GAME name="Golf"/></GROUP>
</QUORVEL>
)";

// Runs the editor on a catalogue of three games and a groups file written afresh for each test.
// The catalogue is global, so its table and count are saved in SetUp and put back in TearDown,
// inside the harness's own setup and teardown.
class GroupEditor : public testsupport::AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        savedTable = gGameInfoTable;
        savedCount = gGameInfoCount;
        gGameInfoTable.clear();
        // The order matters: tests expect Klondike, Spider, Golf as catalogue order and address
        // the records by index 0 to 2.
        for (const char* game : {"Klondike", "Spider", "Golf"}) {
            kovGameInfo record;
            record.name.Set(game);
            gGameInfoTable.push_back(record);
        }
        // The count is a separate global and has to match the table filled above.
        gGameInfoCount = 3;
        path = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Larkspire" / "groups.xml";
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // LoadGroups reads it.
        std::ofstream(path) << kGroups;
        kovGameGroupFile::LoadGroups();
        ASSERT_GE(gGroupCount, 4u);
    }

    void TearDown() override
    {
        kovGameGroupFile::FreeGroups();
        gGameInfoTable = savedTable;
        gGameInfoCount = savedCount;
        AppHarness::TearDown();
    }

    // Reads the disk on each call, so a test can compare the file before and after the editor ran.
    // A file that cannot be opened gives an empty string.
    std::string FileText() const
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The answer is queued before the editor opens because Run does not return until the dialog is
    // over. That also keeps the reference to act valid while the hook uses it. An ASSERT that
    // fails inside act leaves only act, not the test.
    bool Run(bool accept, const std::function<void(kovGroupEditor&)>& act)
    {
        ModalResponder::PushDialog(accept,
                                   [&act](void* object) { act(*As<kovGroupEditor>(object)); });
        kovGroupEditor editor;
        return editor.Run();
    }

    static QComboBox* Chooser(kovGroupEditor& editor) { return editor.group.GetPopup(); }
    // Setting the index by code does not emit activated, which Qt keeps for a choice by the user,
    // so it is emitted here to make the editor follow. An unknown title gives index -1 and clears
    // the choice.
    static void Choose(kovGroupEditor& editor, const char* title)
    {
        QComboBox* popup = Chooser(editor);
        popup->setCurrentIndex(popup->findText(QString::fromUtf8(title)));
        Q_EMIT popup->activated(popup->currentIndex());
    }
    // A click on a disabled button does nothing and reports nothing, so tests check IsEnabled
    // first or look at the effect afterwards. The control's view has to be a QAbstractButton.
    static void Press(clControl& control)
    {
        qobject_cast<QAbstractButton*>(control.GetView())->click();
    }

    std::filesystem::path path;
    std::vector<kovGameInfo> savedTable;
    uint32_t savedCount = 0;
};

TEST_F(GroupEditor, OffersEveryGroupButFavoritesWithItsControlsSetByKind)
{
    Run(false, [](kovGroupEditor& editor) {
        QComboBox* chooser = Chooser(editor);
        EXPECT_EQ(chooser->findText("Favorites"), -1);
        EXPECT_EQ(chooser->currentText(), "All Games");
        // Permanent: shown always.
        EXPECT_TRUE(editor.enable.GetCheck());
        EXPECT_FALSE(editor.enable.IsEnabled());
        EXPECT_FALSE(editor.remove.IsEnabled());
        // Dynamic without games: the placeholder row, nothing to delete.
        Choose(editor, "Not Played");
        EXPECT_EQ(Rows(editor.games.GetTableView()),
                  (std::vector<std::string>{"[dynamically generated]"}));
        SelectRows(editor.games.GetTableView(), {0});
        EXPECT_FALSE(editor.del.IsEnabled());
        EXPECT_TRUE(editor.enable.IsEnabled());
        // The player's own group.
        Choose(editor, "Mine");
        EXPECT_EQ(Rows(editor.games.GetTableView()), (std::vector<std::string>{"Spider", "Golf"}));
        EXPECT_TRUE(editor.remove.IsEnabled());
        EXPECT_TRUE(editor.add.IsEnabled());
        EXPECT_FALSE(editor.del.IsEnabled());
        // The delete button was still off with the group merely chosen; it takes a selected game
        // to switch it on.
        SelectRows(editor.games.GetTableView(), {1});
        EXPECT_TRUE(editor.del.IsEnabled());
    });
}

TEST_F(GroupEditor, CancelWritesNothingAndAnExistingNameIsOnlySelected)
{
    const std::string before = FileText();
    EXPECT_FALSE(Run(false, [](kovGroupEditor& editor) {
        // The answer for the inner dialog is queued before the press, because the click opens that
        // dialog and returns only when it has closed.
        ModalResponder::PushDialog(
            true, [](void* object) { As<kovAddDialog>(object)->name.SetText("Mine"); });
        Press(editor.create);
        EXPECT_EQ(Chooser(editor)->currentText(), "Mine");
        // Asking for a name that exists moves the chooser to that group and counts as no change;
        // the removal below is the first.
        EXPECT_EQ(editor.modified, 0);
        Press(editor.remove);
        EXPECT_EQ(Chooser(editor)->findText("Mine"), -1);
        EXPECT_EQ(editor.modified, 1);
    }));
    // The removal was made in the editor alone, so after Cancel the file has to match the earlier
    // text exactly.
    EXPECT_EQ(FileText(), before);
}

TEST_F(GroupEditor, ANewGroupGetsItsGamesInCatalogueOrderAndOkSavesIt)
{
    EXPECT_TRUE(Run(true, [](kovGroupEditor& editor) {
        ModalResponder::PushDialog(
            true, [](void* object) { As<kovAddDialog>(object)->name.SetText("Evening"); });
        Press(editor.create);
        EXPECT_EQ(Chooser(editor)->currentText(), "Evening");
        EXPECT_TRUE(editor.remove.IsEnabled()) << "a group made here, not saved yet";
        ModalResponder::PushDialog(true, [](void* object) {
            // The new group is empty, so all three games are offered and rows 2 and 0 are Golf and
            // Klondike. They are picked in reverse to show that the result follows the catalogue,
            // not the picking.
            SelectRows(As<kovAddGamesDialog>(object)->games.GetTableView(), {2, 0});
        });
        Press(editor.add);
        EXPECT_EQ(Rows(editor.games.GetTableView()),
                  (std::vector<std::string>{"Klondike", "Golf"}));
        // Taking Spider out of "Mine" asks with its name.
        Choose(editor, "Mine");
        SelectRows(editor.games.GetTableView(), {0});
        ModalResponder::PushQuestion(true);
        Press(editor.del);
        EXPECT_EQ(Rows(editor.games.GetTableView()), (std::vector<std::string>{"Golf"}));
    }));
    const std::string text = FileText();
    EXPECT_NE(text.find("Evening"), std::string::npos);
    const auto evening = text.find("Evening");
    // Both searches start at the new group's name, so a Golf in a group written earlier cannot be
    // taken for this one.
    EXPECT_LT(text.find("Klondike", evening), text.find("Golf", evening));
    // Spider stood only in "Mine" and was not added to "Evening", so it must be gone from the
    // whole file.
    EXPECT_EQ(text.find("Spider"), std::string::npos);
    EXPECT_NE(kovGameGroupFile::FindGroup("Evening"), nullptr) << "the table is reloaded";
    bool asked = false;
    for (const auto& run : ModalResponder::Runs())
        asked =
            asked || run.text == "Are you sure that you want to delete 'Spider' from this group?";
    EXPECT_TRUE(asked);
}

TEST_F(GroupEditor, AGroupIsSwitchedOffAndAnAutomaticGroupRebuiltFromItsRules)
{
    gGameInfoTable[0].icon = 6; // Klondike and Golf are of the klondike type
    gGameInfoTable[2].icon = 6;
    {
        std::string text = kGroups;
        // Placed just before the closing tag, as the last group. It lists Spider, which its
        // klondike rule does not match, so a rebuild shows as a changed list.
        text.insert(text.find("</QUORVEL>"),
                    "<GROUP name=\"Builders\" type=\"automatic\" icon=\"klondike\">"
                    "<GAME name=\"Spider\"/></GROUP>\n");
        std::ofstream(path) << text;
        // SetUp has already loaded the shorter file, so the groups are read again to bring in
        // "Builders".
        kovGameGroupFile::LoadGroups();
    }
    ASSERT_NE(kovGameGroupFile::FindGroup("Builders"), nullptr);
    EXPECT_TRUE(Run(true, [](kovGroupEditor& editor) {
        Choose(editor, "Not Played");
        ASSERT_TRUE(editor.enable.IsEnabled());
        Press(editor.enable);
        Choose(editor, "Builders");
        EXPECT_TRUE(editor.reset.IsEnabled());
        Press(editor.reset);
        EXPECT_EQ(Rows(editor.games.GetTableView()),
                  (std::vector<std::string>{"Klondike", "Golf"}));
    }));
    const std::string text = FileText();
    const auto notPlayed = text.find("Not Played");
    EXPECT_NE(text.find("enabled=\"false\"", notPlayed), std::string::npos);
    // "Mine" follows "Not Played" in the file, so a flag found before it belongs to "Not Played"
    // and not to a later group.
    EXPECT_LT(text.find("enabled=\"false\"", notPlayed), text.find("Mine"));
    const kovGroupInfo* builders = kovGameGroupFile::FindGroup("Builders");
    ASSERT_NE(builders, nullptr);
    EXPECT_FALSE(kovGameGroupFile::GroupHasGame(builders, "Spider"));
}

TEST_F(GroupEditor, TheEnableBoxAloneIsSavedByOkAndUndoneByCancel)
{
    // Off, then on again: each time the box is the only change.
    const struct {
        bool accept;
        bool enabledAfter;
    } steps[] = {{false, true}, {true, false}, {false, false}, {true, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.accept ? "OK" : "Cancel");
        Run(step.accept, [](kovGroupEditor& editor) {
            Choose(editor, "Not Played");
            ASSERT_TRUE(editor.enable.IsEnabled());
            Press(editor.enable);
        });
        const std::string text = FileText();
        const auto notPlayed = text.find("\"Not Played\"");
        ASSERT_NE(notPlayed, std::string::npos);
        // Cuts from the group's name to the end of its line, which relies on each group being
        // saved on a line of its own. A missing enabled="false" counts as enabled.
        const std::string line = text.substr(notPlayed, text.find('\n', notPlayed) - notPlayed);
        EXPECT_EQ(line.find("enabled=\"false\"") == std::string::npos, step.enabledAfter) << line;
    }
}

TEST_F(GroupEditor, DoesNotOpenWithoutAGroupsFile)
{
    std::filesystem::remove(path);
    // The editor is run directly, not through the fixture's Run, which would queue an answer for a
    // dialog that must not open. The groups loaded in SetUp are still in memory, so the refusal
    // comes from the missing file.
    kovGroupEditor editor;
    EXPECT_FALSE(editor.Run());
    EXPECT_TRUE(ModalResponder::Runs().empty());
}

} // namespace
