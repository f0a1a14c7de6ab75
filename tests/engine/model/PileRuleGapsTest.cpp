// Pile rules at the places a single case does not reach: the fill and target filters each in
// the state of the pile that uses it, builds and runs that step by more than one and wrap past
// the King or below the Ace, the stop rank, and start cards taken from every deck of a pack.
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {
constexpr int32_t kClubs = 1, kDiamonds = 2, kHearts = 3, kSpades = 4;
constexpr int32_t kAll = 2147483647;

class Cards {
public:
    kovCard* Make(int32_t rank, int32_t suit, int32_t deck = 0)
    {
        cards.emplace_back();
        kovCard* card = &cards.back();
        card->Set(rank, suit);
        card->serial = static_cast<int32_t>(cards.size()) - 1;
        card->deck = deck;
        return card;
    }

private:
    std::deque<kovCard> cards;
};

// --- which filter a pile consults ----------------------------------------------------------

TEST(PileReceiving, AnEmptyPileAsksItsFillFilterAndAPileWithCardsItsTargetFilter)
{
    const kovLocation fromFoundation(kovLocation::kFoundation, 0, 0);
    const kovLocation fromReserve(kovLocation::kReserve, 1, 0);
    const kovLocation fromStore(kovLocation::kStore, 2, 0);
    kovPileFilter noFoundations;
    noFoundations.SetFoundation(0, kAll, 0);
    kovPileFilter noReserves;
    noReserves.SetReserve(0, kAll, 0);

    struct Case {
        const char* name;
        bool targetRefusesFoundations; // else the fill filter refuses them
        bool holdsCards;
        bool foundationAccepted;
    };
    const Case cases[] = {
        {"target refuses, pile holds cards", true, true, false},
        {"target refuses, pile empty", true, false, true},
        {"fill refuses, pile holds cards", false, true, true},
        {"fill refuses, pile empty", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cards cards;
        kovStore store; // builds down in suit; an empty store takes any card
        if (c.targetRefusesFoundations) {
            store.SetTargetFilter(noFoundations);
            store.SetFillFilter(noReserves);
        } else {
            store.SetFillFilter(noFoundations);
            store.SetTargetFilter(noReserves);
        }
        if (c.holdsCards)
            store.AddCard(cards.Make(9, kSpades));
        // The other filter refuses reserves: whichever filter is consulted, exactly one of the
        // two kinds is refused.
        EXPECT_EQ(store.CanReceiveFrom(fromFoundation), c.foundationAccepted);
        EXPECT_EQ(store.CanReceiveFrom(fromReserve), !c.foundationAccepted);
        EXPECT_TRUE(store.CanReceiveFrom(fromStore));

        // The drop rule reads the same filter: an Eight of spades fits in every state.
        kovGroup eight(cards.Make(8, kSpades));
        const uint32_t at = store.GetCount();
        EXPECT_EQ(store.CanDrop(static_cast<int32_t>(at), &eight, fromFoundation),
                  c.foundationAccepted);
        EXPECT_EQ(store.CanDrop(static_cast<int32_t>(at), &eight, fromReserve),
                  !c.foundationAccepted);
        EXPECT_TRUE(store.CanDrop(static_cast<int32_t>(at), &eight, fromStore));
    }
}

TEST(PileReceiving, AfterTheLastCardLeavesThePileTheFillFilterDecides)
{
    Cards cards;
    kovStore store;
    kovPileFilter onlyStores;
    onlyStores.Clear();
    onlyStores.SetStore(1, kAll, 0);
    store.SetFillFilter(onlyStores);
    store.AddCard(cards.Make(9, kSpades));
    const kovLocation fromWaste(kovLocation::kWaste, 0, 0);
    EXPECT_TRUE(store.CanReceiveFrom(fromWaste));
    store.RemoveTop();
    EXPECT_FALSE(store.CanReceiveFrom(fromWaste));
    EXPECT_TRUE(store.CanReceiveFrom(kovLocation(kovLocation::kStore, 3, 0)));
}

// --- steps above one and wrapping ------------------------------------------------------------

struct BuildCase {
    uint32_t sequence;
    uint32_t step;
    uint32_t terminus;
    int32_t top;
    int32_t card;
    bool accepted;
};

std::string Describe(const BuildCase& c)
{
    return "sequence " + std::to_string(c.sequence) + " step " + std::to_string(c.step) +
           " terminus " + std::to_string(c.terminus) + ": " + std::to_string(c.card) + " on " +
           std::to_string(c.top);
}

TEST(PileBuild, StepsAboveOneWrapBothWaysAndStopAtTheTerminus)
{
    const BuildCase cases[] = {
        // Up by two and three: past the King the count goes on from the Ace.
        {2, 2, 0, 12, 1, true},
        {2, 2, 0, 12, 13, false},
        {2, 2, 0, 13, 2, true},
        {2, 2, 0, 11, 13, true},
        {2, 3, 0, 11, 1, true},
        {2, 3, 0, 13, 3, true},
        {2, 3, 0, 13, 2, false},
        // Down by two and three: below the Ace the count goes on from the King.
        {3, 2, 0, 1, 12, true},
        {3, 2, 0, 2, 13, true},
        {3, 2, 0, 3, 1, true},
        {3, 2, 0, 1, 13, false},
        {3, 3, 0, 2, 12, true},
        {3, 3, 0, 1, 11, true},
        // Up or down by two: either way, each wrapping.
        {5, 2, 0, 13, 2, true},
        {5, 2, 0, 13, 11, true},
        {5, 2, 0, 1, 12, true},
        {5, 2, 0, 1, 3, true},
        {5, 2, 0, 1, 2, false},
        {5, 2, 0, 7, 7, false},
        // Same rank or a step up, same rank or a step down.
        {6, 2, 0, 12, 12, true},
        {6, 2, 0, 12, 1, true},
        {6, 2, 0, 12, 11, false},
        {7, 2, 0, 1, 1, true},
        {7, 2, 0, 1, 12, true},
        {7, 2, 0, 1, 2, false},
        // Same rank only.
        {4, 2, 0, 6, 6, true},
        {4, 2, 0, 6, 8, false},
        // Nothing follows the terminus, but a step may pass over it.
        {2, 2, 13, 13, 2, false},
        {2, 2, 13, 12, 1, true},
        {2, 2, 5, 5, 7, false},
        {2, 2, 5, 4, 6, true},
        {3, 2, 1, 1, 12, false},
        {3, 2, 1, 2, 13, true},
        {3, 2, 7, 7, 5, false},
        {5, 2, 9, 9, 11, false},
        {5, 2, 9, 9, 7, false},
        {6, 2, 4, 4, 4, false},
        {7, 2, 4, 4, 4, false},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        Cards cards;
        kovReserve pile;
        pile.build = {c.sequence, 0, c.step, 0, 0};
        pile.terminus = c.terminus;
        pile.AddCard(cards.Make(c.top, kHearts));
        EXPECT_EQ(pile.CanBuildOnTop(cards.Make(c.card, kClubs)), c.accepted);
    }
}

TEST(PileBuild, OneStepBuildsWithoutAGroupShortcutWrapUnlessTheTerminusStops)
{
    // Up in a different suit and down in colour are judged rank by rank, not by the group's
    // one-step tests.
    const struct {
        const char* name;
        kovPileRule rule;
        uint32_t terminus;
        int32_t top, topSuit, card, cardSuit;
        bool accepted;
    } cases[] = {
        {"up, other suit, King to Ace", {2, 4, 1, 0, 0}, 0, 13, kHearts, 1, kClubs, true},
        {"up, other suit, stopped at the King", {2, 4, 1, 0, 0}, 13, 13, kHearts, 1, kClubs, false},
        {"up, other suit, same suit refused", {2, 4, 1, 0, 0}, 0, 13, kHearts, 1, kHearts, false},
        {"down, in colour, Ace to King", {3, 3, 1, 0, 0}, 0, 1, kHearts, 13, kDiamonds, true},
        {"down, in colour, stopped at the Ace",
         {3, 3, 1, 0, 0},
         1,
         1,
         kHearts,
         13,
         kDiamonds,
         false},
        {"down, in colour, other colour refused",
         {3, 3, 1, 0, 0},
         0,
         1,
         kHearts,
         13,
         kSpades,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cards cards;
        kovReserve pile;
        pile.build = c.rule;
        pile.terminus = c.terminus;
        pile.AddCard(cards.Make(c.top, c.topSuit));
        EXPECT_EQ(pile.CanBuildOnTop(cards.Make(c.card, c.cardSuit)), c.accepted);
    }
}

TEST(PileRun, RunsThatStepByTwoWrapAndEndAtTheTerminus)
{
    struct Case {
        const char* name;
        uint32_t sequence;
        uint32_t terminus;
        std::vector<int32_t> ranks; // bottom first
        bool movable;
    };
    const Case cases[] = {
        {"up past the King", 2, 0, {12, 1, 3}, true},
        {"up, a gap", 2, 0, {12, 1, 4}, false},
        {"down below the Ace", 3, 0, {2, 13, 11}, true},
        {"down, wrong way", 3, 0, {2, 4, 6}, false},
        {"up, passing over the terminus", 2, 13, {12, 1, 3}, true},
        {"up, through the terminus", 2, 1, {12, 1, 3}, false},
        {"down, through the terminus", 3, 13, {2, 13, 11}, false},
        {"up or down, turning at the ends", 5, 0, {13, 2, 13}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cards cards;
        kovReserve pile;
        pile.move = {c.sequence, 0, 2, 0, 0};
        pile.terminus = c.terminus;
        for (int32_t rank : c.ranks)
            pile.AddCard(cards.Make(rank, kSpades));
        EXPECT_EQ(pile.CanPickUp(0), c.movable);
    }
}

TEST(PileBuild, AGroupDroppedWholeIsCheckedStepByStep)
{
    // A pile that takes only a whole run of three, up by two.
    Cards cards;
    kovReserve pile;
    ASSERT_TRUE(pile.Initialize(3));
    pile.build = {2, 0, 2, 0, 3};
    pile.baseRank = 14;
    const kovLocation from(kovLocation::kStore, 0, 0);
    kovGroup run(3u);
    for (int32_t rank : {12, 1, 3})
        run.AddCard(cards.Make(rank, kClubs));
    EXPECT_TRUE(pile.CanDrop(0, &run, from));
    kovGroup broken(3u);
    for (int32_t rank : {12, 1, 2})
        broken.AddCard(cards.Make(rank, kClubs));
    EXPECT_FALSE(pile.CanDrop(0, &broken, from));
}

// --- start cards from every deck ---------------------------------------------------------------

TEST(PileTakeCard, CardsOfTheThirdAndFourthDeckAreFound)
{
    Cards cards;
    kovReserve pack;
    // Bottom up: a deck-3 Ace, a deck-2 Ace of spades, a deck-0 King, a deck-3 Ace of hearts.
    kovCard* deck3Ace = cards.Make(1, kClubs, 3);
    kovCard* deck2Spade = cards.Make(1, kSpades, 2);
    pack.AddCard(deck3Ace);
    pack.AddCard(deck2Spade);
    pack.AddCard(cards.Make(13, kClubs, 0));
    kovCard* deck3Heart = cards.Make(1, kHearts, 3);
    pack.AddCard(deck3Heart);

    // Deck by deck: the third deck's Ace comes before the fourth deck's, though it lies higher.
    EXPECT_EQ(pack.TakeCard(1, 0, false), deck2Spade);
    EXPECT_EQ(pack.TakeCard(1, 0, false), deck3Ace);
    // A suit rule is honoured in the last deck too ("hearts" is rule 4).
    EXPECT_EQ(pack.TakeCard(1, 4, false), deck3Heart);
    EXPECT_EQ(pack.TakeCard(1, 0, false), nullptr);
    EXPECT_EQ(pack.GetCount(), 1u);
}

} // namespace
