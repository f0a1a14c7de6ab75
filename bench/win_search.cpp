// The winnability search over every built-in game: for each game, the numbered deals from 1
// on, each with a node budget, until one is won; a game none of whose deals is won within the
// budgets is tried from stacked packs, each stacked order as stacked and then mixed (deals 2
// on of the order), until a line wins that makes every kind of move the game's tableau allows
// on a pack that the search cannot win without those moves.
// Prints, per game, the deal or stacking won, the nodes played and the length of the line; the
// benchmark's time is the whole sweep. Headless: the running games draw on no window.
//
// With LARKSPIRE_WIN_LINES set to a path, the budget is read from the file there (its "budget"
// line) and the winning lines are written there in the form the built-in games' test replays
// (tests/games/data/winning-lines.txt).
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
#include "BenchPlayer.h"
#include "support/WinSearch.h"
#include "table/kovDisplay.h"

namespace {

// The search's budget, as the lines file keeps it: numbered deals tried per game at most, moves
// played per deal at most, moves played over a game's numbered deals, moves per stacked pack,
// and the deals (mixes) of every stacked order.
struct Budget {
    uint64_t deals = 60;
    uint64_t nodesPerDeal = 4000;
    uint64_t nodesPerGame = 30000;
    uint64_t nodesPerStacking = 6000;
    uint64_t mixes = 40;
};

Budget gBudget;

// The file's "budget" line, where it has one.
void ReadBudget(const char* path)
{
    std::ifstream file(path);
    for (std::string text; std::getline(file, text);) {
        if (text.rfind("budget\t", 0) != 0)
            continue;
        uint64_t values[5] = {};
        if (std::sscanf(text.c_str(), "budget\t%lu\t%lu\t%lu\t%lu\t%lu", &values[0], &values[1],
                        &values[2], &values[3], &values[4]) == 5 &&
            std::find(std::begin(values), std::end(values), 0u) == std::end(values)) {
            gBudget = {values[0], values[1], values[2], values[3], values[4]};
        }
    }
}

struct GameOutcome {
    std::string name;
    bool won = false;
    int64_t deal = 0;
    int stacking = 0;
    uint64_t nodes = 0;
    uint32_t mostHome = 0;
    int dealsTried = 0;       // numbered deals searched
    int stackingsTried = 0;   // stacked packs searched
    uint32_t homeOnDeals = 0; // the most cards home on the numbered deals
    std::string line;
    bool tableauNeeded = true; // a stacked pack that the search cannot win without the tableau
    std::string problem;
};

void Stage()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    StageBenchPlayer();
}

// LARKSPIRE_WIN_EFFORT multiplies every budget (a longer search for lines the default misses).
uint64_t Effort()
{
    const char* text = std::getenv("LARKSPIRE_WIN_EFFORT");
    const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 1;
    return value >= 1 && value <= 1000 ? static_cast<uint64_t>(value) : 1;
}

// The kinds of tableau move the line makes, replayed from the deal; the game is left dealt.
uint32_t KindsMade(kovSolitaireGame& game, int64_t deal, const std::vector<winsearch::Action>& line)
{
    winsearch::DealForLine(game, deal);
    uint32_t made = 0;
    for (const winsearch::Action& action : line) {
        made |= winsearch::MoveKindOf(game, action);
        if (!winsearch::Play(game, action))
            break;
    }
    gOptions.gameOver = false;
    return made;
}

GameOutcome SearchGame(kovGameInfo* info)
{
    GameOutcome outcome;
    outcome.name = info->name.GetString();
    gOptions.SetGameName(info->name.GetString());
    // LARKSPIRE_WIN_STACKING limits the search to one stacking (0: the numbered deals).
    const char* only = std::getenv("LARKSPIRE_WIN_STACKING");
    const auto chosen = [only](int stacking) {
        return only == nullptr || *only == '\0' || std::atoi(only) == stacking;
    };
    struct Found {
        int64_t deal = 0;
        int stacking = 0;
        std::string line;
    } fallback;
    const auto search = [&](kovSolitaireGame* game, int stacking, int64_t deal) {
        winsearch::DealForLine(*game, deal);
        ++(stacking == 0 ? outcome.dealsTried : outcome.stackingsTried);
        winsearch::Limits limits;
        limits.nodes = (stacking == 0 ? gBudget.nodesPerDeal : gBudget.nodesPerStacking) * Effort();
        if (stacking != 0)
            limits.favour = winsearch::TableauMoveKinds(*game);
        if (const char* idle = std::getenv("LARKSPIRE_WIN_IDLE"))
            limits.idleMoves = static_cast<uint32_t>(std::strtoul(idle, nullptr, 10));
        winsearch::Result result = winsearch::Search(*game, limits);
        // Where trying the tableau's moves first loses the way, the search in its usual order.
        if (!result.won && limits.favour != 0) {
            outcome.nodes += result.nodes;
            winsearch::DealForLine(*game, deal);
            limits.favour = 0;
            result = winsearch::Search(*game, limits);
        }
        outcome.nodes += result.nodes;
        outcome.mostHome = std::max(outcome.mostHome, result.mostHome);
        if (stacking == 0)
            outcome.homeOnDeals = std::max(outcome.homeOnDeals, result.mostHome);
        if (!result.problem.empty() && outcome.problem.empty())
            outcome.problem = result.problem;
        if (!result.won)
            return;
        // A stacked pack must put the tableau to work: its line makes every kind of move the
        // tableau allows, and without them the search does not win it.
        const uint32_t allowed = winsearch::TableauMoveKinds(*game);
        if (stacking != 0 && allowed != 0) {
            if ((KindsMade(*game, deal, result.line) & allowed) != allowed)
                return;
            winsearch::DealForLine(*game, deal);
            winsearch::Limits without = limits;
            without.favour = 0;
            without.forbid = allowed;
            const winsearch::Result easy = winsearch::Search(*game, without);
            outcome.nodes += easy.nodes;
            // Kept in case no pack needs the tableau: the first line that shows it at work.
            if (easy.won) {
                if (fallback.line.empty())
                    fallback = {deal, stacking, winsearch::LineText(result.line)};
                return;
            }
        }
        outcome.won = true;
        outcome.deal = deal;
        outcome.stacking = stacking;
        outcome.line = winsearch::LineText(result.line);
    };
    // One running game at a time: a game started makes itself the current one.
    bool starts = true;
    const auto attempt = [&](int stacking, uint64_t first, uint64_t last) {
        kovSolitaireGame* game = winsearch::NewSearchGame(info, stacking);
        gCurrentGame = game;
        if (!game->Initialize()) {
            outcome.problem = "does not start";
            starts = false;
        }
        for (uint64_t deal = first; deal <= last && !outcome.won && starts; ++deal) {
            if (stacking == 0 && outcome.nodes >= gBudget.nodesPerGame * Effort())
                break;
            search(game, stacking, int64_t(deal));
        }
        delete game;
        gCurrentGame = nullptr;
    };
    if (chosen(0))
        attempt(0, 1, gBudget.deals);
    // The stacked orders as stacked first, then their mixes, the lightest first.
    for (uint64_t deal = 1; deal <= gBudget.mixes && !outcome.won && starts; ++deal)
        for (int stacking = 1; stacking < winsearch::kStackings && !outcome.won; ++stacking)
            if (chosen(stacking))
                attempt(stacking, deal, deal);
    if (!outcome.won && !fallback.line.empty()) {
        outcome.won = true;
        outcome.tableauNeeded = false;
        outcome.deal = fallback.deal;
        outcome.stacking = fallback.stacking;
        outcome.line = fallback.line;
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
            if (!text.empty() && text[0] != '#' && text.rfind("budget\t", 0) != 0)
                lines[text.substr(0, text.find('\t'))] = text;
    }
    for (const GameOutcome& outcome : outcomes) {
        if (!outcome.won)
            continue;
        const std::string why =
            outcome.stacking == 0
                ? "-"
                : "no deal of 1 to " + std::to_string(outcome.dealsTried) +
                      " won within the budget (at most " + std::to_string(outcome.homeOnDeals) +
                      " cards home)" +
                      (outcome.tableauNeeded ? ""
                                             : "; no stacked pack tried needs the tableau's moves");
        lines[outcome.name] = outcome.name + '\t' + std::to_string(outcome.deal) + '\t' +
                              winsearch::StackingName(outcome.stacking) + '\t' + why + '\t' +
                              outcome.line;
    }
    std::ofstream file(path);
    file
        << "# Winning lines of the built-in games, found by bench_win_search, TAB-separated: "
           "name,\n"
           "# deal, stacking of the pack, why the pack is stacked (\"-\" for a numbered deal),\n"
           "# actions (see tests/support/WinSearch.h). The budget the search keeps to: numbered\n"
           "# deals tried, moves a deal, moves over a game's deals, moves a stacked pack, and the\n"
           "# deals (mixes) of every stacked order.\n"
        << "budget\t" << gBudget.deals << '\t' << gBudget.nodesPerDeal << '\t'
        << gBudget.nodesPerGame << '\t' << gBudget.nodesPerStacking << '\t' << gBudget.mixes
        << '\n';
    for (uint32_t i = 0; i < gBuiltInGameCount; ++i) {
        const auto found = lines.find(gGameInfoTable[i].name.GetString());
        if (found != lines.end())
            file << found->second << '\n';
    }
}

void BM_WinSearchAllGames(benchmark::State& state)
{
    Stage();
    if (const char* path = std::getenv("LARKSPIRE_WIN_LINES"); path != nullptr && *path != '\0')
        ReadBudget(path);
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
