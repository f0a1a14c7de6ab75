// Opening a game's statistics from a log of 2,000 results, and what the game list loads at
// its start: the games file of 101 games, the groups file and one player's statistics for
// every game. Everything lies in a temporary data folder made for the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "library/clDataFile.h"
#include "library/clXMLDocument.h"

namespace {

constexpr int kGames = 101;

// Set by Prepare; empty until then, so the path of the games file is built after that call.
std::string gFolder;

// Writes a log under the current player's folder, so the data folder and the player name must be
// set first. With results = 0 it holds the header alone. False means that a folder, path or file
// could not be made, or that closing failed.
bool WriteLog(const char* base, int results)
{
    char name[256];
    snprintf(name, sizeof name, "%s.log", base);
    char path[1024];
    if (!clDataFile::CreateFolder(kovOptions::FolderName(gOptions.player).c_str()) ||
        !clDataFile::MakePath(path, sizeof path, name,
                              kovOptions::FolderName(gOptions.player).c_str()))
        return false;
    FILE* file = fopen(path, "w");
    if (file == nullptr)
        return false;
    fprintf(file, "%s\n", kovResult::kLogHeader);
    for (int i = 0; i < results; ++i) {
        kovResult r;
        // The values follow from i, so each run reads the same log: deal numbers go round 1 to 30,
        // and every third result from i = 0 is a win, 17 of them in a log of 50. In the time the
        // remainder applies to i * 7 alone: i = 1300 gives 600 + 100 = 700.
        r.number = static_cast<uint32_t>(i % 30 + 1);
        r.score = 100 + i % 57;
        r.time = 600 + i * 7 % 9000;
        r.won = i % 3 == 0;
        r.date = 7e8 + i * 613.0;
        char line[kovResult::kLineSize];
        r.Format(line, sizeof line);
        fprintf(file, "%s\n", line);
    }
    // Buffered text may reach the disk only at the close, so a full disk can show up here.
    return fclose(file) == 0;
}

// A temporary data folder and preferences, the player "Bench", and the games file.
bool Prepare()
{
    // Both benchmarks call this, and the second finds the work done. The flag is set at the very
    // end, so after a failure the next call starts over in a new folder.
    static bool ready = false;
    if (ready)
        return true;
    // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
    char pattern[] = "/tmp/larkspire-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return false;
    gFolder = pattern;
    // Both variables must be set before SetFolder, so that the folder it settles on is the
    // temporary one and not the user's own.
    setenv("XDG_DATA_HOME", gFolder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", gFolder.c_str(), 1);
    if (!clDataFile::SetFolder("Larkspire"))
        return false;
    gOptions.SetPlayerName("Bench");

    clXMLDocument doc;
    doc.AddElement("QUORVEL");
    for (int i = 0; i < kGames; ++i) {
        const std::string name = "Game " + std::to_string(i);
        // An added element becomes the one that attributes and children go to, and ParentElement
        // steps back out. HELP, LAYOUT and CARDS each step back to GAME; the last call of the pass
        // returns to QUORVEL for the next game.
        doc.AddElement("GAME");
        doc.SetAttribute("name", name.c_str());
        doc.SetAttribute("code", i + 1);
        doc.AddElement("HELP");
        doc.SetAttribute("icon", i % 20);
        doc.SetAttribute("popular", i % 4 == 0);
        doc.ParentElement();
        doc.AddElement("LAYOUT");
        doc.SetAttribute("width", 8 + i % 6);
        doc.SetAttribute("height", 4 + i % 3);
        doc.ParentElement();
        doc.AddElement("CARDS");
        doc.SetAttribute("decks", 1 + i % 4);
        doc.ParentElement();
        doc.ParentElement();
        char base[32];
        // The games file states no base, so this name has to equal the base the loader gives "Game
        // 0", "Game 1" and so on; otherwise the total checked in the second benchmark falls short.
        snprintf(base, sizeof base, "game%d", i);
        if (!WriteLog(base, 50))
            return false;
    }
    const std::string games = gFolder + "/bench.kovgames";
    if (!doc.SaveCompressed(games.c_str()))
        return false;
    if (!WriteLog("big", 2000))
        return false;
    ready = true;
    return true;
}

void BM_OpenStatisticsOf2000Results(benchmark::State& state)
{
    if (!Prepare()) {
        state.SkipWithError("no data folder");
        return;
    }
    kovStatistics store;
    for (auto _ : state) {
        store.Open("big", "Big", false);
        benchmark::DoNotOptimize(store.all.played);
    }
    // Checked after the timing, so a log that did not load gives an error and not a flatteringly
    // short time.
    if (store.normal.played != 2000)
        state.SkipWithError("the log was not read");
}
BENCHMARK(BM_OpenStatisticsOf2000Results)->Unit(benchmark::kMillisecond);

void BM_LoadGamesGroupsAndStatistics(benchmark::State& state)
{
    if (!Prepare()) {
        state.SkipWithError("no data folder");
        return;
    }
    const std::string games = gFolder + "/bench.kovgames";
    kovStatistics store;
    uint32_t played = 0;
    for (auto _ : state) {
        kovGameInfo::LoadGames(games.c_str(), nullptr);
        kovGameGroupFile::LoadGroups();
        // Started again on each pass, so it ends as the total of one pass: 101 games x 50 results
        // = 5050.
        played = 0;
        for (uint32_t i = 0; i < gGameInfoCount; ++i) {
            store.Open(gGameInfoTable[i].base.GetString(), gGameInfoTable[i].name.GetString(),
                       false);
            played += store.all.played;
        }
        benchmark::DoNotOptimize(played);
    }
    if (gGameInfoCount != kGames || gGroupCount == 0 || played != kGames * 50)
        state.SkipWithError("the catalogue was not loaded");
}
BENCHMARK(BM_LoadGamesGroupsAndStatistics)->Unit(benchmark::kMillisecond);

} // namespace
