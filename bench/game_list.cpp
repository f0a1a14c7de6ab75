// The start screen's two costs: a tree view of 101 games in 30 groups with twelve columns filled
// and sorted, and the game list rebuilt for 101 games with every game's statistics read.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/view/kovGameList.h"
#include "catalogue/view/kovGameListHost.h"
#include "catalogue/kovOptions.h"
#include "library/clBlockCompress.h"
#include "library/clDataFile.h"
#include "library/clPreferences.h"
#include "library/ui/clTreeView.h"

namespace {

constexpr int kGames = 101;
constexpr int kGroups = 30;

// Creates the one QApplication on the first call and returns it afterwards, as a process may hold
// just one. The argument count and array are static because Qt keeps referring to them for the
// life of the application.
QApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_game_list";
    static char* argv[] = {name, nullptr};
    // Read when the application is constructed, so it must come first; it lets the benchmark run
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

// The same index gives the same name wherever it is used, which ties a game in the XML to its
// preferences key. The number differs for every index, so names do not repeat, and the words keep
// them out of sorted order: 0 is "Castle 1000", 1 is "Beacon 987".
std::string GameName(int i)
{
    static const char* const words[] = {"Castle", "Harbour", "Meadow", "Lantern", "Orchard",
                                        "Quarry", "Thistle", "Beacon", "Cobble",  "Juniper"};
    return std::string(words[(i * 7) % 10]) + " " + std::to_string(1000 - i * 13);
}

// A game row as the list builds one: twelve keyed values.
clTreeItemPtr Row(int i)
{
    auto row = std::make_shared<clTreeItem>();
    row->Set("icon", clTreeImage{"klondike.icns", uint32_t(i)});
    row->Set("name", GameName(i));
    // The number columns run in separate cycles and need not agree: row 17 has 0 games and 2 wins.
    // They are there to fill cells.
    row->Set("games", int64_t(i * 3 % 17));
    row->Set("wins", int64_t(i % 5));
    row->Set("rate", std::string(" 33.3%"));
    row->Set("best", std::string("01:30.0"));
    row->Set("mean", std::string("02:10.5"));
    row->Set("last", clTreeDate{double(i * 86400)});
    row->Set("category", std::string(i % 2 ? "Klondike Type" : "Spider Type"));
    row->Set("score", int64_t(i * 11 % 23));
    row->Set("level", int64_t(i % 7));
    row->Set("time", std::string("00:45.0"));
    row->Set("leaf", true);
    return row;
}

void BM_TreeViewFillAndSort(benchmark::State& state)
{
    Application();
    KOVTreeView view;
    std::vector<clTreeColumn> columns;
    // Taken from the real list's own table, so the view measured here follows any change to its
    // columns.
    for (const auto& c : kovGameListView::ColumnTable())
        columns.push_back({c.identifier, c.title, c.key, c.width});
    view.SetColumns(columns);
    view.resize(1000, 700);
    clTreeView tree;
    tree.Attach(&view);
    clTreeItems rows;
    for (int i = 0; i < kGames; i++)
        rows.push_back(Row(i));
    // All Games, then 29 groups of about a fifth of the games each.
    clTreeItems groups;
    for (int g = 0; g < kGroups; g++) {
        auto group = std::make_shared<clTreeItem>();
        group->Set("icon", clTreeImage{"group.icns", uint32_t(g)});
        group->Set("name", "Group " + std::to_string(g));
        group->Set("leaf", false);
        for (int i = 0; i < kGames; i++) {
            // Groups share the row objects and do not copy them. Group 0 takes all 101; group 1
            // takes i = 4, 9, ... 99, which is 20 rows.
            if (g == 0 || (i + g) % 5 == 0)
                group->list.push_back(rows[size_t(i)]);
        }
        groups.push_back(group);
    }
    bool ascending = true;
    for (auto _ : state) {
        tree.SetContents(groups);
        // Opens the first group, so its 101 rows are shown and not just the group headings.
        tree.ExpandGroup(0, true);
        tree.SetSort("name", ascending);
        // Turning the direction round on each pass keeps the sort from being asked for the order
        // it was last given.
        ascending = !ascending;
        benchmark::DoNotOptimize(view.model()->rowCount(QModelIndex()));
    }
}

// The stage of the rebuild: a games file of 101 games and a player with totals for each.
class ListStage {
public:
    // The steps depend on each other: the application, then the data folder, the games file, the
    // player and the keys, and last the list that reads them. Most failures abort, as there is no
    // benchmark state here to report them through.
    ListStage()
    {
        Application();
        char folder[] = "/tmp/larkspire-bench-list-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        path = folder;
        // Set before SetFolder, so that the player data written below goes to the temporary
        // folder.
        setenv("XDG_DATA_HOME", folder, 1);
        clDataFile::SetFolder("Larkspire");
        std::string xml = "<QUORVEL>";
        const char* icons[] = {"Klondike", "Spider", "Thieves", "Golf", "FreeCell", "Yukon"};
        for (int i = 0; i < kGames; i++)
            xml += "<GAME name=\"" + GameName(i) + "\"><HELP icon=\"" + icons[i % 6] +
                   "\"/><CARDS decks=\"" + std::to_string(1 + i % 3) +
                   "\"/><LAYOUT width=\"9\" height=\"5\"/></GAME>";
        xml += "</QUORVEL>";
        uint32_t size = 0;
        // The + 1 takes the closing zero of the string into the block. The size that comes back is
        // the compressed one, and it is the number of bytes written to the file.
        void* block = CompressBlock(xml.c_str(), uint32_t(xml.size() + 1), &size);
        const std::string games = path + "/lark1.kovgames";
        FILE* file = std::fopen(games.c_str(), "wb");
        if (block == nullptr || file == nullptr)
            std::abort();
        std::fwrite(block, 1, size, file);
        std::fclose(file);
        FreeBlock(block);
        // Names the file to the list class before the list is constructed and initialised.
        kovGameList::SetGamesFiles(games.c_str(), nullptr);
        gOptions.ResetPlayerFields();
        gOptions.SetPlayerName("Bench");
        gOptions.WritePlayerDefaults("Bench");
        for (int i = 0; i < kGames; i++) {
            clPreferences key;
            // The key is found by the game's name, so it must be the same GameName(i) that went
            // into the XML.
            if (!gOptions.CreateGameKey(key, GameName(i).c_str()))
                std::abort();
            key.SetInt("GamesPlayed", i % 9);
            key.SetInt("GamesWon", i % 4);
            key.SetInt("BestTime", 600 + i);
            key.SetInt("AverageTime", 900 + i);
            key.SetInt("LastTime", 700000000 + i * 3600);
            key.SetInt("ClimbGames", i % 3);
            key.SetInt("ClimbScore", i * 5);
            key.SetInt("ClimbTime", 1200);
            key.SetInt("Victories", i % 4);
            // Closed before the next game's key is opened and before the list reads the totals.
            key.Close();
        }
        list = std::make_unique<kovGameList>();
        // Made the current game before Initialize runs. The pointer stays set after the benchmark,
        // which holds because the stage that owns the list is static.
        gCurrentGame = list.get();
        if (!list->Initialize())
            std::abort();
    }

    std::string path;
    std::unique_ptr<kovGameList> list;
};

void BM_GameListRebuild(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles on an
    // iteration count; the files and the list are made once, outside the timed loop.
    static ListStage stage;
    for (auto _ : state) {
        stage.list->Rebuild();
        benchmark::DoNotOptimize(stage.list->GetEntry(0));
    }
    state.counters["groups"] = double(gGroupCount);
}

BENCHMARK(BM_TreeViewFillAndSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameListRebuild)->Unit(benchmark::kMillisecond);

} // namespace
