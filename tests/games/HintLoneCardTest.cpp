// Hint proposes taking a lone card off the table where the game removes one by itself: a King
// in Pyramid, whose pairs add up to thirteen. On the opening deals below a lone King is the
// only move the table offers, so the hint must find it rather than say there is none.
#include <gtest/gtest.h>

#include "GameStage.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"

namespace {

class HintLoneCard : public gamestests::GameStage {};

TEST_F(HintLoneCard, PyramidHintTakesAKingAwayAlone)
{
    ASSERT_NE(Start("Pyramid"), nullptr);
    for (int64_t deal : {8, 21}) {
        Deal(deal);
        kovMove move;
        ASSERT_TRUE(game->FindSuggestedMove(move)) << "deal " << deal;
        ASSERT_EQ(move.kind, kovMove::kCardPair) << "deal " << deal;
        EXPECT_EQ(move.value1, move.value2) << "deal " << deal;
        const kovCard* card = game->CardOfSerial(move.value1);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->IsKing()) << "deal " << deal;

        // The Hint command plays it: the King leaves the table as one recorded move.
        game->Hint();
        EXPECT_EQ(game->GetMoves()->GetCursor(), 1u) << "deal " << deal;
        EXPECT_EQ(gamestests::CardsRemovedByMoves(*game), 1u) << "deal " << deal;
    }
}

} // namespace
