// The group's one-card build tests and run tests at the ends of the ranks: every test wraps
// King to Ace (or Ace to King) without a stop rank, takes 13 as a stop rank of its own, and
// refuses a stop rank above it.
#include "engine/model/kovDeck.h"
#include "engine/model/kovGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kClubs = 1, kDiamonds = 2, kHearts = 3, kSpades = 4;

class GroupEdges : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(deck.Create(1, 0)); }
    kovCard* Card(int32_t rank, int32_t suit) { return deck.GetCard((suit - 1) * 13 + rank - 1); }

    kovDeck deck;
};

TEST_F(GroupEdges, OneCardBuildsWrapAndStopAtTheStopRank)
{
    using Test = bool (kovGroup::*)(const kovCard*, int32_t) const;
    // Each test with the suit of a card that meets its suit or colour condition on a heart.
    const struct {
        const char* name;
        Test test;
        bool up;
        int32_t suit;
    } tests[] = {
        {"up in suit", &kovGroup::CanBuildUpInSuit, true, kHearts},
        {"up alternating", &kovGroup::CanBuildUpAlternating, true, kSpades},
        {"up any suit", &kovGroup::CanBuildUpAnySuit, true, kClubs},
        {"up in colour", &kovGroup::CanBuildUpInColour, true, kDiamonds},
        {"down in suit", &kovGroup::CanBuildDownInSuit, false, kHearts},
        {"down alternating", &kovGroup::CanBuildDownAlternating, false, kClubs},
        {"down any suit", &kovGroup::CanBuildDownAnySuit, false, kDiamonds},
    };
    // (top rank, card rank, stop rank, accepted), written for building up; down mirrors them.
    const struct {
        int32_t top, card, stop;
        bool accepted;
    } steps[] = {
        {13, 1, 0, true},                       // past the end without a stop rank
        {13, 1, 13, false},                     // the end is the stop rank
        {12, 13, 13, true},                     // onto the card below the stop rank
        {12, 13, 14, false}, {12, 1, 0, false}, // not the next rank
    };
    for (const auto& t : tests) {
        for (const auto& s : steps) {
            const int32_t top = t.up ? s.top : 14 - s.top;
            const int32_t card = t.up ? s.card : 14 - s.card;
            const int32_t stop = t.up || s.stop == 0 || s.stop == 14 ? s.stop : 14 - s.stop;
            SCOPED_TRACE(std::string(t.name) + ": " + std::to_string(card) + " on " +
                         std::to_string(top) + ", stop " + std::to_string(stop));
            kovGroup group(3u);
            ASSERT_TRUE(group.AddCard(Card(top, kHearts)));
            EXPECT_EQ((group.*t.test)(Card(card, t.suit), stop), s.accepted);
        }
    }
}

TEST_F(GroupEdges, RunsWrapAndEndAtTheStopRank)
{
    using Test = bool (kovGroup::*)(int32_t, int32_t) const;
    const struct {
        const char* name;
        Test test;
        bool up;
        std::vector<int32_t> suits; // of the three cards, bottom first
        bool acesKings;             // takes 15 for the end of its direction
    } tests[] = {
        {"up in suit", &kovGroup::IsRunUpInSuit, true, {kHearts, kHearts, kHearts}, true},
        {"down in suit", &kovGroup::IsRunDownInSuit, false, {kHearts, kHearts, kHearts}, true},
        {"up alternating",
         &kovGroup::IsRunUpAlternating,
         true,
         {kHearts, kSpades, kDiamonds},
         false},
        {"down alternating",
         &kovGroup::IsRunDownAltColour,
         false,
         {kHearts, kClubs, kHearts},
         false},
        {"up any suit", &kovGroup::IsRunUpAnySuit, true, {kHearts, kHearts, kClubs}, false},
        {"down any suit", &kovGroup::IsRunDownAnySuit, false, {kSpades, kHearts, kDiamonds}, false},
    };
    // Ranks written for runs going up; down runs mirror them (14 - rank).
    const struct {
        std::vector<int32_t> ranks;
        int32_t stop; // 15: the end of the run's direction
        bool run;
        bool onlyAcesKings; // the case holds only for the tests that know stop rank 15
    } cases[] = {
        {{12, 13, 1}, 0, true, false},   {{12, 13, 1}, 13, false, false},
        {{11, 12, 13}, 13, true, false}, {{11, 12, 13}, 14, false, false},
        {{11, 12, 13}, 15, true, true},  {{12, 13, 1}, 15, false, true},
        {{12, 1, 2}, 0, false, false},
    };
    for (const auto& t : tests) {
        for (const auto& c : cases) {
            if (c.onlyAcesKings && !t.acesKings)
                continue;
            int32_t stop = c.stop;
            if (!t.up && stop >= 1 && stop <= 13)
                stop = 14 - stop;
            std::string ranks;
            kovGroup group(5u);
            for (size_t i = 0; i < c.ranks.size(); ++i) {
                const int32_t rank = t.up ? c.ranks[i] : 14 - c.ranks[i];
                ranks += std::to_string(rank) + " ";
                ASSERT_TRUE(group.AddCard(Card(rank, t.suits[i])));
            }
            SCOPED_TRACE(std::string(t.name) + ": " + ranks + "stop " + std::to_string(stop));
            EXPECT_EQ((group.*t.test)(0, stop), c.run);
        }
    }
}

} // namespace
