// The Hint search and the automatic play after a move, on the busiest dealt tables: two packs
// on ten tableau piles of ten face-up cards and four single-card reserves (every card of a pile
// can start a run, so the hint search tries the most groups against the most piles), over the
// 30 deals. Headless: no window, no card set. And the Hint command as a player who follows it
// meets it over every built-in game: each press timed, the slowest the figure to watch (target:
// under 50 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "BenchPlayer.h"
#include "support/WinSearch.h"

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovGame.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "library/clXMLDocument.h"
#include "table/kovGraphics.h"

namespace {

const char kDefinition[] =
    "<QUORVEL><GAME name='Bench Patience' base='benchpatience' code='1'>"
    "<CARDS decks='2'/>"
    "<LAYOUT width='12' height='8'>"
    "<FOUNDATION count='8'><POSITION type='left' x='2' y='0'/></FOUNDATION>"
    "<TABLEAU count='10'><START count='10' face='up'/><MOVE type='any'/>"
    "<POSITION type='left' x='1' y='1.5'/><SPREAD dy='0.25'/></TABLEAU>"
    "<RESERVE count='4'><START count='1' face='up'/><POSITION type='left' x='11' y='1.5'/>"
    "</RESERVE></LAYOUT><RULES><AUTOPLAY/></RULES></GAME></QUORVEL>";

constexpr int kDeals = 30;

class BenchGame : public kovSolitaireGame {
public:
    explicit BenchGame(kovGameInfo* info) : kovSolitaireGame(info) {}

    bool Build(int deal)
    {
        ReadTemplate();
        deck = new kovDeck();
        graphics = new kovGraphics();
        graphics->deck = deck;
        moves = new kovMoveList();
        if (!CreateDeck())
            return false;
        Deal(deal);
        return true;
    }

    void Deal(int deal)
    {
        gOptions.SetDeal(deal);
        Shuffle();
        DealLayout();
        DoUpdate();
    }
};

struct Record {
    std::string text = kDefinition;
    clXMLDocument document;
    kovGameInfo info;
    bool Read()
    {
        if (!document.Parse(text.data(), static_cast<uint32_t>(text.size())))
            return false;
        document.ResetCursor();
        return document.FindElement("QUORVEL") && document.FindElement("GAME") &&
               kovGameInfo::LoadGame(&document, &info);
    }
};

// One search per iteration, each on the next of the 30 dealt tables. With the argument 1 no
// pile takes anything, so every search tries every group against every pile and finds nothing:
// the longest search these tables can ask for.
void BM_HintSearch(benchmark::State& state)
{
    const bool nothingFits = state.range(0) != 0;
    Record record;
    if (!record.Read()) {
        state.SkipWithError("the definition does not read");
        return;
    }
    gOptions.noStatusText = true;
    std::vector<std::unique_ptr<BenchGame>> games;
    for (int deal = 1; deal <= kDeals; ++deal) {
        games.push_back(std::make_unique<BenchGame>(&record.info));
        if (!games.back()->Build(deal)) {
            state.SkipWithError("the game could not be dealt");
            return;
        }
        for (int32_t p = 0; nothingFits && p < games.back()->pileCount; ++p)
            games.back()->piles[p]->build.sequence = kovSequenceNone;
    }
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state) {
        kovMove move;
        found += games[next]->FindSuggestedMove(move) ? 1 : 0;
        benchmark::DoNotOptimize(move);
        next = (next + 1) % games.size();
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HintSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The automatic play of one after-move step: every card that may go up, one move at a time,
// until none is left; the table is dealt again (untimed) before each run.
void BM_AfterMoveAutoPlay(benchmark::State& state)
{
    Record record;
    if (!record.Read()) {
        state.SkipWithError("the definition does not read");
        return;
    }
    gOptions.noStatusText = true;
    BenchGame game(&record.info);
    if (!game.Build(1)) {
        state.SkipWithError("the game could not be dealt");
        return;
    }
    int deal = 0;
    int64_t played = 0;
    for (auto _ : state) {
        state.PauseTiming();
        deal = deal % kDeals + 1;
        game.Deal(deal);
        *game.GetMoves() = kovMoveList();
        state.ResumeTiming();
        for (int n = 0; n < 104 && game.AutoPlay(false); ++n)
            ++played;
    }
    state.counters["moves"] =
        benchmark::Counter(static_cast<double>(played), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AfterMoveAutoPlay)->Unit(benchmark::kMicrosecond);

// Every built-in game, deals 1 and 2, up to 300 presses of Hint a deal, the pile it points at
// clicked: the time of each press (the search, the tries on the copy, the move played with
// its FORCE rule and automatic play). LARKSPIRE_HINT_BENCH_GAME names one game alone.
void BM_HintFollowedEveryGame(benchmark::State& state)
{
    StageBenchPlayer();
    const std::string path = platform::ResourceFolder() + "/lark1.kovgames";
    if (kovGameInfo::LoadGames(path.c_str(), nullptr) == nullptr) {
        state.SkipWithError(("cannot read " + path).c_str());
        return;
    }
    const char* only = std::getenv("LARKSPIRE_HINT_BENCH_GAME");
    double worst = 0, total = 0;
    int64_t presses = 0;
    std::string slowest;
    for (auto _ : state) {
        for (uint32_t i = 0; i < gBuiltInGameCount; ++i) {
            kovGameInfo* info = &gGameInfoTable[i];
            if (only != nullptr && *only != '\0' && info->name.GetString() != std::string(only))
                continue;
            gOptions.SetGameName(info->name.GetString());
            // One running game at a time: a game started makes itself the current one.
            std::unique_ptr<kovSolitaireGame> game(winsearch::NewSearchGame(info, 0));
            gCurrentGame = game.get();
            if (!game->Initialize()) {
                gCurrentGame = nullptr;
                continue;
            }
            for (int deal = 1; deal <= 2; ++deal) {
                winsearch::DealForLine(*game, deal);
                for (int press = 1; press <= 300 && !gOptions.gameOver; ++press) {
                    const uint32_t cursor = game->GetMoves()->GetCursor();
                    const auto start = std::chrono::steady_clock::now();
                    game->Hint();
                    const double ms = std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start)
                                          .count();
                    ++presses;
                    total += ms;
                    if (ms > worst) {
                        worst = ms;
                        slowest = std::string(info->name.GetString()) + " deal " +
                                  std::to_string(deal) + " press " + std::to_string(press);
                    }
                    if (game->GetMoves()->GetCursor() > cursor)
                        continue;
                    const kovPile* pile = game->PointedPile();
                    if (pile == nullptr)
                        break;
                    const kovCard* card = pile->IsEmpty() ? &pile->base : pile->TopCard();
                    int32_t x = 0, y = 0;
                    game->GetGraphics()->GetCardPosition(card, x, y);
                    game->OnMouseDown(clPoint(x + 3, y + 3));
                    game->OnMouseUp(clPoint(x + 3, y + 3));
                }
            }
            gCurrentGame = nullptr;
        }
    }
    std::fprintf(stderr, "slowest Hint: %.2f ms (%s)\n", worst, slowest.c_str());
    state.counters["presses"] = static_cast<double>(presses);
    state.counters["mean_ms"] = presses > 0 ? total / static_cast<double>(presses) : 0.0;
    state.counters["worst_ms"] = worst;
    kovGameInfo::FreeAll();
}
BENCHMARK(BM_HintFollowedEveryGame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
