/*
 * Builds piles of the six kinds by hand and checks their answers: whether cards may be picked up
 * or dropped, where they lie after a layout, how many redeals are left and which text describes
 * the rules. The rules are plain fields, so a test sets them on the pile, adds cards and then
 * asks. Adding a card does not consult the rules, which lets a test set up any state it needs.
 * Where a test makes its own cards, their owner is declared before the piles, so the cards outlive
 * the piles that point at them.
 */
#include "engine/model/kovCard.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovPile.h"
#include "support/CardNames.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {
// Suits as a card stores them. The suit rules of a pile use other numbers: see emptySuit below,
// where rule 2 takes a club and refuses a diamond.
constexpr int32_t kClubs = 1, kDiamonds = 2, kHearts = 3, kSpades = 4;

// Cards made for one test; piles only point at them.
class Cards {
public:
    kovCard* Make(int32_t rank, int32_t suit, bool faceDown = false)
    {
        cards.emplace_back();
        kovCard* card = &cards.back();
        card->Set(rank, suit);
        // Serials count from 0 in the order the cards are made, so they are unique within one
        // test.
        card->serial = static_cast<int32_t>(cards.size()) - 1;
        card->faceDown = faceDown ? 1 : 0;
        return card;
    }
    // Puts cards of the given ranks (all of one suit) on the pile.
    void Fill(kovPile& pile, std::initializer_list<int32_t> ranks, int32_t suit = kSpades,
              bool faceDown = false)
    {
        // The last rank in the list ends up on top: {5, 4} leaves the Four there.
        for (int32_t rank : ranks)
            pile.AddCard(Make(rank, suit, faceDown));
    }

private:
    // A deque keeps its elements in place when it grows at the end, so pointers already given to
    // piles stay valid. A vector could move the cards.
    std::deque<kovCard> cards;
};

// --- the six kinds --------------------------------------------------------------------------

TEST(Pile, KindDefaults)
{
    kovStock stock;
    kovFoundation foundation;
    kovStore store;
    kovReserve reserve;
    kovWaste waste;
    kovSymbol symbol;
    // In these rows a base rank of 1 asks for an Ace and 14 takes any card, sequence 2 runs up and
    // 3 down, and a max of 0 sets no limit. The symbol reports kind 0 here, although its locations
    // carry kSymbol.
    const struct {
        kovPile* pile;
        uint32_t kind, capacity, give, receive, marker, key, base, terminus, moveSeq, moveMax,
            buildSeq, buildMax, action;
        uint8_t persistent;
    } rows[] = {
        {&stock, 1, 216, 1, 0, 0, '\t', 0, 0, 0, 0, 0, 0, 0, 0},
        {&foundation, 2, 13, 1, 1, 3, 0, 1, 13, 1, 1, 2, 1, 0, 0},
        {&store, 3, 216, 1, 1, 2, 0, 14, 1, 3, 0, 3, 0, 0, 0},
        {&reserve, 4, 216, 1, 1, 2, 0, 14, 0, 1, 0, 1, 0, 0, 0},
        {&waste, 5, 216, 1, 1, 2, 'W', 0, 0, 1, 1, 0, 0, 0, 0},
        {&symbol, 0, 1, 0, 0, 1, '\t', 0, 0, 0, 0, 0, 0, 1, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.kind);
        EXPECT_EQ(r.pile->locked, 0);
        EXPECT_EQ(r.pile->GetKind(), r.kind);
        EXPECT_EQ(r.pile->GetCapacity(), r.capacity);
        EXPECT_EQ(r.pile->canGive, r.give);
        EXPECT_EQ(r.pile->canReceive, r.receive);
        EXPECT_EQ(r.pile->marker, r.marker);
        EXPECT_EQ(r.pile->shortcutKey, r.key);
        EXPECT_EQ(r.pile->persistent, r.persistent);
        EXPECT_EQ(r.pile->baseRank, r.base);
        EXPECT_EQ(r.pile->terminus, r.terminus);
        EXPECT_EQ(r.pile->move.sequence, r.moveSeq);
        EXPECT_EQ(r.pile->move.max, r.moveMax);
        EXPECT_EQ(r.pile->build.sequence, r.buildSeq);
        EXPECT_EQ(r.pile->build.max, r.buildMax);
        EXPECT_EQ(r.pile->action, r.action);
    }
    EXPECT_EQ(store.move.pattern, 1u);
    EXPECT_EQ(foundation.build.pattern, 1u);
    // A plain kovPile starts locked; the six kinds above are all unlocked once constructed.
    kovPile bare;
    EXPECT_EQ(bare.locked, 1);
    EXPECT_EQ(bare.move.step, 1u);
}

TEST(Pile, TopLocations)
{
    Cards cards;
    kovStore store;
    store.pileIndex = 4;
    kovLocation location;
    int32_t serial = -1;
    // An empty pile answers false but still fills in the location, with its kind, its pile number
    // and index 0.
    EXPECT_FALSE(store.GetTopLocation(location, serial));
    EXPECT_EQ(location, kovLocation(kovLocation::kStore, 4, 0));
    cards.Fill(store, {5, 4});
    EXPECT_TRUE(store.GetTopLocation(location, serial));
    // The index is the top card's place counted from the bottom, so two cards give 1.
    EXPECT_EQ(location, kovLocation(kovLocation::kStore, 4, 1));
    EXPECT_EQ(serial, store.TopCard()->serial);

    kovSymbol symbol;
    symbol.pileIndex = 1;
    // A symbol has no top card to report, yet the location still gets its kind.
    EXPECT_FALSE(symbol.GetTopLocation(location, serial));
    EXPECT_EQ(location.kind, static_cast<uint32_t>(kovLocation::kSymbol));
    EXPECT_TRUE(symbol.HasAction());
    // Not every nonzero action counts: the symbol's initial 1 does, 87 does not.
    symbol.action = 87;
    EXPECT_FALSE(symbol.HasAction());
}

// --- cards arriving -------------------------------------------------------------------------

TEST(Pile, FaceCodesApplyToTheWholePile)
{
    struct Case {
        uint32_t face;
        std::string down;
        uint8_t topBlocked;
    };
    // One digit for each card, bottom first, with 1 for face down. Code 3 gives 11110, as only the
    // top card shows.
    const Case cases[] = {
        {3, "11110", 0},  // only the top card face up, even over face-up cards
        {18, "00001", 1}, // top card face down and blocked
        {6, "10000", 0},  // "one": only the bottom card face down
        {4, "01010", 0},  {5, "10101", 0}, {0, "00000", 0}, // unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        Cards cards;
        kovReserve pile;
        pile.face = c.face;
        // Two cards lie here before the deal and three arrive by it; the check covers all five, so
        // the code must also reach the old ones.
        cards.Fill(pile, {1, 2});
        kovGroup source(216u);
        source.AddCard(cards.Make(3, kHearts));
        source.AddCard(cards.Make(4, kHearts));
        source.AddCard(cards.Make(5, kHearts));
        pile.DealFrom(&source);
        // Stops the test on a wrong count, since the loop below reads five cards through their
        // pointers.
        ASSERT_EQ(pile.GetCount(), 5u);
        std::string down;
        for (uint32_t i = 0; i < 5; ++i)
            down += pile.CardAt(i)->faceDown ? '1' : '0';
        EXPECT_EQ(down, c.down);
        EXPECT_EQ(pile.TopCard()->blocked, c.topBlocked);
    }
}

TEST(Pile, BlockedFlagsFollowTheMoveLimits)
{
    Cards cards;
    kovReserve most;
    // The limit counts from the top: with max 1 and four cards, indexes 0 to 2 are blocked and
    // only index 3 is free.
    most.move.max = 1;
    cards.Fill(most, {1, 2, 3, 4});
    most.UpdateBlockedFlags();
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(most.CardAt(i)->blocked, i < 3 ? 1 : 0) << i;

    kovReserve least;
    least.move.min = 2;
    cards.Fill(least, {1, 2, 3, 4, 5});
    least.UpdateBlockedFlags();
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(least.CardAt(i)->blocked, i >= 3 ? 1 : 0) << i;
}

// --- redeals --------------------------------------------------------------------------------

TEST(Pile, RedealLimits)
{
    kovStock stock;
    // Setting a limit also puts up the redeal marker, here changing it from 0 to 1.
    stock.SetRedealLimit(2);
    EXPECT_EQ(stock.marker, 1u);
    EXPECT_TRUE(stock.CanRedeal());
    stock.CountRedeal();
    EXPECT_EQ(stock.RedealsLeft(), 1);
    // Using the last redeal takes the marker down by itself; no separate call is needed.
    stock.CountRedeal();
    EXPECT_FALSE(stock.CanRedeal());
    EXPECT_EQ(stock.marker, 0u);
    EXPECT_EQ(stock.persistent, 0);
    // The limit of 2 is remembered apart from the count, so a reset brings back both the redeals
    // and the marker.
    stock.ResetRedeals();
    EXPECT_TRUE(stock.CanRedeal());
    EXPECT_EQ(stock.marker, 1u);

    kovStock unlimited;
    // A limit of -1 means no limit, and counting leaves it at -1 instead of running it further
    // down.
    unlimited.SetRedealLimit(-1);
    for (int i = 0; i < 100; ++i)
        unlimited.CountRedeal();
    EXPECT_TRUE(unlimited.CanRedeal());
    EXPECT_EQ(unlimited.RedealsLeft(), -1);

    // A pile that shows no marker keeps showing none, also when its redeals run out.
    kovStock plain;
    plain.marker = 16;
    plain.SetRedealLimit(1);
    EXPECT_EQ(plain.marker, 16u);
    plain.CountRedeal();
    EXPECT_FALSE(plain.CanRedeal());
    EXPECT_EQ(plain.marker, 16u);
}

// --- laying out -----------------------------------------------------------------------------

TEST(Pile, LayoutNeedsAPlacedBase)
{
    Cards cards;
    kovStore store;
    cards.Fill(store, {5, 4});
    // The card is given a place of its own while the pile has none, so an unchanged y of 3 shows
    // that Layout moved nothing.
    store.CardAt(1u)->SetPosition(3, 3, 0, 0);
    store.spreadY = 0.2;
    store.Layout();
    EXPECT_DOUBLE_EQ(store.CardAt(1u)->y, 3);
    // The pile takes its offsets first and then x and y, the reverse of the card's call above. The
    // base y is 1, so the second card goes to 1 + 0.2.
    store.SetPosition(2, 0, 1, 1);
    store.Layout();
    EXPECT_DOUBLE_EQ(store.CardAt(1u)->y, 1.2);
    EXPECT_EQ(store.CardAt(1u)->xOffset, 2);
}

TEST(Pile, SqueezedSpreads)
{
    // At the full 0.2 step, 20 cards would reach 3.8 units, beyond the range of 2. The squeezed
    // step is the range divided by the number of cards: 2 / 20 = 0.1 and 2 / 100 = 0.02.
    const struct {
        int cards;
        double step;
    } cases[] = {{20, 0.1}, {100, 0.02}};
    for (const auto& c : cases) {
        Cards cards;
        kovStore store;
        store.SetPosition(0, 0, 1, 1);
        store.spreadY = 0.2;
        store.spreadRange = 2.0;
        for (int i = 0; i < c.cards; ++i)
            store.AddCard(cards.Make(1 + i % 13, kClubs, true));
        store.Layout();
        EXPECT_EQ(store.squeezed, 1);
        EXPECT_EQ(store.redrawPending, 1);
        // Compared with a tolerance, as steps such as 0.1 have no exact binary form and the error
        // adds up over the pile.
        EXPECT_NEAR(store.CardAt(1u)->y - store.CardAt(0u)->y, c.step, 1e-9);
        EXPECT_NEAR(store.TopCard()->y, 1 + (c.cards - 1) * c.step, 1e-9);
    }
}

TEST(Pile, ShieldedCardsLongerThanTheRangeLeaveTheRestOverlappingThem)
{
    // Three shielded cards a unit apart in a range of two: the two cards after them step back
    // half a unit each, so that the last one ends inside the range.
    testsupport::CardBox cards;
    kovStore store;
    store.SetPosition(0, 0, 1, 1);
    store.spreadY = 1.0;
    store.spreadRange = 2.0;
    store.shield = 3;
    cards.Put(store, "9S 8H 7S 6H 5S");
    store.Layout();
    // A shielded card keeps a full unit to the card after it, so the fourth card lies at 4 and the
    // fifth comes back to 3.5.
    const double expected[] = {1, 2, 3, 4, 3.5};
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(store.CardAt(i)->y, expected[i]) << testsupport::CardName(store.CardAt(i));
        // The step back is along the spread only: the pile does not drift sideways.
        EXPECT_DOUBLE_EQ(store.CardAt(i)->x, store.CardAt(0)->x)
            << testsupport::CardName(store.CardAt(i));
    }
}

// --- pick-up and drop rules -----------------------------------------------------------------

TEST(Pile, TerminusStopsABuild)
{
    Cards cards;
    kovFoundation top; // up in suit, terminus King
    top.build.max = 0;
    top.AddCard(cards.Make(13, kHearts));
    EXPECT_FALSE(top.CanBuildOnTop(cards.Make(1, kHearts)));
    // Terminus 0 names no stopping rank, so the count goes on from King to Ace. The suit rule
    // still holds, as the club shows.
    top.terminus = 0;
    EXPECT_TRUE(top.CanBuildOnTop(cards.Make(1, kHearts)));
    EXPECT_FALSE(top.CanBuildOnTop(cards.Make(1, kClubs)));
}

TEST(Pile, AceKingTerminus)
{
    Cards cards;
    kovReserve pile;
    // Terminus 15 closes the step between Ace and King in both directions. Unlike a single
    // terminus rank, it leaves the other way open: a Two still goes on the Ace and a Queen on the
    // King.
    pile.terminus = 15;
    pile.build.sequence = 5;
    pile.AddCard(cards.Make(1, kHearts));
    EXPECT_TRUE(pile.CanBuildOnTop(cards.Make(2, kClubs)));
    EXPECT_FALSE(pile.CanBuildOnTop(cards.Make(13, kClubs)));
    // The build rule has just refused a King on this Ace; AddCard puts one there all the same.
    pile.AddCard(cards.Make(13, kHearts));
    EXPECT_TRUE(pile.CanBuildOnTop(cards.Make(12, kClubs)));
    EXPECT_FALSE(pile.CanBuildOnTop(cards.Make(1, kClubs)));

    // Step-one alternating builds and runs still work with both ends stopping.
    kovStore store;
    store.terminus = 15;
    // The five numbers of a rule are sequence, pattern, step, max and min: here down, alternating
    // colours, by one, with no limits.
    store.build = {3, 2, 1, 0, 0};
    store.move = {3, 2, 1, 0, 0};
    store.AddCard(cards.Make(7, kHearts));
    EXPECT_TRUE(store.CanBuildOnTop(cards.Make(6, kSpades)));
    store.AddCard(cards.Make(6, kSpades));
    EXPECT_TRUE(store.CanPickUp(0));
    store.AddCard(cards.Make(1, kHearts));
    EXPECT_FALSE(store.CanBuildOnTop(cards.Make(13, kSpades)));
}

TEST(Pile, ATerminusThatIsNoRankRefusesWhatTheStepOneTestsJudge)
{
    // "same", "dynamic" and "foundation" as a terminus stop every step-one build and run;
    // rules that the general walk judges still apply.
    for (const uint32_t terminus : {16u, 17u, 18u}) {
        SCOPED_TRACE(terminus);
        testsupport::CardBox cards;
        kovStore store; // down in suit, moving runs down in suit
        store.terminus = terminus;
        cards.Put(store, "8H");
        EXPECT_FALSE(store.CanBuildOnTop(cards.Make("7H")));
        store.build = {kovSequenceDown, kovPatternAlternating, 1, 0, 0};
        EXPECT_FALSE(store.CanBuildOnTop(cards.Make("7S")));
        store.build = {kovSequenceUp, kovPatternInColour, 1, 0, 0};
        EXPECT_FALSE(store.CanBuildOnTop(cards.Make("9D")));

        cards.Put(store, "7H");
        EXPECT_FALSE(store.CanPickUp(0));
        EXPECT_FALSE(store.CanPickUp(1)); // even one card: the run test refuses the terminus
        // Six and Five of hearts would carry on the run from the Seven, so the terminus alone is
        // the reason for the refusal.
        kovGroup run(216u);
        cards.Put(run, "6H 5H");
        store.build = {kovSequenceDown, kovPatternInSuit, 1, 0, 0};
        EXPECT_FALSE(store.IsBuildSequence(&run));

        // A step of two, and a rule with no step-one test, take the general walk.
        store.build = {kovSequenceDown, kovPatternInSuit, 2, 0, 0};
        // The Seven of hearts is on top by now, and two steps down from it is the Five.
        EXPECT_TRUE(store.CanBuildOnTop(cards.Make("5H")));
        store.build = {kovSequenceSame, kovPatternNone, 1, 0, 0};
        EXPECT_TRUE(store.CanBuildOnTop(cards.Make("7C")));
    }
}

TEST(Pile, StepsWrapAroundTheKing)
{
    Cards cards;
    kovReserve pile;
    // Up by two: a Queen is 12, 12 + 2 = 14 passes the King at 13, and the count goes on at the
    // Ace. The King itself is only one step away and is refused.
    pile.build = {2, 0, 2, 0, 0};
    pile.AddCard(cards.Make(12, kHearts));
    EXPECT_TRUE(pile.CanBuildOnTop(cards.Make(1, kClubs)));
    EXPECT_FALSE(pile.CanBuildOnTop(cards.Make(13, kClubs)));
}

TEST(Pile, EmptyPiles)
{
    Cards cards;
    kovFoundation foundation;
    EXPECT_TRUE(foundation.CanBuildOnTop(cards.Make(1, kDiamonds)));
    EXPECT_FALSE(foundation.CanBuildOnTop(cards.Make(2, kDiamonds)));
    kovStore store;
    EXPECT_TRUE(store.CanBuildOnTop(cards.Make(9, kDiamonds)));
    // Suit rule 2 is not card suit 2: it turns away the diamond and takes the club.
    store.emptySuit = 2;
    EXPECT_FALSE(store.CanBuildOnTop(cards.Make(9, kDiamonds)));
    EXPECT_TRUE(store.CanBuildOnTop(cards.Make(9, kClubs)));
    store.emptySuit = 0;
    // Base rank 15 stands for Ace or King, so the Queen is refused.
    store.baseRank = 15;
    EXPECT_TRUE(store.CanBuildOnTop(cards.Make(13, kClubs)));
    EXPECT_FALSE(store.CanBuildOnTop(cards.Make(12, kClubs)));
    // With 17 the base is still open until a foundation card is chosen, so even an Ace is refused.
    store.baseRank = 17;
    EXPECT_FALSE(store.CanBuildOnTop(cards.Make(1, kClubs)));
}

TEST(Pile, PickUpAndDropLimits)
{
    Cards cards;
    const kovLocation fromStore(kovLocation::kStore, 0, 0);
    kovWaste waste;
    cards.Fill(waste, {5, 4});
    waste.UpdateBlockedFlags();
    EXPECT_FALSE(waste.CanPickUp(0));
    EXPECT_TRUE(waste.CanPickUp(1));

    kovFoundation foundation;
    // Ace and Two follow each other in suit, but a foundation accepts one card at a time.
    kovGroup two(216u);
    two.AddCard(cards.Make(1, kSpades));
    two.AddCard(cards.Make(2, kSpades));
    EXPECT_FALSE(foundation.CanDrop(0, &two, fromStore));
    kovGroup ace(cards.Make(1, kSpades));
    EXPECT_TRUE(foundation.CanDrop(0, &ace, fromStore));
    // The drop position has to be the place after the last card: 0 on this empty pile, so 1 is
    // refused.
    EXPECT_FALSE(foundation.CanDrop(1, &ace, fromStore));
    // A new pile's filters do not admit symbols as a source.
    EXPECT_FALSE(foundation.CanDrop(0, &ace, kovLocation(kovLocation::kSymbol, 0, 0)));

    kovStock stock;
    EXPECT_FALSE(stock.CanDrop(0, &ace, fromStore));

    kovStore store;
    // Nine and Eight are a valid run, so each refusal below comes from the one field just changed.
    // The field is put back before the next check.
    cards.Fill(store, {9, 8});
    EXPECT_TRUE(store.CanPickUp(0));
    store.locked = 1;
    EXPECT_FALSE(store.CanPickUp(1));
    store.locked = 0;
    store.canGive = 0;
    EXPECT_FALSE(store.CanPickUp(1));
    store.canGive = 1;
    store.CardAt(1u)->blocked = 1;
    EXPECT_FALSE(store.CanPickUp(1));
    store.CardAt(1u)->blocked = 0;
    // A face-down card stops a group that includes it, but not a pick-up that starts above it.
    store.CardAt(0u)->faceDown = 1;
    EXPECT_FALSE(store.CanPickUp(0));
    EXPECT_TRUE(store.CanPickUp(1));

    // The give filter is checked against the move's target.
    kovPileFilter noFoundations;
    // Flag 0 over piles 0 to the largest number refuses foundations altogether and leaves the
    // other kinds open.
    noFoundations.SetFoundation(0, 2147483647, 0);
    store.SetGiveFilter(noFoundations);
    kovGroup drag(216u);
    EXPECT_FALSE(store.PickUp(1, kovLocation(kovLocation::kFoundation, 0, 0), &drag));
    EXPECT_TRUE(store.PickUp(1, kovLocation(kovLocation::kStore, 2, 0), &drag));
    EXPECT_EQ(drag.GetCount(), 1u);
    // PickUp puts the card in the drag group without taking it off the pile, so both hold it at
    // this point.
    EXPECT_EQ(store.GetCount(), 2u);
}

TEST(Pile, AWholeSuitOnly)
{
    Cards cards;
    kovFoundation pile; // takes only a whole suit, King down to Ace
    // Down in suit by one with a min of 13: anything shorter than a full suit is not accepted.
    pile.build = {3, 1, 1, 0, 13};
    pile.baseRank = 13;
    pile.terminus = 1;
    kovGroup run(216u);
    for (int32_t rank = 13; rank >= 1; --rank)
        run.AddCard(cards.Make(rank, kSpades));
    EXPECT_TRUE(pile.CanDrop(0, &run, kovLocation(kovLocation::kStore, 0, 0)));
    kovGroup broken(216u);
    // The ranks still run from 13 to 1; only the suit of the Five breaks the run, so the suit must
    // be checked inside the group too.
    for (int32_t rank = 13; rank >= 1; --rank)
        broken.AddCard(cards.Make(rank, rank == 5 ? kHearts : kSpades));
    EXPECT_FALSE(pile.CanDrop(0, &broken, kovLocation(kovLocation::kStore, 0, 0)));
}

// --- descriptions ---------------------------------------------------------------------------

TEST(PileDescription, ComposedTexts)
{
    Cards cards;
    kovStore store;
    cards.Fill(store, {9});
    EXPECT_STREQ(store.Describe(), " Tableau: Build down in suit - move card group (down in suit)");
    // Without a terminus the count wraps, and the text has to say so.
    store.terminus = 0;
    EXPECT_STREQ(
        store.Describe(),
        " Tableau: Build down in suit, wrapping Ace to King - move card group (down in suit)");

    kovFoundation foundation;
    // On an empty pile the text names the card that may start it, not the build rule.
    EXPECT_STREQ(foundation.Describe(), " Foundation: Ace in empty pile ");

    kovStock stock;
    stock.locked = 1;
    EXPECT_STREQ(stock.Describe(), " Stock: Locked ");
    stock.locked = 0;
    stock.SetRedealLimit(1);
    // Uses up the single redeal, which changes the text as well as the answer of CanRedeal.
    stock.CountRedeal();
    EXPECT_STREQ(stock.Describe(), " Stock: No redeals ");

    kovReserve up;
    up.build = {2, 1, 2, 0, 0};
    // A King terminus does not prevent wrapping at step 2: a Queen plus two is an Ace, passing
    // over the King. The text therefore still speaks of wrapping.
    up.terminus = 13;
    cards.Fill(up, {3});
    EXPECT_STREQ(up.DescribeBuild(), "Build up by 2 in suit, wrapping King to Ace");
    EXPECT_STREQ(up.DescribeMove(), "- move any group of cards");

    kovWaste waste;
    cards.Fill(waste, {3});
    EXPECT_STREQ(waste.DescribeMove(), "- move single cards only");
    EXPECT_STREQ(waste.DescribeBuild(), "No building");

    kovReserve pairs;
    // With sequence 0 there is no wording for groups, so the text of the pairing action stands
    // alone.
    pairs.move.sequence = 0;
    pairs.action = 77;
    cards.Fill(pairs, {3});
    EXPECT_STREQ(pairs.DescribeMove(), "- pair ranks that add to 16 - pair Aces with Dueces");
    // A max of 1 adds its own wording after the pairing text, joined by a comma.
    pairs.move = {3, 0, 1, 1, 0};
    pairs.action = 43;
    EXPECT_STREQ(pairs.DescribeMove(), "- pair ranks that add to 11, move single cards only");

    kovSymbol symbol;
    EXPECT_STREQ(symbol.Describe(), " No building in empty pile ");
}

TEST(PileDescription, EmptyPileRules)
{
    kovStore store;
    store.baseRank = 13;
    EXPECT_STREQ(store.DescribeBuild(), "King in empty pile");
    // A min above one asks for a run that starts at the base rank; 13 is worded as the entire
    // suit, 4 as a sequence of that length.
    store.build.min = 13;
    EXPECT_STREQ(store.DescribeBuild(), "King (entire suit) in empty pile");
    store.build.min = 4;
    EXPECT_STREQ(store.DescribeBuild(), "King (4-card sequence) in empty pile");
    // A suit rule that admits no card outweighs the base rank and the min, which are both still
    // set.
    store.emptySuit = 7;
    EXPECT_STREQ(store.DescribeBuild(), "No building in empty pile");
    store.emptySuit = 0;
    store.baseRank = 15;
    EXPECT_STREQ(store.DescribeBuild(), "Ace or King in empty pile");
    store.baseRank = 17;
    EXPECT_STREQ(store.DescribeBuild(), "No building until foundation card selected");
    EXPECT_STREQ(kovPile::RankName(0), "No card");
    EXPECT_STREQ(kovPile::RankName(14), "Any card");
    EXPECT_STREQ(kovPile::RankName(16), "card");
}

TEST(PileDescription, AHintReplacesTheWholeDescription)
{
    Cards cards;
    kovStore store;
    // The first text is for a pile with cards and the second for an empty one. Neither is mixed
    // with the composed description.
    store.SetTexts("Build anything", "Kings only");
    EXPECT_STREQ(store.Describe(), "Kings only");
    cards.Fill(store, {9});
    EXPECT_STREQ(store.Describe(), "Build anything");
    // Null leaves the text already set as it is, so one text can be changed without repeating the
    // other.
    store.SetTexts(nullptr, "Queens only");
    EXPECT_STREQ(store.cardText, "Build anything");
    EXPECT_STREQ(store.spaceText, "Queens only");
}
} // namespace

namespace {
TEST(Pile, TakeCardSearchesDeckByDeckFromTheBottom)
{
    Cards cards;
    kovReserve pack;
    cards.Fill(pack, {5, 9}, kHearts);
    kovCard* secondDeckAce = cards.Make(1, kSpades);
    secondDeckAce->deck = 1;
    pack.AddCard(secondDeckAce);
    kovCard* firstDeckAce = cards.Make(1, kClubs);
    pack.AddCard(firstDeckAce);

    // The club lies above the spade but belongs to an earlier deck, so it is found first; position
    // counts only within a deck.
    EXPECT_EQ(pack.TakeCard(1, 0, false), firstDeckAce);
    // Suit rule 2 accepts the spade here, just as it took a club on the empty store.
    EXPECT_EQ(pack.TakeCard(1, 2, true), secondDeckAce);
    EXPECT_EQ(pack.TakeCard(1, 7, true), nullptr);
    // Ranks 0 and 15 lie outside 1 to 14 and find nothing.
    EXPECT_EQ(pack.TakeCard(0, 0, true), nullptr);
    EXPECT_EQ(pack.TakeCard(15, 0, true), nullptr);
    kovCard* bottom = pack.CardAt(0u);
    // Rank 14 matches any card, so the search ends at the bottom card, the Five.
    EXPECT_EQ(pack.TakeCard(14, 0, false), bottom);
    EXPECT_EQ(pack.GetCount(), 1u);
    EXPECT_EQ(pack.CardAt(0u)->GetRank(), 9);
    // An index past the last card gives null, so callers may probe without asking for the count
    // first.
    EXPECT_EQ(pack.CardAt(1u), nullptr);
}

TEST(Pile, PickCardTakesTheCardFromThePack)
{
    kovDeck deck;
    ASSERT_TRUE(deck.Create(1, 0));
    kovReserve pile;
    // One pack has card numbers 0 to 51, so -1 and 52 lie just outside at either end.
    EXPECT_EQ(pile.PickCard(&deck, -1, true, true), nullptr);
    EXPECT_EQ(pile.PickCard(&deck, 52, true, true), nullptr);
    kovCard* card = pile.PickCard(&deck, 5, false, true);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(pile.TopCard(), card);
    // With these two flags the card arrives face down and not blocked.
    EXPECT_EQ(card->faceDown, 1);
    EXPECT_EQ(card->blocked, 0);
}
} // namespace
