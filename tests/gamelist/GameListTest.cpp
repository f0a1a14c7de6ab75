// The start screen over a games file of four games: the outline filled, sorted and filtered,
// favourites kept, games started through the list's host, players switched.
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/view/kovGameList.h"
#include "catalogue/view/kovGameListHost.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/game/kovApplicationPort.h"
#include "library/clBlockCompress.h"
#include "library/clDataFile.h"
#include "library/clPreferences.h"
#include "library/ui/clMenu.h"
#include "platform/PreferenceStore.h"
#include "support/ScopedHome.h"
#include "support/TempFolder.h"
#include "ui/UiFixture.h"

namespace {

std::string Fixture(const char* name)
{
    std::ifstream in(std::string(LARKSPIRE_TESTS_DIR) + "/gamelist/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The games file as the program stores it: one zlib stream of the text and a zero byte.
void WriteGamesFile(const std::string& path, const std::string& xml)
{
    uint32_t size = 0;
    void* block = CompressBlock(xml.c_str(), static_cast<uint32_t>(xml.size() + 1), &size);
    ASSERT_NE(block, nullptr);
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(block), size);
    FreeBlock(block);
}

void SetTotals(const char* game, int played, int won, int best, int last, int climbGames = 0)
{
    clPreferences key;
    ASSERT_TRUE(gOptions.CreateGameKey(key, game));
    key.SetInt("GamesPlayed", played);
    key.SetInt("GamesWon", won);
    key.SetInt("BestTime", best);
    key.SetInt("AverageTime", best + 10);
    key.SetInt("LastTime", last);
    key.SetInt("ClimbGames", climbGames);
    key.SetInt("ClimbScore", climbGames * 40);
    key.SetInt("ClimbTime", 600);
    key.Close();
}

class GameListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::EnsureApplication();
        clDataFile::SetFolder("Larkspire");
        WriteGamesFile(folder / "lark1.kovgames", Fixture("four-games.xml"));
        kovGameList::SetGamesFiles((folder / "lark1.kovgames").c_str(), nullptr);
        gOptions.ResetPlayerFields();
        gOptions.SetPlayerName("Ann");
        gOptions.WritePlayerDefaults("Ann");
        gOptions.SetGameName("");
        gOptions.group = 0;
        gOptions.climbmode = false;
    }
    void TearDown() override
    {
        if (gCurrentGame != nullptr) {
            gCurrentGame->Close();
            delete gCurrentGame;
            gCurrentGame = nullptr;
        }
        SetGameFilterText(nullptr);
        kovGameList::SetGamesFiles(nullptr, nullptr);
        kovGameInfo::FreeAll();
    }

    kovGameList* Start()
    {
        auto* list = new kovGameList();
        gCurrentGame = list;
        EXPECT_TRUE(list->Initialize());
        return list;
    }

    KOVTreeView* Tree() { return kovGameListPanel::Panel()->Games(); }

    // The names of the rows below a parent (none: the top level), in the order shown.
    std::vector<std::string> Rows(const clIndexPath& parent = {}, const char* key = "name")
    {
        std::vector<std::string> names;
        const QModelIndex index = parent.empty() ? QModelIndex() : Tree()->IndexOfPath(parent);
        for (int r = 0; r < Tree()->model()->rowCount(index); r++) {
            clTreeItemPtr item = Tree()->ItemAt(Tree()->model()->index(r, 0, index));
            const clTreeValue* value = item ? item->Get(key) : nullptr;
            const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
            const int64_t* number = value ? std::get_if<int64_t>(value) : nullptr;
            names.push_back(text ? *text : number ? std::to_string(*number) : "-");
        }
        return names;
    }

    int TopRow(const char* name)
    {
        const std::vector<std::string> top = Rows();
        for (size_t i = 0; i < top.size(); i++) {
            if (top[i] == name)
                return static_cast<int>(i);
        }
        return -1;
    }

    // With a search: the groups holding a match are open, the others not shown at all.
    void ExpectOnlyMatchingGroupsOpen()
    {
        const QModelIndex root;
        for (const std::string& group : Rows()) {
            const int row = TopRow(group.c_str());
            const bool matches = !Rows({row}).empty();
            EXPECT_EQ(Tree()->isRowHidden(row, root), !matches) << group;
            if (matches) {
                EXPECT_TRUE(Tree()->isExpanded(Tree()->model()->index(row, 0, root))) << group;
            }
        }
    }

    testsupport::TempFolder folder;
    // Results, statistics and player options start from nothing in every case.
    testsupport::ScopedHome home{folder};
    kovScopedApplication application;
    kovScopedGameListHost host;
};

TEST_F(GameListTest, TheOutlineShowsTheGroupsAndTheGamesOfTheFile)
{
    kovGameList* list = Start();
    EXPECT_EQ(list->GetEntryCount(), 4u);
    EXPECT_TRUE(gOptions.gameListActive);
    const int all = TopRow("All Games");
    ASSERT_GE(all, 0);
    EXPECT_EQ(Rows({all}),
              (std::vector<std::string>{"Klondike", "Forty Thieves", "Spider", "Golf"}));
    EXPECT_EQ(Rows({all}, "category"),
              (std::vector<std::string>{"Klondike Type", "Forty Thieves Type", "Spider Type",
                                        "Golf Type"}));
    // Only the popular game starts as a favourite; Spider is new.
    EXPECT_EQ(Rows({TopRow("Favorites")}), (std::vector<std::string>{"Klondike"}));
    EXPECT_EQ(Rows({TopRow("New Games")}), (std::vector<std::string>{"Spider"}));
    EXPECT_EQ(application.infoText, " 4 games");
    // Mode 1 shows the games of All Games at the top level.
    list->SelectView(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Klondike", "Forty Thieves", "Spider", "Golf"}));
}

TEST_F(GameListTest, EveryColumnSortsTheGames)
{
    SetTotals("Klondike", 4, 1, 900, 5000, 2);
    SetTotals("Spider", 2, 2, 300, 9000);
    SetTotals("Golf", 1, 0, 0, 7000, 5);
    kovGameList* list = Start();
    list->SelectView(1);
    struct Case {
        const char* key;
        std::vector<std::string> ascending;
    } cases[] = {
        {"icon", {"Klondike", "Forty Thieves", "Spider", "Golf"}},
        {"name", {"Forty Thieves", "Golf", "Klondike", "Spider"}},
        {"games", {"Forty Thieves", "Golf", "Spider", "Klondike"}},
        {"wins", {"Forty Thieves", "Golf", "Klondike", "Spider"}},
        {"rate", {"Forty Thieves", "Golf", "Klondike", "Spider"}},
        {"best", {"Forty Thieves", "Golf", "Spider", "Klondike"}},
        {"mean", {"Forty Thieves", "Golf", "Spider", "Klondike"}},
        {"last", {"Forty Thieves", "Klondike", "Golf", "Spider"}},
        {"category", {"Forty Thieves", "Golf", "Klondike", "Spider"}},
        {"score", {"Forty Thieves", "Spider", "Klondike", "Golf"}},
        {"level", {"Forty Thieves", "Spider", "Klondike", "Golf"}},
        {"time", {"Forty Thieves", "Spider", "Klondike", "Golf"}},
    };
    for (const Case& c : cases) {
        list->GetView().SetSort(c.key, true);
        EXPECT_EQ(Rows(), c.ascending) << c.key;
    }
    list->GetView().SetSort("games", false);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Klondike", "Spider", "Golf", "Forty Thieves"}));
    // The sort is the player's: it is stored when the list goes, and comes back with it.
    list->StoreSelection();
    EXPECT_STREQ(gOptions.sort, "games");
    EXPECT_FALSE(gOptions.ascend);
    delete list;
    gCurrentGame = nullptr;
    Start();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Klondike", "Spider", "Golf", "Forty Thieves"}));
}

TEST_F(GameListTest, StatisticsColumnsShowOnlyWhatWasPlayed)
{
    SetTotals("Klondike", 3, 1, 300, 5000);
    SetTotals("Golf", 3, 0, 0, 5000, 0);
    kovGameList* list = Start();
    list->SelectView(1);
    struct Case {
        const char* key;
        std::vector<std::string> values; // Klondike, Forty Thieves, Spider, Golf
    } cases[] = {
        {"games", {"3", "-", "-", "3"}},          {"wins", {"1", "-", "-", "0"}},
        {"rate", {" 33.3%", "-", "-", "  0.0%"}}, {"best", {"00:30.0", "-", "-", "-"}},
        {"mean", {"00:31.0", "-", "-", "-"}},     {"score", {"-", "-", "-", "-"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows({}, c.key), c.values) << c.key;
}

TEST_F(GameListTest, TheSearchFieldFiltersEveryGroup)
{
    Start();
    emit kovGameListPanel::Panel()->Filter()->textEdited("OND");
    EXPECT_EQ(Rows({TopRow("All Games")}), (std::vector<std::string>{"Klondike"}));
    EXPECT_TRUE(Rows({TopRow("New Games")}).empty());
    EXPECT_EQ(application.infoText, "  1 game");
    ExpectOnlyMatchingGroupsOpen();
    // The arrow keys walk on from the field into the list.
    QLineEdit* field = kovGameListPanel::Panel()->Filter();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(field, &down);
    EXPECT_TRUE(Tree()->currentIndex().isValid());
    emit kovGameListPanel::Panel()->Filter()->textEdited("");
    EXPECT_EQ(Rows({TopRow("All Games")}).size(), 4u);
    const QModelIndex root;
    for (int row = 0; row < int(Rows().size()); row++)
        EXPECT_FALSE(Tree()->isRowHidden(row, root)) << "every group shows again";
}

TEST_F(GameListTest, ASearchStaysAppliedWhenTheListComesBackFromAGame)
{
    Start();
    QLineEdit* field = kovGameListPanel::Panel()->Filter();
    field->setText("OND");
    emit field->textEdited("OND");
    ASSERT_EQ(Rows({TopRow("All Games")}), (std::vector<std::string>{"Klondike"}));
    // A game replaces the list; closing it makes a new list, with the search still in the
    // field.
    gCurrentGame->Close();
    delete gCurrentGame;
    gCurrentGame = nullptr;
    Start();
    EXPECT_EQ(field->text(), "OND");
    EXPECT_EQ(Rows({TopRow("All Games")}), (std::vector<std::string>{"Klondike"}));
    ExpectOnlyMatchingGroupsOpen();
    field->clear();
}

TEST_F(GameListTest, SortingOrdersTheGamesWithinTheGroupsAndAThirdClickUndoesIt)
{
    Start();
    const std::vector<std::string> groups = Rows();
    const int all = TopRow("All Games");
    const std::vector<std::string> own = Rows({all});
    int nameColumn = -1;
    for (int c = 0; c < Tree()->model()->columnCount(); c++) {
        if (Tree()->model()->headerData(c, Qt::Horizontal).toString() == "Name")
            nameColumn = c;
    }
    ASSERT_GE(nameColumn, 0);
    QHeaderView* header = Tree()->header();
    header->setSortIndicator(nameColumn, Qt::AscendingOrder);
    EXPECT_EQ(Rows(), groups) << "the groups keep their order";
    EXPECT_EQ(Rows({all}),
              (std::vector<std::string>{"Forty Thieves", "Golf", "Klondike", "Spider"}));
    header->setSortIndicator(nameColumn, Qt::DescendingOrder);
    EXPECT_EQ(Rows({all}),
              (std::vector<std::string>{"Spider", "Klondike", "Golf", "Forty Thieves"}));
    header->setSortIndicator(nameColumn, Qt::AscendingOrder);
    EXPECT_EQ(Rows({all}), own) << "the third click gives back the list's own order";
    // That order is the player's too: it is what the next list shows.
    gOptions.SetSortColumn("name");
    gCurrentGame->StoreSelection();
    EXPECT_STREQ(gOptions.sort, "");
}

TEST_F(GameListTest, AFavouriteToggledIsKeptAcrossARestart)
{
    kovGameList* list = Start();
    list->SelectView(1);
    list->GetView().SelectNode({3}); // Golf
    ASSERT_NE(list->GetSelection(), nullptr);
    EXPECT_EQ(application.infoText, " Golf [Golf Type]");
    // The build paints a preview of every built-in game, Golf among them.
    EXPECT_EQ(kovGameListPanel::Panel()->PreviewFile(), "games/golf.png");
    list->ToggleFavorite();
    delete list;
    gCurrentGame = nullptr;
    platform::PreferenceStore::Application().Synchronize();
    platform::PreferenceStore::Application().Reload();
    kovGameInfo::FreeAll();
    list = Start();
    list->SelectView(2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Klondike", "Golf"}));
    // Cleared, the popular game's mark stays off.
    list->GetView().SelectNode({0});
    list->ToggleFavorite();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Golf"}));
    delete list;
    gCurrentGame = nullptr;
    Start()->SelectView(2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Golf"}));
}

TEST_F(GameListTest, AfterADamagedPreferencesFileThePlayerGetsTheFavouritesAndTheLogsDates)
{
    // Ann has played Klondike (popular) and Golf; then her preferences file is damaged.
    for (const char* base : {"klondike", "golf"}) {
        kovStatistics writer;
        writer.Open(base, base[0] == 'k' ? "Klondike" : "Golf", false);
        kovResult result;
        result.SetWon(1, 40, 900);
        ASSERT_TRUE(writer.AppendResult(base, result));
    }
    platform::PreferenceStore& store = platform::PreferenceStore::Application();
    ASSERT_TRUE(store.Synchronize());
    std::ofstream(store.GetPath(), std::ios::trunc) << "{ damaged";
    store.Reload();
    // The next start: the file is set aside, and Ann is asked for and made again.
    store.CopyValue("player");
    gOptions.ResetPlayerFields();
    gOptions.WritePlayerDefaults("Ann");
    ASSERT_TRUE(gOptions.LoadPlayer());
    kovGameList* list = Start();
    list->SelectView(2);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Klondike"})) << "what a new player gets";
    const auto stored = [](const char* game, const char* name) {
        clPreferences key;
        int32_t value = -1;
        if (gOptions.OpenGameKey(key, game))
            key.GetInt(name, &value);
        return value;
    };
    bool favourite = false;
    {
        clPreferences key;
        ASSERT_TRUE(gOptions.OpenGameKey(key, "Klondike"));
        key.GetBool("Favorite", &favourite);
    }
    EXPECT_TRUE(favourite) << "kept, so that the Favorites page and a game played agree";
    for (const char* game : {"Klondike", "Golf"}) {
        EXPECT_EQ(stored(game, "GamesPlayed"), 1) << game;
        EXPECT_GT(stored(game, "LastTime"), 0) << game << ": Last Played, from the log";
    }
}

TEST_F(GameListTest, ADoubleClickStartsTheGameAndTheListGoes)
{
    Start();
    const int all = TopRow("All Games");
    kovGameListPanel::Panel()->resize(800, 600);
    kovGameListPanel::Panel()->show();
    Tree()->expand(Tree()->IndexOfPath({all}));
    const QPoint at = Tree()->visualRect(Tree()->IndexOfPath({all, 2})).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, Tree()->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tree()->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Tree()->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Tree()->viewport(), &release);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, Tree()->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tree()->viewport(), &twice);
    EXPECT_EQ(host.events, (std::vector<std::string>{"quick", "make Spider"}));
    EXPECT_EQ(dynamic_cast<kovGameList*>(gCurrentGame), nullptr);
    EXPECT_FALSE(gOptions.gameListActive);
    kovGameListPanel::Panel()->hide();
}

TEST_F(GameListTest, AGameThatCannotStartLeavesTheSameListCurrent)
{
    kovGameList* list = Start();
    list->SelectView(1);
    list->GetView().SelectNode({1});
    host.startSucceeds = false;
    EXPECT_FALSE(list->PlayGame("FORTYTHIEVES"));
    EXPECT_EQ(gCurrentGame, list);
    EXPECT_TRUE(gOptions.gameListActive);
    ASSERT_NE(list->GetSelection(), nullptr);
    EXPECT_STREQ(list->GetSelection()->game->name.GetString(), "Forty Thieves");
    host.makeNothing = true;
    EXPECT_FALSE(list->PlayGame("Golf"));
    EXPECT_EQ(gCurrentGame, list);
    // A name that no game has refreshes the list and starts nothing.
    EXPECT_FALSE(list->PlayGame("Nothing"));
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"quick", "make Forty Thieves", "quick", "make Golf"}));
}

TEST_F(GameListTest, ARandomGameComesFromTheCurrentGroup)
{
    kovGameList* list = Start();
    list->SelectView(2); // Favorites: Klondike alone
    list->RandomGame();
    EXPECT_EQ(host.events, (std::vector<std::string>{"quick", "make Klondike"}));
}

TEST_F(GameListTest, SwitchingPlayersRefillsTheStatistics)
{
    SetTotals("Spider", 7, 3, 100, 5000);
    gOptions.SavePlayer();
    gOptions.SetPlayerName("Bob");
    gOptions.WritePlayerDefaults("Bob");
    SetTotals("Spider", 2, 1, 100, 5000);
    gOptions.SetPlayerName("Ann");
    gOptions.LoadPlayer();
    kovGameList* list = Start();
    EXPECT_EQ(Rows({TopRow("All Games")}, "games"), (std::vector<std::string>{"-", "-", "7", "-"}));
    list->ChangePlayer("Bob");
    EXPECT_STREQ(gOptions.player, "Bob");
    EXPECT_EQ(Rows({TopRow("All Games")}, "games"), (std::vector<std::string>{"-", "-", "2", "-"}));
    EXPECT_EQ(host.events, (std::vector<std::string>{"climb", "climb"}));
}

TEST_F(GameListTest, ExpandingAGroupClosesTheOneOpenBefore)
{
    kovGameList* list = Start();
    const int all = TopRow("All Games"), favourites = TopRow("Favorites");
    list->GetView().ExpandGroup(all, true);
    list->GetView().ExpandGroup(favourites, true);
    EXPECT_FALSE(list->GetView().IsExpanded(all));
    EXPECT_TRUE(list->GetView().IsExpanded(favourites));
    EXPECT_EQ(gGroupTable[size_t(gOptions.group)].name, "Favorites");
}

TEST_F(GameListTest, ColumnsKeepTheirPlacesAndWidthsPerPlayer)
{
    kovGameList* list = Start();
    kovGameListView& view = list->GetView();
    view.MoveColumn("Time", 1);
    view.SetColumnWidth("Name", 250);
    view.SaveColumns();
    view.ResetColumns();
    EXPECT_EQ(view.FindColumn("Time"), 11);
    view.LoadColumns();
    EXPECT_EQ(view.FindColumn("Time"), 1);
    EXPECT_EQ(view.FindColumn("Icon"), 0);
    EXPECT_EQ(view.GetColumnWidth("Name"), 250);
    list->LargeIcons();
    EXPECT_TRUE(gOptions.large);
    EXPECT_EQ(Tree()->RowHeight(), 33);
}

// Large icons: the Icon column grows with the icons, so that a game's icon, indented below its
// group, is whole in it; small icons give it back its width. Reset keeps the width the icons
// need.
TEST_F(GameListTest, TheIconColumnIsAsWideAsTheIconsNeed)
{
    kovGameList* list = Start();
    kovGameListView& view = list->GetView();
    view.ExpandGroup(TopRow("All Games"), true);
    auto expectWholeIcons = [&] {
        const QModelIndex all = Tree()->model()->index(TopRow("All Games"), 0);
        const QModelIndex game = Tree()->model()->index(0, 0, all);
        ASSERT_TRUE(game.isValid());
        // The cell right of the indent holds the icon and a margin each side.
        EXPECT_GE(Tree()->visualRect(game).width(), Tree()->iconSize().width() + 4);
        EXPECT_EQ(Tree()->visualRect(game).height(), Tree()->RowHeight());
    };
    EXPECT_EQ(view.GetColumnWidth("Icon"), 60);
    expectWholeIcons();
    list->LargeIcons();
    ASSERT_EQ(Tree()->RowHeight(), 33);
    EXPECT_GT(view.GetColumnWidth("Icon"), 60);
    expectWholeIcons();
    // The selected row is highlighted as high as it is in every column, its name cell too.
    view.SelectNode({TopRow("All Games"), 0});
    kovGameListPanel* panel = kovGameListPanel::Panel();
    panel->resize(900, 400);
    panel->show();
    QApplication::processEvents();
    const QModelIndex selected = Tree()->currentIndex();
    const QImage shown = Tree()->viewport()->grab().toImage();
    const QRect row = Tree()->visualRect(selected);
    const QRgb highlight = shown.pixel(row.left() + 2, row.center().y());
    for (const char* column : {"Name", "Games", "Wins"}) {
        const int x = Tree()->header()->sectionViewportPosition(
                          Tree()->ColumnOf(QString::fromLatin1(column))) +
                      2;
        for (const int y : {row.top() + 1, row.bottom() - 1})
            EXPECT_EQ(shown.pixel(x, y), highlight) << column << " at " << y - row.top();
    }
    panel->hide();
    list->Reset();
    EXPECT_EQ(view.GetColumnWidth("Icon"), view.IconColumnWidth());
    expectWholeIcons();
    list->LargeIcons();
    EXPECT_EQ(view.GetColumnWidth("Icon"), 60);
    expectWholeIcons();
}

// A fixed group chosen in the View menu shows its games from the first, whatever the rows
// shown before were scrolled to, with the selected game highlighted when it lists it.
TEST_F(GameListTest, AViewChosenShowsItsFirstRowAndTheSelectedGame)
{
    for (const char* game : {"Klondike", "Forty Thieves", "Spider", "Golf"}) {
        clPreferences key;
        ASSERT_TRUE(gOptions.CreateGameKey(key, game));
        key.SetBool("Favorite", true);
        key.Close();
    }
    kovGameListPanel* panel = kovGameListPanel::Panel();
    panel->resize(420, 120);
    panel->show();
    kovGameList* list = Start();
    QApplication::processEvents();
    const int all = TopRow("All Games");
    list->GetView().ExpandGroup(all, true);
    list->GetView().SelectNode({all, 0}); // Klondike
    ASSERT_EQ(application.infoText, " Klondike [Klondike Type]");
    // The player scrolls the groups down.
    Tree()->verticalScrollBar()->setValue(Tree()->verticalScrollBar()->maximum());
    list->SelectView(2);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Klondike", "Forty Thieves", "Spider", "Golf"}));
    ASSERT_GT(Tree()->verticalScrollBar()->maximum(), 0) << "the rows need a scroll";
    EXPECT_EQ(Tree()->indexAt(QPoint(4, 4)).row(), 0) << "the first favourite is the top row";
    EXPECT_TRUE(Tree()->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_EQ(application.infoText, " Klondike [Klondike Type]");
    // A game the group does not list is no longer selected.
    list->GetView().SelectNode({3}); // Golf
    ASSERT_NE(list->GetSelection(), nullptr);
    list->SelectView(3); // Most Popular: Klondike alone
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Klondike"}));
    EXPECT_EQ(list->GetSelection(), nullptr);
    EXPECT_FALSE(Tree()->selectionModel()->hasSelection());
    panel->hide();
}

// The groups tree comes back from every other view as the player left it: its current group
// open (the others closed) and the game selected in the view left still selected, in the open
// group when that lists it, else in the first group that does.
TEST_F(GameListTest, TheGroupsTreeComesBackFromEveryViewWithItsOpenGroupAndSelection)
{
    SetTotals("Spider", 2, 1, 900, 500000000);
    kovGameList* list = Start();
    kovGameListView& view = list->GetView();
    const auto selected = [list] {
        const kovGameEntry* entry = list->GetSelection();
        return entry != nullptr ? std::string(entry->game->name.GetString()) : std::string("-");
    };
    const auto openGroups = [this, &view] {
        std::vector<std::string> open;
        for (const std::string& group : Rows()) {
            if (view.IsExpanded(TopRow(group.c_str())))
                open.push_back(group);
        }
        return open;
    };
    for (int mode = 1; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        const int newGames = TopRow("New Games");
        view.ExpandGroup(newGames, true);
        view.SelectNode({newGames, 0});
        ASSERT_EQ(selected(), "Spider");
        list->SelectView(mode);
        // Spider is in every view but Favorites and Most Popular.
        const std::string kept = selected();
        ASSERT_EQ(kept, mode == 2 || mode == 3 ? "-" : "Spider");
        list->SelectView(0);
        EXPECT_EQ(openGroups(), std::vector<std::string>{"New Games"});
        EXPECT_EQ(selected(), kept);
    }
    // A game chosen in a view that the open group does not list: the first group that lists it
    // opens in its place.
    list->SelectView(1);
    view.SelectNode({3}); // Golf
    list->SelectView(0);
    EXPECT_EQ(openGroups(), std::vector<std::string>{"All Games"});
    EXPECT_EQ(selected(), "Golf");
    EXPECT_EQ(gGroupTable[size_t(gOptions.group)].name, "All Games");
    // With a search, every group holding a match opens again, and only those show.
    emit kovGameListPanel::Panel()->Filter()->textEdited("OND");
    list->SelectView(2);
    view.SelectNode({0}); // Klondike
    list->SelectView(0);
    ExpectOnlyMatchingGroupsOpen();
    EXPECT_EQ(selected(), "Klondike");
}

// Down from the search field goes to the first match the view shows, whichever game the list
// had selected (the game played last), so that Return then starts that match.
TEST_F(GameListTest, DownFromTheSearchFieldGoesToTheFirstMatchOfEveryView)
{
    SetTotals("Spider", 3, 1, 900, 500000000);
    SetTotals("Golf", 1, 0, 0, 400000000);
    gOptions.SetGameName("Spider");
    kovGameList* list = Start();
    QLineEdit* field = kovGameListPanel::Panel()->Filter();
    // "i" matches Klondike, Forty Thieves and Spider; Most Played and Most Recent hold Spider
    // and Golf.
    const char* firstMatch[] = {"Klondike", "Klondike", "Klondike", "Klondike", "Spider", "Spider"};
    for (int mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        list->SelectView(mode);
        field->setText("i");
        emit field->textEdited("i");
        field->setFocus();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(field, &down);
        ASSERT_NE(list->GetSelection(), nullptr);
        EXPECT_STREQ(list->GetSelection()->game->name.GetString(), firstMatch[mode]);
        field->clear();
        emit field->textEdited("");
    }
}

// A fixed group's view searches that group alone: the field says which group, and the count
// says how many matches the whole list holds besides.
TEST_F(GameListTest, ASearchInOneGroupSaysSoAndCountsTheWholeList)
{
    kovGameList* list = Start();
    QLineEdit* field = kovGameListPanel::Panel()->Filter();
    EXPECT_EQ(field->placeholderText(), "Search");
    list->SelectView(2);
    EXPECT_EQ(field->placeholderText(), "Search Favorites");
    emit field->textEdited("Spi");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(application.infoText, " 0 games in Favorites (1 in All Games)");
    emit field->textEdited("ond");
    EXPECT_EQ(Rows(), std::vector<std::string>{"Klondike"});
    EXPECT_EQ(application.infoText, "  1 game in Favorites");
    list->SelectView(0);
    EXPECT_EQ(field->placeholderText(), "Search");
    emit field->textEdited("");
}

// The preview shows the whole picture with its shape kept: scaled down to the space beside the
// list in a small window, at its own size in a large one (never scaled up past it, which only
// blurs it).
TEST_F(GameListTest, ThePreviewScalesToItsSpace)
{
    kovGameListPanel* panel = kovGameListPanel::Panel();
    kovGameList* list = Start();
    list->SelectView(1);
    list->GetView().SelectNode({3}); // Golf
    ASSERT_EQ(panel->PreviewFile(), "games/golf.png");
    struct Case {
        QSize panel;
        bool smaller; // than the picture's own 320 x 240
    };
    for (const Case& c : {Case{QSize(640, 330), true}, Case{QSize(1900, 980), false}}) {
        SCOPED_TRACE(c.panel.width());
        panel->resize(c.panel);
        panel->show();
        QApplication::processEvents();
        const QLabel* preview = panel->Preview();
        const QSize shown = preview->pixmap().size();
        const QSize space = preview->contentsRect().size();
        EXPECT_TRUE(shown.width() <= space.width() && shown.height() <= space.height())
            << shown.width() << "x" << shown.height() << " in " << space.width() << "x"
            << space.height();
        EXPECT_TRUE(shown.width() == space.width() || shown.height() == space.height());
        EXPECT_NEAR(shown.width() * 3.0 / 4.0, shown.height(), 1.0);
        EXPECT_EQ(shown.width() < 320, c.smaller) << shown.width();
        EXPECT_LE(shown.width(), 320) << "never past its own size";
        EXPECT_GT(Tree()->width(), preview->width()) << "the list keeps the most room";
    }
    panel->hide();
}

TEST_F(GameListTest, TheMenusFollowTheSelectionTheViewAndTheIcons)
{
    QMenuBar bar;
    QMenu* game = bar.addMenu("Game");
    // The application's items carry their commands' selectors.
    for (const auto& [title, selector] : {std::pair{"Play", "Play:"}, std::pair{"Rules", "Rules:"},
                                          std::pair{"Statistics", "Statistics:"},
                                          std::pair{"Include in Favorites", "Favorites:"}}) {
        QAction* item = game->addAction(title);
        item->setCheckable(true);
        item->setProperty("selector", selector);
    }
    QMenu* preferences = bar.addMenu("Preferences");
    preferences->addAction("Large Icons")->setProperty("selector", "LargeIcons:");
    QMenu* views = preferences->addMenu("View");
    for (const auto& [title, selector] :
         {std::pair{"Complete", "ViewTree:"}, std::pair{"All Games", "AllGames:"},
          std::pair{"Favorites", "ViewFaves:"}, std::pair{"Most Popular", "MostPopular:"},
          std::pair{"Most Played", "MostPlayed:"}, std::pair{"Most Recent", "MostRecent:"}})
        views->addAction(title)->setProperty("selector", selector);
    clMenu::SetMainMenu(&bar);
    clMenu items(game), view(views), prefs(preferences);
    kovGameList* list = Start();
    EXPECT_FALSE(items.IsItemEnabled("Play"));
    EXPECT_TRUE(view.IsItemChecked("Complete"));
    list->SelectView(3);
    EXPECT_TRUE(view.IsItemChecked("Most Popular"));
    EXPECT_FALSE(view.IsItemChecked("Complete"));
    list->GetView().SelectNode({0}); // Klondike, the popular game
    EXPECT_TRUE(items.IsItemEnabled("Play"));
    EXPECT_TRUE(items.IsItemEnabled("Statistics"));
    list->LargeIcons();
    EXPECT_TRUE(prefs.IsItemChecked("Large Icons"));
    list->UpdateMenu(game);
    EXPECT_TRUE(items.IsItemEnabled("Include in Favorites"));
    EXPECT_TRUE(items.IsItemChecked("Include in Favorites"));
    clMenu::SetMainMenu(nullptr);
}

TEST(GameListMarks, MostPlayedTakesTheLargestCountsWithTheTiesOfTheLastPlace)
{
    const uint32_t keys[] = {5, 0, 7, 5, 5, 3, 5, 5};
    std::vector<kovGameEntry> entries(8);
    for (size_t i = 0; i < 8; i++)
        entries[i].gamesPlayed = keys[i];
    struct Case {
        int64_t played;
        std::vector<bool> marked;
    } cases[] = {
        {3, {true, false, true, true, true, false, true, true}},
        {0, {true, false, true, true, true, true, true, true}},
        {1, {false, false, true, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        kovGameList::MarkMostPlayed(entries, c.played);
        for (size_t i = 0; i < 8; i++)
            EXPECT_EQ(entries[i].mostPlayed, c.marked[i]) << c.played << " " << i;
    }
}

TEST(GameListMarks, MostRecentHoldsTheLatestGamesAndEveryGamePlayedToday)
{
    const double day = 86400, today = 800 * day + 43200; // noon (UTC in the tests)
    std::vector<kovGameEntry> entries(10);
    for (int i = 0; i < 7; i++)
        entries[size_t(i)].lastPlayed = today - 3600 * (i + 1) / 2.0;
    for (int i = 7; i < 10; i++)
        entries[size_t(i)].lastPlayed = today - day * (i - 6);
    kovGameList::MarkMostRecent(entries, 5, today);
    for (size_t i = 0; i < 10; i++)
        EXPECT_EQ(entries[i].mostRecent, i < 7) << i;
    std::vector<kovGameEntry> none(3);
    kovGameList::MarkMostRecent(none, 5, today);
    for (const kovGameEntry& e : none)
        EXPECT_FALSE(e.mostRecent);
}

TEST(GameListInfo, TheStatusTextFollowsTheSelectionAndTheMode)
{
    kovGameInfo game;
    game.name.Set("Klondike");
    game.typeText.Set("Klondike Type");
    kovGameEntry entry;
    entry.game = &game;
    entry.gamesPlayed = 4;
    entry.gamesWon = 1;
    EXPECT_EQ(kovGameList::InfoText(&entry, 0, false),
              " Klondike [Klondike Type] -  25.0% (Games: 4)");
    EXPECT_EQ(kovGameList::InfoText(&entry, 0, true), " Klondike [Klondike Type]");
    entry.climbGames = 3;
    entry.climbScore = 120;
    EXPECT_EQ(kovGameList::InfoText(&entry, 0, true),
              " Klondike [Klondike Type] - Score: 120 (Level: 3)");
    entry.gamesPlayed = 0;
    EXPECT_EQ(kovGameList::InfoText(&entry, 0, false), " Klondike [Klondike Type]");
    EXPECT_EQ(kovGameList::InfoText(nullptr, 1, false), "  1 game");
    EXPECT_EQ(kovGameList::InfoText(nullptr, 12, false), " 12 games");
    EXPECT_EQ(kovGameList::InfoText(nullptr, 0, false), " 0 games");
}

} // namespace
