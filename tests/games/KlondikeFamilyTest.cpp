// The Klondike family of the built-in file against the public rules of its games: the tables
// they deal, how often their stock may be gone through, and a winning line of Klondike played
// through the engine to the win.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameStage.h"
#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "support/CardNames.h"
#include "support/StackedTable.h"
#include "table/kovTimer.h"

namespace {

using gamestests::CheckConservation;
using gamestests::PointOfCard;
using gamestests::PointOfTop;

class KlondikeFamily : public gamestests::GameStage {
protected:
    kovPile* Pile(uint32_t kind, int32_t index) const { return game->PileAt(kind, index); }
    kovPile* Column(int32_t i) const { return Pile(kovLocation::kStore, i); }
    kovPile* Stock() const { return Pile(kovLocation::kStock, 0); }
    kovPile* Foundation(int32_t i) const { return Pile(kovLocation::kFoundation, i); }

    // The move of a pile's top card onto a foundation.
    kovMove ToFoundation(const kovPile* from, int32_t foundation) const
    {
        kovLocation source, target;
        from->GetLocation(source);
        source.index = from->TopIndex();
        Foundation(foundation)->GetLocation(target);
        target.index = Foundation(foundation)->GetCount();
        kovMove move;
        move.MakeCardsMove(static_cast<uint32_t>(from->TopCard()->serial), source, target);
        return move;
    }
};

// What a fresh deal of each game looks like by its rules: the columns' sizes, whether only
// their top cards are face up, the stock left over and the foundations.
struct DealtShape {
    const char* name;
    std::vector<uint32_t> columns;
    bool onlyTopFaceUp;
    uint32_t stock;
    int32_t foundations;
    bool waste;
};

const std::vector<uint32_t> kOneToSeven = {1, 2, 3, 4, 5, 6, 7};

const DealtShape kShapes[] = {
    {"Klondike", kOneToSeven, true, 24, 4, true},
    {"Klondike Draw Three", kOneToSeven, true, 24, 4, true},
    {"Vegas Klondike", kOneToSeven, true, 24, 4, true},
    {"Trigon", kOneToSeven, true, 24, 4, true},
    {"Thumb and Pouch", kOneToSeven, true, 24, 4, true},
    {"Thoughtful", kOneToSeven, false, 24, 4, true},
    {"Saratoga", kOneToSeven, false, 24, 4, true},
    {"Whitehead", kOneToSeven, false, 24, 4, true},
    {"Double Klondike", {1, 2, 3, 4, 5, 6, 7, 8, 9}, true, 59, 8, true},
    {"Gargantua", {1, 2, 3, 4, 5, 6, 7, 8, 9}, true, 59, 8, true},
    {"Westcliff", std::vector<uint32_t>(10, 3), true, 22, 4, true},
    {"EastHaven", std::vector<uint32_t>(7, 3), true, 31, 4, false},
    {"Gypsy", std::vector<uint32_t>(8, 3), true, 80, 8, false},
    // One card more goes to the first foundation.
    {"Agnes Sorel", kOneToSeven, false, 23, 4, false},
};

TEST_F(KlondikeFamily, DealtTablesFollowTheRules)
{
    for (const DealtShape& shape : kShapes) {
        ASSERT_NE(Start(shape.name), nullptr);
        for (int64_t deal : {1, 2, 17, 123456789}) {
            SCOPED_TRACE(std::string(shape.name) + ", deal " + std::to_string(deal));
            Deal(deal);
            EXPECT_EQ(CheckConservation(*game), "");
            ASSERT_EQ(game->storeCount, static_cast<int32_t>(shape.columns.size()));
            for (int32_t i = 0; i < game->storeCount; ++i) {
                const kovPile* column = Column(i);
                ASSERT_EQ(column->GetCount(), shape.columns[static_cast<size_t>(i)])
                    << "column " << i;
                for (uint32_t c = 0; c < column->GetCount(); ++c) {
                    const bool up = !column->CardAt(c)->faceDown;
                    EXPECT_EQ(up, !shape.onlyTopFaceUp || c == column->TopIndex())
                        << "column " << i << ": " << testsupport::PileText(column);
                }
            }
            ASSERT_EQ(game->stockCount, 1);
            EXPECT_EQ(Stock()->GetCount(), shape.stock);
            for (uint32_t c = 0; c < Stock()->GetCount(); ++c)
                EXPECT_TRUE(Stock()->CardAt(c)->faceDown) << "stock card " << c;
            EXPECT_EQ(game->foundationCount, shape.foundations);
            EXPECT_EQ(game->wasteCount, shape.waste ? 1 : 0);
        }
        CloseCurrent();
        game = nullptr;
    }
}

TEST_F(KlondikeFamily, AgnesSorelFoundationsStartFromTheCardAfterTheDeal)
{
    ASSERT_NE(Start("Agnes Sorel"), nullptr);
    for (int64_t deal = 1; deal <= 6; ++deal) {
        SCOPED_TRACE("deal " + std::to_string(deal));
        Deal(deal);
        ASSERT_EQ(Foundation(0)->GetCount(), 1u);
        const uint32_t base = static_cast<uint32_t>(Foundation(0)->BottomCard()->GetRank());
        for (int32_t f = 1; f < 4; ++f) {
            EXPECT_TRUE(Foundation(f)->IsEmpty());
            EXPECT_EQ(Foundation(f)->baseRank, base) << "foundation " << f;
        }
        // A space takes the rank below the foundations' base (the King below an Ace).
        const uint32_t below = base == 1 ? 13 : base - 1;
        for (int32_t i = 0; i < game->storeCount; ++i)
            EXPECT_EQ(Column(i)->baseRank, below) << "column " << i;
        if (base == 1)
            continue;
        // A foundation built from its base up to the King goes on with the Ace and ends with
        // the rank below its base.
        static const char kRanks[] = "A23456789TJQK";
        std::string upToKing;
        for (uint32_t r = base; r <= 13; ++r)
            upToKing += std::string(1, kRanks[r - 1]) + "H ";
        const std::string belowBase = std::string(1, kRanks[below - 1]) + "H";
        testsupport::Table(*game).Put(Foundation(0), upToKing).Put(Column(0), "AH");
        EXPECT_TRUE(game->IsMoveLegal(ToFoundation(Column(0), 0))) << upToKing << "then AH";
        std::string aroundTheCorner = upToKing;
        for (uint32_t r = 1; r < below; ++r)
            aroundTheCorner += std::string(1, kRanks[r - 1]) + "H ";
        testsupport::Table(*game)
            .Put(Foundation(0), aroundTheCorner)
            .Put(Column(0), belowBase)
            .Put(Column(1), "AS");
        EXPECT_TRUE(game->IsMoveLegal(ToFoundation(Column(0), 0))) << "then " << belowBase;
        EXPECT_FALSE(game->IsMoveLegal(ToFoundation(Column(1), 0))) << "AS on the hearts";
    }
}

// Clicks the stock (its top card, or its base when empty) until it will deal no more, and
// counts the passes: the first, and one for every time the waste went back.
int CountStockPasses(kovSolitaireGame& game, kovPile* stock)
{
    int passes = 1;
    for (int click = 0; click < 400 && passes < 6; ++click) {
        const bool empty = stock->IsEmpty();
        const clPoint point = PointOfTop(game, stock);
        const uint32_t before = game.GetMoves()->GetCount();
        game.OnMouseDown(point);
        game.OnMouseUp(point);
        if (game.GetMoves()->GetCount() == before)
            break; // the stock does nothing any more
        if (empty && !stock->IsEmpty())
            ++passes;
    }
    return passes;
}

TEST_F(KlondikeFamily, TheStockIsGoneThroughAsOftenAsTheRulesAllow)
{
    struct Case {
        const char* name;
        int passes; // 6: as often as the player likes
    };
    const Case cases[] = {
        {"Klondike", 6},  {"Klondike Draw Three", 6}, {"Vegas Klondike", 1},
        {"Saratoga", 3},  {"Gargantua", 3},           {"Westcliff", 1},
        {"Whitehead", 1}, {"Thumb and Pouch", 1},     {"Thoughtful", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(c.name), nullptr);
        gOptions.autoplay = false;
        Deal(5);
        EXPECT_EQ(CountStockPasses(*game, Stock()), c.passes);
        EXPECT_EQ(CheckConservation(*game), "");
        CloseCurrent();
        game = nullptr;
    }
}

TEST_F(KlondikeFamily, StockDealsToEveryColumnInEastHavenAndGypsy)
{
    for (const char* name : {"EastHaven", "Gypsy", "Agnes Sorel"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(Start(name), nullptr);
        gOptions.autoplay = false;
        Deal(3);
        std::vector<uint32_t> sizes;
        for (int32_t i = 0; i < game->storeCount; ++i)
            sizes.push_back(Column(i)->GetCount());
        const uint32_t stock = Stock()->GetCount();
        const clPoint point = PointOfTop(*game, Stock());
        game->OnMouseDown(point);
        game->OnMouseUp(point);
        EXPECT_EQ(Stock()->GetCount(), stock - static_cast<uint32_t>(game->storeCount));
        for (int32_t i = 0; i < game->storeCount; ++i) {
            EXPECT_EQ(Column(i)->GetCount(), sizes[static_cast<size_t>(i)] + 1) << i;
            EXPECT_FALSE(Column(i)->TopCard()->faceDown) << i;
        }
        CloseCurrent();
        game = nullptr;
    }
}

// A Klondike deal stacked so that every card, column by column and then the stock, goes up in
// turn: the seventh column holds the clubs Ace to Seven (the Ace on top), the sixth the clubs
// Eight to King, then the diamonds, then the first two hearts; the stock turns up the rest of
// the hearts and the spades in order.
TEST_F(KlondikeFamily, AWinningLinePlayedThroughTheEngineEndsInTheWin)
{
    ASSERT_NE(Start("Klondike"), nullptr);
    gOptions.autoplay = false;
    Deal(1);
    // Column i (0..6) holds i + 1 cards; the card at height p comes from round p of the deal.
    const std::vector<std::vector<std::string>> columns = {
        {"2H"},
        {"AH", "KD"},
        {"QD", "JD", "TD"},
        {"9D", "8D", "7D", "6D"},
        {"5D", "4D", "3D", "2D", "AD"},
        {"KC", "QC", "JC", "TC", "9C", "8C"},
        {"7C", "6C", "5C", "4C", "3C", "2C", "AC"},
    };
    std::vector<std::string> order;
    for (size_t round = 0; round < 7; ++round)
        for (size_t i = round; i < 7; ++i)
            order.push_back(columns[i][round]);
    for (const char* suit : {"H", "S"})
        for (const char* rank : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K"})
            if (std::string(suit) == "S" || (std::string(rank) != "A" && std::string(rank) != "2"))
                order.push_back(std::string(rank) + suit);
    std::string topFirst;
    for (const std::string& card : order)
        topFirst += card + " ";
    game->Shuffle();
    testsupport::StackPack(*game, topFirst);
    game->DealLayout();
    game->DoUpdate();
    ASSERT_EQ(testsupport::PileText(Column(6)), "[7C] [6C] [5C] [4C] [3C] [2C] AC");
    ASSERT_EQ(testsupport::PileText(Column(1)), "[AH] KD");
    // The clock has run, so that the win is recorded.
    game->GetTimer()->tenths = 600;

    // Drags a top card onto the foundation of its suit, as the player would.
    const auto toFoundation = [&](kovPile* from, int32_t suitFoundation) {
        ASSERT_FALSE(from->IsEmpty());
        const std::string card = testsupport::CardText(from->TopCard());
        const uint32_t before = Foundation(suitFoundation)->GetCount();
        const clPoint press = PointOfCard(*game, from, from->TopIndex());
        const clPoint drop = PointOfTop(*game, Foundation(suitFoundation));
        game->OnMouseDown(press);
        game->OnMouseDragged(drop);
        game->OnMouseUp(drop);
        ASSERT_EQ(Foundation(suitFoundation)->GetCount(), before + 1) << card;
    };
    const int32_t clubs = 0, diamonds = 1, hearts = 2, spades = 3;
    for (int32_t i : {6, 5})
        while (!Column(i)->IsEmpty())
            ASSERT_NO_FATAL_FAILURE(toFoundation(Column(i), clubs));
    for (int32_t i : {4, 3, 2})
        while (!Column(i)->IsEmpty())
            ASSERT_NO_FATAL_FAILURE(toFoundation(Column(i), diamonds));
    ASSERT_NO_FATAL_FAILURE(toFoundation(Column(1), diamonds));
    ASSERT_NO_FATAL_FAILURE(toFoundation(Column(1), hearts));
    ASSERT_NO_FATAL_FAILURE(toFoundation(Column(0), hearts));
    kovPile* waste = Pile(kovLocation::kWaste, 0);
    for (int n = 0; n < 24; ++n) {
        ASSERT_FALSE(game->IsGameWon());
        const clPoint point = PointOfTop(*game, Stock());
        game->OnMouseDown(point);
        game->OnMouseUp(point);
        ASSERT_NO_FATAL_FAILURE(toFoundation(waste, n < 11 ? hearts : spades));
    }

    EXPECT_TRUE(game->IsGameWon());
    EXPECT_TRUE(gOptions.gameOver);
    ASSERT_EQ(application.victories.size(), 1u) << "the win test did not fire";
    for (int32_t f = 0; f < 4; ++f)
        EXPECT_EQ(Foundation(f)->GetCount(), 13u);
}

} // namespace
