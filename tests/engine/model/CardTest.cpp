/*
 * Pins down how a card packs rank and suit into one id, and how its setters, predicates, position
 * and rank stepping treat the edges of their ranges. The ids 0 to 51 are the plain cards, 52 and
 * 53 the jokers, and kNoCard marks an empty card. The setters share one rule: input out of range
 * changes nothing, so a card keeps its last good state. The cases build their cards directly and
 * need no running game.
 */
#include "engine/model/kovCard.h"

#include <gtest/gtest.h>

namespace {

// The id is (suit - 1) * 13 + rank - 1: rank 7 of suit 2 gives 13 + 6 = 19, and rank 13 of suit 3
// gives 26 + 12 = 38. Suits 1 and 4 have colour 1, suits 2 and 3 colour 2.
TEST(CardTest, IdentityRankSuitColour)
{
    struct Case {
        int32_t rank, suit, id, colour;
    };
    for (Case c : {Case{1, 4, 39, 1}, Case{13, 3, 38, 2}, Case{1, 1, 0, 1}, Case{7, 2, 19, 2}}) {
        SCOPED_TRACE(c.id);
        kovCard card;
        card.Set(c.rank, c.suit);
        EXPECT_EQ(card.id, c.id);
        EXPECT_EQ(card.GetRank(), c.rank);
        EXPECT_EQ(card.GetSuit(), c.suit);
        EXPECT_EQ(card.GetColour(), c.colour);
    }
}

TEST(CardTest, SettersIgnoreOutOfRangeAndJokers)
{
    kovCard card;
    card.Set(5, 2);
    // Each pair has one bad half, and the good half must not be taken on its own: the card stays
    // at 13 + 4 = 17.
    for (auto [rank, suit] : {std::pair{14, 1}, {0, 1}, {5, 0}, {5, 5}})
        card.Set(rank, suit);
    EXPECT_EQ(card.id, 17);

    // Changing the suit keeps the rank, and changing the rank below keeps the suit.
    card.SetSuit(4);
    EXPECT_EQ(card.id, 3 * 13 + 4);
    card.SetRank(13);
    EXPECT_EQ(card.id, 3 * 13 + 12);
    card.SetSuit(0);
    card.SetRank(14);
    EXPECT_EQ(card.id, 3 * 13 + 12);

    // The empty card becomes a rank-3 card of a suit, but keeps its id under SetRank.
    kovCard none;
    none.SetRank(5);
    EXPECT_EQ(none.id, kovCard::kNoCard);
    none.SetSuit(2);
    EXPECT_EQ(none.id, 13 + 2);

    kovCard joker;
    joker.SetJoker(1);
    EXPECT_EQ(joker.id, 52);
    joker.SetJoker(0);
    EXPECT_EQ(joker.id, 53);
    // A joker has neither rank nor suit, so both setters must leave its id alone instead of
    // turning it into a plain card.
    joker.SetSuit(2);
    joker.SetRank(4);
    EXPECT_EQ(joker.id, 53);
    EXPECT_TRUE(joker.IsJoker());
    EXPECT_EQ(joker.GetRank(), 0);
    EXPECT_EQ(joker.GetSuit(), 0);
    EXPECT_EQ(joker.GetColour(), 0);
    EXPECT_FALSE(joker.IsAce() || joker.IsFace() || joker.IsSpotCard());
    joker.SetNoCard();
    EXPECT_EQ(joker.id, kovCard::kNoCard);
    EXPECT_EQ(joker.GetColour(), 0);
}

TEST(CardTest, RankPredicates)
{
    kovCard card;
    for (int32_t rank = 1; rank <= 13; ++rank) {
        card.Set(rank, 3);
        SCOPED_TRACE(rank);
        EXPECT_EQ(card.IsAce(), rank == 1);
        EXPECT_EQ(card.IsTen(), rank == 10);
        EXPECT_EQ(card.IsJack(), rank == 11);
        EXPECT_EQ(card.IsQueen(), rank == 12);
        EXPECT_EQ(card.IsKing(), rank == 13);
        // The ace is neither a spot card nor a face card, so the two ranges start at 2 and 11.
        EXPECT_EQ(card.IsSpotCard(), rank >= 2 && rank <= 10);
        EXPECT_EQ(card.IsFace(), rank >= 11);
    }
}

TEST(CardTest, PositionAndNearness)
{
    kovCard card;
    card.SetPosition(2.5, 1.0, 3, -4);
    double x = 0, y = 0;
    // The return value tells whether the card is shown; the coordinates are filled in either way.
    EXPECT_FALSE(card.GetPosition(x, y));
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(card.xOffset, 3);
    EXPECT_EQ(card.yOffset, -4);

    // One negative coordinate is enough to refuse the whole call, so the offsets of 9 are not
    // stored either.
    card.SetPosition(-0.5, 7.0, 9, 9);
    card.SetPosition(7.0, -1.0, 9, 9);
    EXPECT_EQ(card.x, 2.5);
    EXPECT_EQ(card.xOffset, 3);

    card.shown = 1;
    EXPECT_TRUE(card.GetPosition(x, y));

    kovCard other;
    other.SetPosition(3.4, 1.9, 0, 0);
    // Near means less than one unit away in both directions: 0.9 and 0.9 here. A distance of
    // exactly 1.0 in either x or y, as in the next two positions, is already too far.
    EXPECT_TRUE(card.IsAt(&other));
    other.SetPosition(3.5, 1.0, 0, 0);
    EXPECT_FALSE(card.IsAt(&other));
    other.SetPosition(2.5, 2.0, 0, 0);
    EXPECT_FALSE(card.IsAt(&other));
    EXPECT_FALSE(card.IsAt(nullptr));
}

// Ranks form a ring of 13, so 2 down by 3 passes the ace and gives 12, and any multiple of 13
// leads back to the start.
TEST(CardTest, RanksStepRoundTheKing)
{
    const struct {
        int64_t rank, step;
        int32_t next;
    } cases[] = {
        {5, 1, 6},
        {13, 1, 1},
        {1, -1, 13},
        {12, 2, 1}, // Queen up by two is the Ace
        {2, -3, 12},
        {7, 13, 7},
        {7, -26, 7},
        {13, -1, 12},
        {0, 1, 1},             // a joker steps as the King
        {3, 4294967295LL, 11}, // a step read from a file: 4294967295 = 13 * 330382099 + 8
    };
    // The last row needs 64-bit arithmetic: the step leaves 8, and 3 + 8 = 11. Narrowed to 32 bits
    // with a sign it would be -1 and give 2.
    for (const auto& c : cases)
        EXPECT_EQ(kovCard::StepRank(c.rank, c.step), c.next) << c.rank << " by " << c.step;
}

TEST(CardTest, ResetClearsEverything)
{
    kovCard card;
    card.Set(3, 3);
    // The fields are given values other than zero first, so that one which Reset forgets shows up
    // in the sums below.
    card.shown = card.faceDown = card.blocked = card.copyDrawn = card.rotated = 1;
    card.serial = card.layerIndex = card.deck = 4;
    card.SetPosition(1, 2, 3, 4);
    card.Reset();
    EXPECT_EQ(card.id, kovCard::kNoCard);
    EXPECT_EQ(card.shown + card.faceDown + card.blocked + card.copyDrawn + card.rotated, 0);
    EXPECT_EQ(card.serial + card.layerIndex + card.deck + card.xOffset + card.yOffset, 0);
    EXPECT_EQ(card.x + card.y, 0.0);
}

} // namespace
