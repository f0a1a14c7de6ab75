#include "support/RulesHarness.h"

#include "catalogue/kovOptions.h"
#include "library/clPreferences.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovPile.h"
#include "table/kovDisplay.h"

namespace testsupport {

void RulesHarness::SetUp()
{
    GameHarness::SetUp();
    LoadRecord(kRulesDefinition);
    gDisplay.SetLoadedCardSize(71, 96);
}

void RulesHarness::TearDown()
{
    GameHarness::TearDown();
    gDisplay.SetLoadedCardSize(0, 0);
}

RulesGame* RulesHarness::Start() { return StartGame<RulesGame>(); }

std::vector<std::string> RulesHarness::PlayRandomMoves(RulesGame& game, int n, uint32_t seed)
{
    std::vector<std::string> tables;
    uint32_t state = seed != 0 ? seed : 1;
    auto next = [&state](uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    };
    static const uint32_t kinds[] = {RulesGame::kTableau, RulesGame::kReserve};
    // Every try is counted, so that a table where no move is legal fails the test instead of
    // spinning.
    const int tries = 1000 * (n + 1);
    for (int attempt = 0; static_cast<int>(tables.size()) < n; ++attempt) {
        if (attempt == tries) {
            ADD_FAILURE() << "PlayRandomMoves: only " << tables.size() << " of " << n
                          << " legal moves found in " << tries << " tries";
            break;
        }
        kovMove move;
        const uint32_t choice = next(10);
        if (choice == 0) {
            // Turn the stock's top card face up or down again.
            kovPile* stock = game.PileAt(RulesGame::kStock, 0);
            if (stock->IsEmpty())
                continue;
            const kovCard* top = stock->TopCard();
            move.MakeCardOperation(static_cast<uint32_t>(top->serial),
                                   top->faceDown ? kovMove::kTurnUp : kovMove::kTurnDown);
        } else if (choice == 1) {
            const uint32_t pile = next(4);
            kovPile* from = game.PileAt(RulesGame::kTableau, static_cast<int32_t>(pile));
            if (from->GetCount() < 2)
                continue;
            move.MakeCardOperation(static_cast<uint32_t>(from->CardAt(0u)->serial),
                                   kovMove::kToTop);
        } else {
            const uint32_t fromKind = kinds[next(2)];
            const uint32_t fromPile = next(fromKind == RulesGame::kTableau ? 4 : 2);
            const uint32_t toKind = kinds[next(2)];
            const uint32_t toPile = next(toKind == RulesGame::kTableau ? 4 : 2);
            kovPile* from = game.PileAt(fromKind, static_cast<int32_t>(fromPile));
            kovPile* to = game.PileAt(toKind, static_cast<int32_t>(toPile));
            if (from->IsEmpty() || from == to)
                continue;
            const uint32_t index = next(from->GetCount());
            move.MakeCardsMove(static_cast<uint32_t>(from->CardAt(index)->serial),
                               kovLocation(fromKind, fromPile, index),
                               kovLocation(toKind, toPile, to->GetCount()));
        }
        if (!game.IsMoveLegal(move))
            continue;
        game.PlayMove(&move, false);
        tables.push_back(game.Table());
    }
    return tables;
}

void RulesTable::SetUp()
{
    RulesHarness::SetUp();
    gOptions.autosave = false;
    // A fixed deal: with none stored the game would pick one from the clock, and a test that
    // presses a dealt card would then depend on the time it runs. The game reads its deal
    // from its own key when it starts.
    clPreferences key;
    ASSERT_TRUE(gOptions.CreateGameKey(key, "Test Patience"));
    key.SetInt("Deal", int64_t{7});
    key.Close();
    game = Start();
    ASSERT_NE(game, nullptr);
}

kovPile* RulesTable::Pile(uint32_t kind, uint32_t index) const
{
    return game->PileAt(kind, static_cast<int32_t>(index));
}

uint32_t RulesTable::Count(uint32_t kind, uint32_t index) const
{
    return Pile(kind, index)->GetCount();
}

} // namespace testsupport
