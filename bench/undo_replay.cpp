// Undoing the last move of a 1,000-move game when that move cannot be reversed directly (a card
// brought to the top of its pile): the deal is made again from its number and the 999 moves
// before it are replayed, each tested by the pile rules. Headless: no window, no card set.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "engine/model/game/kovSolitaireTemplate.h"
#include "library/clRandom.h"
#include "library/clXMLDocument.h"
#include "table/kovGraphics.h"

namespace {

const char kDefinition[] =
    "<QUORVEL><GAME name='Bench Patience' base='benchpatience' code='1'>"
    "<CARDS decks='1'/>"
    "<LAYOUT width='10' height='6'>"
    "<STOCK><POSITION x='0' y='0'/></STOCK>"
    "<FOUNDATION count='4'><POSITION type='left' x='2' y='0'/></FOUNDATION>"
    "<TABLEAU count='7'><START count='5' face='up'/><BUILD type='any'/><MOVE type='any'/>"
    "<POSITION type='left' x='2' y='1.5'/><SPREAD dy='0.25'/></TABLEAU>"
    "<RESERVE count='2'><START count='1' face='up'/><POSITION type='left' x='9' y='1.5'/></RESERVE>"
    "</LAYOUT></GAME></QUORVEL>";

// The pack in shuffled order, each pile its start count face up, the stock the rest face down.
class BenchGame : public kovSolitaireTemplate {
public:
    explicit BenchGame(kovGameInfo* info) : kovSolitaireTemplate(info) {}

    bool Build()
    {
        ReadTemplate();
        deck = new kovDeck();
        if (!deck->Create(1, 0))
            return false;
        graphics = new kovGraphics();
        graphics->deck = deck;
        moves = new kovMoveList();
        gOptions.SetDeal(7);
        gRandom.SetSeed(CurrentDeal());
        Shuffle();
        DealLayout();
        return true;
    }

    void Shuffle() override
    {
        deck->ResetOrder();
        deck->Shuffle();
    }

    void DealLayout() override
    {
        for (int32_t i = 0; i < pileCount; ++i)
            piles[i]->Clear();
        int32_t position = 0;
        for (int32_t i = 1; i < pileCount; ++i) {
            for (uint32_t n = 0; n < piles[i]->startCount; ++n) {
                kovCard* card = deck->GetCard(position++);
                card->faceDown = 0;
                card->blocked = 0;
                piles[i]->AddCard(card);
            }
        }
        while (kovCard* card = deck->GetCard(position++)) {
            card->faceDown = 1;
            card->blocked = 1;
            stocks[0]->AddCard(card);
        }
        for (int32_t i = 0; i < pileCount; ++i)
            piles[i]->Layout();
    }

    // Plays legal cards moves between the tableau piles and reserves from a generator of its
    // own, then one card brought to the top of its pile.
    bool PlayGame(uint32_t count)
    {
        uint32_t state = 12345;
        auto next = [&state](uint32_t bound) {
            state = state * 1103515245u + 12345u;
            return (state >> 8) % bound;
        };
        uint32_t tries = 0;
        while (moves->GetCount() + 1 < count) {
            if (++tries > count * 100)
                return false;
            const bool fromReserve = next(4) == 0;
            const bool toReserve = next(4) == 0;
            const uint32_t fromKind = fromReserve ? kovLocation::kReserve : kovLocation::kStore;
            const uint32_t toKind = toReserve ? kovLocation::kReserve : kovLocation::kStore;
            const uint32_t fromPile = next(fromReserve ? 2 : 7);
            const uint32_t toPile = next(toReserve ? 2 : 7);
            kovPile* from = PileAt(fromKind, static_cast<int32_t>(fromPile));
            kovPile* to = PileAt(toKind, static_cast<int32_t>(toPile));
            if (from->IsEmpty() || from == to)
                continue;
            // Short runs keep the piles from piling up in one place.
            const uint32_t n = from->GetCount();
            const uint32_t index = n - 1 - next(n < 3 ? n : 3);
            kovMove move;
            move.MakeCardsMove(static_cast<uint32_t>(from->CardAt(index)->serial),
                               kovLocation(fromKind, fromPile, index),
                               kovLocation(toKind, toPile, to->GetCount()));
            if (ApplyMove(move))
                moves->Add(move);
        }
        const kovPile* pile = nullptr;
        for (int32_t i = 0; i < storeCount && pile == nullptr; ++i)
            if (stores[i]->GetCount() > 1)
                pile = stores[i];
        if (pile == nullptr)
            return false;
        kovMove last;
        last.MakeCardOperation(static_cast<uint32_t>(pile->CardAt(0u)->serial), kovMove::kToTop);
        if (!ApplyMove(last))
            return false;
        moves->Add(last);
        return moves->GetCount() == count;
    }
};

void BM_UndoByReplayOf1000Moves(benchmark::State& state)
{
    std::string text = kDefinition;
    clXMLDocument document;
    kovGameInfo record;
    bool read = document.Parse(text.data(), static_cast<uint32_t>(text.size()));
    if (read) {
        document.ResetCursor();
        read = document.FindElement("QUORVEL") && document.FindElement("GAME") &&
               kovGameInfo::LoadGame(&document, &record);
    }
    if (!read) {
        state.SkipWithError("the definition does not read");
        return;
    }
    gOptions.noStatusText = true;
    BenchGame game(&record);
    if (!game.Build() || !game.PlayGame(1000)) {
        state.SkipWithError("the game could not be played");
        return;
    }
    kovMoveList* history = game.GetMoves();
    for (auto _ : state) {
        game.Undo();
        state.PauseTiming();
        if (history->GetCursor() != 999)
            state.SkipWithError("the undo did not take back the last move");
        game.Redo();
        state.ResumeTiming();
    }
    state.counters["moves replayed"] = 999;
}
BENCHMARK(BM_UndoByReplayOf1000Moves)->Unit(benchmark::kMillisecond);

} // namespace
