// The winnability search over every built-in game: for each game, the numbered deals from 1
// on, each with a node budget, until one is won; a game none of whose deals is won within the
// budgets is tried from stacked packs. Prints, per game, the deal or stacking won, the nodes
// played and the length of the line; the benchmark's time is the whole sweep. Headless: the
// running games draw on no window.
//
// With LARKSPIRE_WIN_LINES set to a path, the winning lines are written there in the form the
// built-in games' test replays (tests/games/data/winning-lines.txt).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovGame.h"
#include "library/clDataFile.h"
#include "platform/Folders.h"
#include "support/WinSearch.h"
#include "table/kovDisplay.h"

namespace {

constexpr int kDeals = 60;                // numbered deals tried per game at most
constexpr uint64_t kNodesPerDeal = 4000;  // moves played per deal at most
constexpr uint64_t kNodesPerGame = 30000; // moves played over a game's numbered deals
constexpr uint64_t kNodesPerStacking = 6000;

struct GameOutcome {
    std::string name;
    bool won = false;
    int64_t deal = 0;
    int stacking = 0;
    uint64_t nodes = 0;
    uint32_t mostHome = 0;
    int dealsTried = 0;     // numbered deals searched
    int stackingsTried = 0; // stacked packs searched
    std::string line;
    std::string problem;
};

void Stage()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    char pattern[] = "/tmp/larkspire-winsearch-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    clDataFile::SetFolder("Larkspire");
    gOptions.ResetPlayerFields();
    gOptions.SetPlayerName("Bench");
    gOptions.autosave = false;
    gOptions.confirm = false;
    gOptions.prompt = false;
    gOptions.animation = false;
    gOptions.dealanimation = false;
    gOptions.undoanimation = false;
    gDisplay.SetLoadedCardSize(71, 96);
}

// LARKSPIRE_WIN_EFFORT multiplies every budget (a longer search for lines the default misses).
uint64_t Effort()
{
    const char* text = std::getenv("LARKSPIRE_WIN_EFFORT");
    const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 1;
    return value >= 1 && value <= 1000 ? static_cast<uint64_t>(value) : 1;
}

GameOutcome SearchGame(kovGameInfo* info)
{
    GameOutcome outcome;
    outcome.name = info->name.GetString();
    gOptions.SetGameName(info->name.GetString());
    // LARKSPIRE_WIN_STACKING limits the search to one stacking (0: the numbered deals).
    const char* only = std::getenv("LARKSPIRE_WIN_STACKING");
    for (int stacking = 0; stacking < winsearch::kStackings && !outcome.won; ++stacking) {
        if (only != nullptr && *only != '\0' && std::atoi(only) != stacking)
            continue;
        kovSolitaireGame* game = winsearch::NewSearchGame(info, stacking);
        gCurrentGame = game;
        if (!game->Initialize()) {
            outcome.problem = "does not start";
            delete game;
            gCurrentGame = nullptr;
            return outcome;
        }
        const int deals = stacking == 0 ? kDeals : 1;
        for (int deal = 1; deal <= deals && !outcome.won; ++deal) {
            if (stacking == 0 && outcome.nodes >= kNodesPerGame * Effort())
                break;
            winsearch::DealForLine(*game, deal);
            ++(stacking == 0 ? outcome.dealsTried : outcome.stackingsTried);
            winsearch::Limits limits;
            limits.nodes = (stacking == 0 ? kNodesPerDeal : kNodesPerStacking) * Effort();
            if (const char* idle = std::getenv("LARKSPIRE_WIN_IDLE"))
                limits.idleMoves = static_cast<uint32_t>(std::strtoul(idle, nullptr, 10));
            const winsearch::Result result = winsearch::Search(*game, limits);
            outcome.nodes += result.nodes;
            outcome.mostHome = std::max(outcome.mostHome, result.mostHome);
            if (!result.problem.empty() && outcome.problem.empty())
                outcome.problem = result.problem;
            if (result.won) {
                outcome.won = true;
                outcome.deal = deal;
                outcome.stacking = stacking;
                outcome.line = winsearch::LineText(result.line);
            }
        }
        delete game;
        gCurrentGame = nullptr;
    }
    gOptions.gameOver = false;
    return outcome;
}

// LARKSPIRE_WIN_GAMES, a list of names separated by commas, limits the sweep to those games.
bool Chosen(const std::string& name)
{
    const char* only = std::getenv("LARKSPIRE_WIN_GAMES");
    if (only == nullptr || *only == '\0')
        return true;
    return ("," + std::string(only) + ",").find("," + name + ",") != std::string::npos;
}

// Writes the lines found; the lines the file holds already for games not won in this run
// (a run limited to some games, or with a smaller budget) are kept.
void WriteLines(const std::vector<GameOutcome>& outcomes)
{
    const char* path = std::getenv("LARKSPIRE_WIN_LINES");
    if (path == nullptr || *path == '\0')
        return;
    std::map<std::string, std::string> lines;
    {
        std::ifstream old(path);
        std::string text;
        while (std::getline(old, text))
            if (!text.empty() && text[0] != '#')
                lines[text.substr(0, text.find('\t'))] = text;
    }
    for (const GameOutcome& outcome : outcomes)
        if (outcome.won)
            lines[outcome.name] = outcome.name + '\t' + std::to_string(outcome.deal) + '\t' +
                                  winsearch::StackingName(outcome.stacking) + '\t' + outcome.line;
    std::ofstream file(path);
    file << "# Winning lines of the built-in games, found by bench_win_search: name, deal,\n"
            "# stacking of the pack, actions (see tests/support/WinSearch.h), TAB-separated.\n";
    for (uint32_t i = 0; i < gBuiltInGameCount; ++i) {
        const auto found = lines.find(gGameInfoTable[i].name.GetString());
        if (found != lines.end())
            file << found->second << '\n';
    }
}

void BM_WinSearchAllGames(benchmark::State& state)
{
    Stage();
    const std::string path = platform::ResourceFolder() + "/lark1.kovgames";
    if (kovGameInfo::LoadGames(path.c_str(), nullptr) == nullptr) {
        state.SkipWithError(("cannot read " + path).c_str());
        return;
    }
    std::vector<GameOutcome> outcomes;
    for (auto _ : state) {
        outcomes.clear();
        for (uint32_t i = 0; i < gBuiltInGameCount; ++i)
            if (Chosen(gGameInfoTable[i].name.GetString())) {
                outcomes.push_back(SearchGame(&gGameInfoTable[i]));
                const GameOutcome& o = outcomes.back();
                std::fprintf(stderr, "%s: %s, %llu nodes\n", o.name.c_str(),
                             o.won ? "won" : "not won", static_cast<unsigned long long>(o.nodes));
            }
    }
    uint64_t nodes = 0;
    int won = 0, stacked = 0;
    for (const GameOutcome& o : outcomes) {
        nodes += o.nodes;
        won += o.won ? 1 : 0;
        stacked += o.won && o.stacking != 0 ? 1 : 0;
        std::printf("%-24s %-8s deal %2lld %-11s %8llu nodes %4zu actions; tried %2d deals and "
                    "%d stacked packs, most cards home %3u %s\n",
                    o.name.c_str(), o.won ? "won" : "NOT WON", static_cast<long long>(o.deal),
                    winsearch::StackingName(o.stacking), static_cast<unsigned long long>(o.nodes),
                    o.line.empty() ? size_t(0)
                                   : size_t(std::count(o.line.begin(), o.line.end(), ' ') + 1),
                    o.dealsTried, o.stackingsTried, o.mostHome, o.problem.c_str());
    }
    std::fflush(stdout);
    WriteLines(outcomes);
    state.counters["games"] = static_cast<double>(outcomes.size());
    state.counters["won"] = won;
    state.counters["stacked"] = stacked;
    state.counters["nodes"] = static_cast<double>(nodes);
    kovGameInfo::FreeAll();
}
BENCHMARK(BM_WinSearchAllGames)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
