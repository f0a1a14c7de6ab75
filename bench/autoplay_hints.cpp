// The Hint search and the automatic play after a move, on the busiest dealt tables: two packs
// on ten tableau piles of ten face-up cards and four single-card reserves (every card of a pile
// can start a run, so the hint search tries the most groups against the most piles), over the
// 30 deals. Headless: no window, no card set.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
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

} // namespace
