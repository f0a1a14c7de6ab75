// The stock keeps its cards face down, and the cards it brings into play arrive face up: on every waste a stock click deals to, and on
// the spaces that the games filling their gaps from the stock refill after a pair or group
// leaves. A card shown by its back there cannot be seen, and a move cannot pick it up.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameStage.h"
#include "catalogue/kovGameInfo.h"
#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "support/CardNames.h"

namespace {

class DealtFaces : public gamestests::GameStage {
protected:
    std::vector<std::string> Names()
    {
        std::vector<std::string> names = gamestests::BuiltInGameNames();
        EXPECT_NE(kovGameInfo::LoadGames(gamestests::BuiltInGamesPath().c_str(), nullptr), nullptr);
        return names;
    }

    // The first face-down top card among the piles of the kind, as text; empty when none.
    std::string FaceDownTop(uint32_t kind) const
    {
        for (int32_t p = 0; p < game->pileCount; ++p) {
            const kovPile* pile = game->piles[p];
            if (pile->GetKind() == kind && !pile->IsEmpty() && pile->TopCard()->faceDown)
                return testsupport::CardText(pile->TopCard()) + " on pile " +
                       std::to_string(pile->pileIndex);
        }
        return "";
    }
};

// The first face-up card in a stock, as text; empty when none.
std::string FaceUpInStock(const kovSolitaireGame& game)
{
    for (int32_t s = 0; s < game.stockCount; ++s)
        for (uint32_t i = 0; i < game.stocks[s]->GetCount(); ++i)
            if (!game.stocks[s]->CardAt(i)->faceDown)
                return testsupport::CardText(game.stocks[s]->CardAt(i));
    return "";
}

TEST_F(DealtFaces, TheStockDealsFaceUpToWastesAndRefilledSpaces)
{
    for (const std::string& name : Names()) {
        ASSERT_NE(Start(name), nullptr);
        for (int64_t deal : {1, 2, 3}) {
            Deal(deal);
            EXPECT_EQ(FaceDownTop(kovLocation::kWaste), "") << name << ", deal " << deal;
            // A stock dealt face down (all but one game's) stays so; Calculation's is open.
            const bool backs = FaceUpInStock(*game).empty();
            // Where the columns show every top card, the stock's cards land face up on them;
            // in the pairing games a pair goes first, so that the stock has a place to fill.
            const bool openTops = FaceDownTop(kovLocation::kStore).empty();
            kovMove pair;
            if (game->tableauQuick >= kovPairMatchRank &&
                game->tableauQuick <= kovPairMatchConsecutive && game->FindSuggestedMove(pair) &&
                pair.kind == kovMove::kCardPair)
                game->Hint();
            // Clicks on the stock, each followed by its check: through the stock and, where it
            // is turned again, back onto it, its cards shown by their backs.
            for (int click = 0; click < 60 && game->stockCount > 0; ++click) {
                const clPoint point = gamestests::PointOfTop(*game, game->stocks[0]);
                game->OnMouseDown(point);
                game->OnMouseUp(point);
                EXPECT_EQ(FaceDownTop(kovLocation::kWaste), "")
                    << name << ", deal " << deal << ", stock click " << click + 1;
                if (backs) {
                    EXPECT_EQ(FaceUpInStock(*game), "")
                        << name << ", deal " << deal << ", stock click " << click + 1;
                }
                if (openTops) {
                    EXPECT_EQ(FaceDownTop(kovLocation::kStore), "")
                        << name << ", deal " << deal << ", stock click " << click + 1;
                }
            }
            // Where a pair or group leaving is refilled from the stock, the hint removes one.
            if (game->force == kovForceFillSpaceFromStock) {
                Deal(deal);
                kovMove move;
                if (game->FindSuggestedMove(move)) {
                    game->Hint();
                    EXPECT_EQ(FaceDownTop(kovLocation::kStore), "") << name << ", deal " << deal;
                }
            }
        }
        CloseCurrent();
        game = nullptr;
    }
}

// Terrace fills its spaces from the stock right after the base card's move: the cards dealt
// there are played from the columns, so they show their faces, and an undo of the move takes
// the fill back with it.
TEST_F(DealtFaces, TerraceFillsItsColumnsFaceUpAfterTheBaseCard)
{
    ASSERT_FALSE(Names().empty());
    ASSERT_NE(Start("Terrace"), nullptr);
    for (int64_t deal : {1, 2, 3}) {
        Deal(deal);
        const kovPile* column = game->stores[0];
        ASSERT_FALSE(column->IsEmpty());
        kovMove base;
        base.MakeCardsMove(static_cast<uint32_t>(column->TopCard()->serial),
                           kovLocation(kovLocation::kStore, 0, column->TopIndex()),
                           kovLocation(kovLocation::kFoundation, 0, 0));
        ASSERT_TRUE(game->IsMoveLegal(base)) << "deal " << deal;
        const uint32_t stock = game->stocks[0]->GetCount();
        game->PlayMove(&base, false);
        EXPECT_LT(game->stocks[0]->GetCount(), stock) << "deal " << deal << ": no fill";
        for (int32_t i = 0; i < game->storeCount; ++i) {
            EXPECT_FALSE(game->stores[i]->IsEmpty()) << "deal " << deal << ", column " << i;
            for (uint32_t c = 0; c < game->stores[i]->GetCount(); ++c)
                EXPECT_FALSE(game->stores[i]->CardAt(c)->faceDown)
                    << "deal " << deal << ": " << testsupport::CardText(game->stores[i]->CardAt(c))
                    << " on column " << i;
        }
        game->Undo();
        EXPECT_EQ(game->stocks[0]->GetCount(), stock) << "deal " << deal;
        EXPECT_EQ(FaceUpInStock(*game), "") << "deal " << deal;
    }
    CloseCurrent();
    game = nullptr;
}

} // namespace
