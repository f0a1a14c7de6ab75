/*
 * Checks which piles a filter lets through by asking it about locations of a given kind and pile
 * number. Stock, foundation, store, reserve and waste have an entry each, set by a flag, a last
 * pile and a first pile, in that order: flag 1 admits the piles in the range, flag 0 those outside
 * it. A new or reset filter admits all five kinds, a cleared one none of them.
 */
#include "engine/model/kovLocation.h"
#include "engine/model/kovPileFilter.h"

#include <gtest/gtest.h>

namespace {

bool Matches(const kovPileFilter& filter, uint32_t kind, uint32_t pile)
{
    return filter.Match(kovLocation(kind, pile, 0));
}

TEST(PileFilterTest, NewFilterMatchesEveryPileButSymbols)
{
    kovPileFilter filter;
    EXPECT_TRUE(Matches(filter, kovLocation::kStock, 0));
    EXPECT_TRUE(Matches(filter, kovLocation::kStore, 107));
    EXPECT_TRUE(Matches(filter, kovLocation::kWaste, 7));
    EXPECT_FALSE(Matches(filter, kovLocation::kSymbol, 0));
    EXPECT_FALSE(Matches(filter, kovLocation::kNone, 0));
    EXPECT_FALSE(Matches(filter, 7, 0));
}

TEST(PileFilterTest, RangesAndSinglePiles)
{
    kovPileFilter filter;
    // The same number for last and first names a single pile.
    filter.SetStore(1, 3, 3);
    for (uint32_t p = 0; p < 8; ++p)
        EXPECT_EQ(Matches(filter, kovLocation::kStore, p), p == 3) << p;
    filter.SetStore(0, 3, 3);
    for (uint32_t p = 0; p < 8; ++p)
        EXPECT_EQ(Matches(filter, kovLocation::kStore, p), p != 3) << p;

    // The upper end is given before the lower: this is the range 4 to 7.
    filter.SetFoundation(1, 7, 4);
    for (uint32_t p = 0; p < 10; ++p)
        EXPECT_EQ(Matches(filter, kovLocation::kFoundation, p), p >= 4 && p <= 7) << p;

    // The other kinds keep their entries.
    EXPECT_TRUE(Matches(filter, kovLocation::kReserve, 31));

    // What the definition reader sets for "true", "false" and "N-" with an open end.
    filter.SetReserve(1, 2147483647, 0);
    EXPECT_TRUE(Matches(filter, kovLocation::kReserve, 31));
    filter.SetWaste(0, 2147483647, 0);
    EXPECT_FALSE(Matches(filter, kovLocation::kWaste, 0));
    filter.SetStock(1, 2147483647, 2);
    EXPECT_FALSE(Matches(filter, kovLocation::kStock, 1));
    EXPECT_TRUE(Matches(filter, kovLocation::kStock, 3));
    // last 0 with first 0 is every pile; last 0 with another first only reaches up to 0.
    filter.SetStock(1, 0, 2);
    EXPECT_FALSE(Matches(filter, kovLocation::kStock, 2));
    // With flag 0 only the range up to pile 0 is refused, so pile 1 passes.
    filter.SetStock(0, 0, -2);
    EXPECT_FALSE(Matches(filter, kovLocation::kStock, 0));
    EXPECT_TRUE(Matches(filter, kovLocation::kStock, 1));
}

TEST(PileFilterTest, ClearAndReset)
{
    kovPileFilter filter;
    filter.Clear();
    // The loop relies on the five kinds being numbered in a row, from stock 1 to waste 5.
    for (uint32_t kind = kovLocation::kStock; kind <= kovLocation::kWaste; ++kind)
        for (uint32_t p : {0u, 1u, 50u})
            EXPECT_FALSE(Matches(filter, kind, p));
    // Setting a kind after Clear replaces its entry whole, so refusing pile 1 opens waste pile 0.
    filter.SetWaste(0, 1, 1);
    EXPECT_TRUE(Matches(filter, kovLocation::kWaste, 0));
    EXPECT_FALSE(Matches(filter, kovLocation::kWaste, 1));
    filter.Reset();
    for (uint32_t kind = kovLocation::kStock; kind <= kovLocation::kWaste; ++kind)
        EXPECT_TRUE(Matches(filter, kind, 5));
}

} // namespace
