/*
 * Checks kovGroup, a pile of cards with a fixed capacity, using cards of one real deck. The
 * fixture makes a new deck for each test, and Fill puts its cards on groups by name, so a flag
 * that a group sets on a card can be read back through Card. One card object can lie in two groups
 * at once, and flags last through a test, so the order of the steps matters. The shuffle and
 * drawing tests also use state outside the fixture: gRandom, gOptions and the joker id kept by
 * kovGraphics.
 */
#include "catalogue/kovOptions.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovGroup.h"
#include "library/clRandom.h"
#include "support/CardNames.h"
#include "table/kovGraphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using testsupport::PileText;

// A pack of one deck; Card("7C") finds that card of it.
class GroupTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test looks up cards in a pack
    // that was not created.
    void SetUp() override { ASSERT_TRUE(deck.Create(1, 0)); }
    // The named card of the pack ("7C"); the pack lies in identity order.
    kovCard* Card(std::string_view name) { return deck.GetCard(testsupport::CardId(name)); }
    // Puts the named cards ("2C 3C") on the group from the bottom up.
    void Fill(kovGroup& group, std::string_view names)
    {
        // A name is two characters and a space, hence the step of 3: in "2C 3C" the names start at
        // 0 and 3. A failed assertion leaves only Fill, and the calling test goes on with a partly
        // filled group.
        for (size_t at = 0; at < names.size(); at += 3)
            ASSERT_TRUE(group.AddCard(Card(names.substr(at, 2))));
    }
    static std::vector<kovCard*> Contents(const kovGroup& group)
    {
        // Reads from index 0 up, so the result is bottom first. It holds the card pointers
        // themselves, so comparing two results compares which cards they are, not just their
        // faces.
        std::vector<kovCard*> out;
        for (uint32_t i = 0; i < group.GetCount(); ++i)
            out.push_back(group.CardAt(i));
        return out;
    }

    kovDeck deck;
};

std::string Thrown(auto make)
{
    // Only a thrown C string is caught; an exception of another type passes through to the test
    // that called.
    try {
        make();
    } catch (const char* text) {
        return text;
    }
    return "";
}

TEST_F(GroupTest, ConstructionAndEmptiness)
{
    // The literal must be 0u: a plain 0 converts equally well to a capacity and to a null card
    // pointer. The cast in the next check picks the other constructor.
    EXPECT_EQ(Thrown([] { kovGroup group(0u); }), "kovGroup::kovGroup");
    EXPECT_EQ(Thrown([] { kovGroup group(static_cast<kovCard*>(nullptr)); }), "kovGroup::kovGroup");

    // Without an array a group can take no card and has no free index, and Initialize(0) does not
    // give it one. Since IsEmpty is false here too, a false result does not prove that there is a
    // card to read.
    kovGroup none;
    EXPECT_FALSE(none.IsEmpty()); // no array
    EXPECT_EQ(none.TopCard(), nullptr);
    // Id 54 stands for "no card", here and in the empty group below, just above the joker ids 52
    // and 53.
    EXPECT_EQ(none.TopCardId(), 54);
    EXPECT_EQ(none.BottomCardId(), 54);
    EXPECT_EQ(none.marker, kovMarkerNothing);
    EXPECT_FALSE(none.AddCard(Card("AC")));
    uint32_t index = 7;
    EXPECT_FALSE(none.NextFreeIndex(index));
    EXPECT_FALSE(none.Initialize(0));

    kovGroup group(kovGroup::kDefaultCapacity);
    EXPECT_TRUE(group.IsEmpty());
    EXPECT_EQ(group.GetCapacity(), 216u);
    EXPECT_EQ(group.TopCardId(), 54);
    EXPECT_EQ(group.BottomCardId(), 54);
    EXPECT_TRUE(group.NextFreeIndex(index));
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(group.IsNextFreeIndex(0));
    EXPECT_FALSE(group.IsNextFreeIndex(1));

    kovCard* card = Card("5D");
    // Set beforehand, so that the 0 read below shows that the one-card constructor resets the flag
    // on the card itself.
    card->rotated = 1;
    kovGroup single(card);
    EXPECT_EQ(single.GetCount(), 1u);
    EXPECT_TRUE(single.IsFull());
    EXPECT_EQ(single.TopCard(), card);
    EXPECT_EQ(card->rotated, 0);
    EXPECT_EQ(single.TopCardId(), card->serial);
}

TEST_F(GroupTest, AddingAndReading)
{
    kovGroup group(3u);
    // The group hands its rotation to each card added later; changing it further down also reaches
    // the cards already lying there.
    group.SetRotated(1);
    uint32_t index = 99;
    ASSERT_TRUE(group.AddCard(Card("AC"), &index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(Card("AC")->rotated, 1);
    Fill(group, "2C 3C");
    EXPECT_TRUE(group.IsFull());
    // Put back to a value that no add to this group could give: a refused add must leave the
    // caller's index alone.
    index = 99;
    EXPECT_FALSE(group.AddCard(Card("4C"), &index));
    EXPECT_EQ(index, 99u);
    EXPECT_FALSE(group.AddCard(nullptr));
    EXPECT_EQ(group.TopIndex(), 2u);
    EXPECT_EQ(group.BottomCard(), Card("AC"));
    EXPECT_EQ(group.CardAt(-1), nullptr);
    EXPECT_EQ(group.CardAt(3u), nullptr);
    EXPECT_EQ(group.CardAt(2), Card("3C"));

    group.SetRotated(0);
    EXPECT_EQ(Card("3C")->rotated, 0);

    // The 2C lies under the 3C. Taking off the 3C uncovers it, and RemoveTop has to clear its
    // block, or the new top card would stay blocked. The place left behind then reads as null.
    Card("2C")->blocked = 1;
    group.RemoveTop();
    EXPECT_EQ(Card("2C")->blocked, 0);
    EXPECT_EQ(group.GetCount(), 2u);
    EXPECT_EQ(group.CardAt(2), nullptr);

    // Shrinking keeps the array but forgets every card.
    group.Initialize(1);
    EXPECT_EQ(group.GetCapacity(), 1u);
    EXPECT_EQ(group.BottomCard(), nullptr);
    EXPECT_EQ(group.CardAt(0), nullptr);
    group.Initialize(5);
    EXPECT_EQ(group.GetCapacity(), 5u);
    EXPECT_TRUE(group.IsEmpty());
}

TEST_F(GroupTest, MovingNeverLosesACard)
{
    // The target holds one card of four, so it has three free places: moving from index 1 needs
    // four and is refused, moving from index 2 needs three and just fits.
    kovGroup source(10u), target(4u);
    Fill(source, "AC 2C 3C 4C 5C");
    Fill(target, "AD");

    // Four cards do not fit into three free places: nothing moves.
    EXPECT_FALSE(source.MoveCardsTo(&target, 1));
    EXPECT_EQ(source.GetCount(), 5u);
    EXPECT_EQ(target.GetCount(), 1u);
    EXPECT_EQ(source.CardAt(4), Card("5C"));

    EXPECT_FALSE(source.MoveCardsTo(&target, 5)); // from at the count
    EXPECT_FALSE(source.MoveCardsTo(nullptr, 0));
    EXPECT_FALSE(source.MoveCardsTo(&source, 0));

    // The moved cards keep their order and take the rotation of the group they arrive in, not of
    // the one they leave.
    target.SetRotated(1);
    EXPECT_TRUE(source.MoveCardsTo(&target, 2));
    EXPECT_EQ(PileText(&source), "AC 2C");
    EXPECT_EQ(PileText(&target), "AD 3C 4C 5C");
    EXPECT_EQ(Card("4C")->rotated, 1);
    EXPECT_EQ(source.CardAt(2), nullptr);

    // A full destination refuses the top card; the card stays where it was, flags unchanged.
    EXPECT_FALSE(source.MoveTopCardTo(&target, false));
    EXPECT_EQ(source.TopCard(), Card("2C"));
    EXPECT_EQ(Card("2C")->faceDown, 0);
    // A destination without an array refuses in the same way as a full one, and the source keeps
    // both its cards.
    kovGroup noArray;
    EXPECT_FALSE(source.MoveTopCardTo(&noArray, true));
    EXPECT_FALSE(source.MoveCardsTo(&noArray, 0));
    EXPECT_EQ(source.GetCount(), 2u);

    // The second argument says whether the card lands face up. Landing face down also blocks it,
    // and landing face up again clears both flags.
    kovGroup down(5u);
    EXPECT_TRUE(source.MoveTopCardTo(&down, false));
    EXPECT_EQ(Card("2C")->faceDown, 1);
    EXPECT_EQ(Card("2C")->blocked, 1);
    EXPECT_TRUE(down.MoveTopCardTo(&source, true));
    EXPECT_EQ(Card("2C")->faceDown, 0);
    EXPECT_EQ(Card("2C")->blocked, 0);

    // Copying leaves the source as it is, with the same all-or-nothing rule.
    kovGroup copy(2u);
    // The first copy fills both places. The second would need two more, so it is refused as a
    // whole and the count stays at 2.
    EXPECT_TRUE(source.CopyCardsTo(&copy, 0));
    EXPECT_EQ(Contents(copy), Contents(source));
    EXPECT_FALSE(source.CopyCardsTo(&copy, 0));
    EXPECT_EQ(copy.GetCount(), 2u);

    // From 0 the whole group goes over bottom first.
    kovGroup all(10u);
    EXPECT_TRUE(target.MoveCardsTo(&all, 0));
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(PileText(&all), "AD 3C 4C 5C");
}

TEST_F(GroupTest, ShuffleUsesOneDrawPerCard)
{
    kovGroup group(52u);
    for (int32_t i = 0; i < 52; ++i)
        group.AddCard(deck.GetCard(i));
    // The generator is shared by the whole program, so it is seeded right before the shuffle to
    // make the draws known.
    gRandom.SetSeed(1);
    group.Shuffle();
    // First draws: 48271 mod 52 = 15 (swapped with 51), 182605794 mod 51 = 39 (with 50).
    EXPECT_EQ(group.CardAt(51)->layerIndex, 15);
    // The pack went in by identity order, so layerIndex tells from which place a card came. The
    // first swap touched only 51 and 15, so place 39 still held its own card at the second one.
    EXPECT_EQ(group.CardAt(50)->layerIndex, 39);
    // A separate generator with the same seed is stepped 52 times. If its next value equals that
    // of gRandom, the shuffle took one draw for each card, including the last, which has nothing
    // left to be swapped with.
    clRandom reference;
    reference.SetSeed(1);
    for (int i = 0; i < 52; ++i)
        reference.GetRandom(0, 0);
    EXPECT_EQ(gRandom.GetRandom(0, 0), reference.GetRandom(0, 0));

    // There are 52 marks for 52 places, so all of them set means that the swaps neither lost nor
    // doubled a card.
    std::vector<bool> seen(52);
    for (kovCard* card : Contents(group))
        seen[card->layerIndex] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 52);
}

TEST_F(GroupTest, BuildTests)
{
    // Stop rank 0 means no stop, so the Ace follows the King. With 13 the King itself is the stop
    // and takes nothing, and 14 is above the highest stop rank these tests accept.
    kovGroup kingOfHearts(5u);
    Fill(kingOfHearts, "KH");
    EXPECT_TRUE(kingOfHearts.CanBuildUpInSuit(Card("AH"), 0));
    EXPECT_FALSE(kingOfHearts.CanBuildUpInSuit(Card("AH"), 13));
    EXPECT_FALSE(kingOfHearts.CanBuildUpInSuit(Card("AD"), 0));
    EXPECT_FALSE(kingOfHearts.CanBuildUpInSuit(Card("AH"), 14));

    kovGroup sevenOfClubs(5u);
    Fill(sevenOfClubs, "7C");
    struct Case {
        const char* name;
        // The build tests share one signature, so a member pointer lets each row run through the
        // same four checks.
        bool (kovGroup::*test)(const kovCard*, int32_t) const;
        const char* card;
        bool expected;
    };
    const Case cases[] = {
        {"up in suit", &kovGroup::CanBuildUpInSuit, "8C", true},
        {"up in suit, other suit", &kovGroup::CanBuildUpInSuit, "8S", false},
        {"down in suit", &kovGroup::CanBuildDownInSuit, "6C", true},
        {"down in suit, wrong rank", &kovGroup::CanBuildDownInSuit, "8C", false},
        {"up alternating", &kovGroup::CanBuildUpAlternating, "8H", true},
        {"up alternating, same colour", &kovGroup::CanBuildUpAlternating, "8S", false},
        {"down alternating", &kovGroup::CanBuildDownAlternating, "6D", true},
        {"down alternating, same colour", &kovGroup::CanBuildDownAlternating, "6S", false},
        {"up any suit", &kovGroup::CanBuildUpAnySuit, "8D", true},
        {"down any suit", &kovGroup::CanBuildDownAnySuit, "6S", true},
        {"down any suit, wrong rank", &kovGroup::CanBuildDownAnySuit, "5S", false},
        {"up in colour", &kovGroup::CanBuildUpInColour, "8S", true},
        {"up in colour, other colour", &kovGroup::CanBuildUpInColour, "8H", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((sevenOfClubs.*c.test)(Card(c.card), 0), c.expected);
        // Nothing goes on the stop rank; a stop rank above 13 refuses everything.
        EXPECT_FALSE((sevenOfClubs.*c.test)(Card(c.card), 7));
        EXPECT_FALSE((sevenOfClubs.*c.test)(Card(c.card), 15));
        EXPECT_FALSE((sevenOfClubs.*c.test)(nullptr, 0));
    }
    kovGroup aceOfSpades(5u);
    Fill(aceOfSpades, "AS");
    // The wrap in the other direction: going down without a stop rank, a King follows the Ace.
    EXPECT_TRUE(aceOfSpades.CanBuildDownAnySuit(Card("KD"), 0));
    // The build tests compare with a top card, so an empty group refuses even an Ace. What may
    // start a pile is not answered by them.
    kovGroup empty(5u);
    EXPECT_FALSE(empty.CanBuildUpAnySuit(Card("AC"), 0));
}

TEST_F(GroupTest, RunTests)
{
    kovGroup twoAce(5u), aceKing(5u), kingAce(5u);
    Fill(twoAce, "2H AH");
    Fill(aceKing, "AH KH");
    Fill(kingAce, "KD AD");
    // Stop rank 15 means the end of the run's own direction, the Ace going down and the King going
    // up. The 2 and Ace end there and pass; the King on the Ace goes past it and fails, but passes
    // with stop rank 0.
    EXPECT_TRUE(twoAce.IsRunDownInSuit(0, 15));
    EXPECT_FALSE(aceKing.IsRunDownInSuit(0, 15));
    EXPECT_TRUE(aceKing.IsRunDownInSuit(0, 0));
    EXPECT_FALSE(kingAce.IsRunUpInSuit(0, 15));
    EXPECT_TRUE(kingAce.IsRunUpInSuit(0, 0));
    EXPECT_FALSE(kingAce.IsRunUpAnySuit(0, 15)); // 15 only for the in-suit runs

    kovGroup pile(10u);
    // Anything, then 9 of hearts, 8 of clubs, 7 of diamonds, 6 of spades.
    Fill(pile, "2D 9H 8C 7D 6S");
    // The run goes from the given index to the top. From 1 it is 9, 8, 7, 6 in changing colours;
    // from 0 the 2D under the 9H breaks it.
    EXPECT_TRUE(pile.IsRunDownAltColour(1, 0));
    EXPECT_TRUE(pile.IsRunDownAnySuit(1, 0));
    EXPECT_FALSE(pile.IsRunDownAltColour(0, 0));
    EXPECT_FALSE(pile.IsRunDownInSuit(1, 0));
    EXPECT_FALSE(pile.IsRunDownAltColour(1, 8)); // the 8 may not take the 7
    // Index 4 is the 6S alone. Nothing lies on it, so its being the stop rank does no harm.
    EXPECT_TRUE(pile.IsRunDownAltColour(4, 6));  // a run of one card
    // The pile has five cards, so index 5 is just past the top. A start outside the pile is no
    // run, rather than an empty run that passes.
    EXPECT_FALSE(pile.IsRunDownAltColour(5, 0));
    EXPECT_FALSE(pile.IsRunDownAltColour(-1, 0));
    EXPECT_FALSE(pile.IsRunDownAltColour(1, 14));

    kovGroup up(10u);
    Fill(up, "QC KD AS 2H");
    EXPECT_TRUE(up.IsRunUpAlternating(0, 0));
    EXPECT_FALSE(up.IsRunUpAlternating(0, 13));
    EXPECT_TRUE(up.IsRunUpAnySuit(0, 0));
    EXPECT_FALSE(up.IsRunUpInSuit(0, 0));
}

TEST_F(GroupTest, Shortcuts)
{
    kovGroup grid(5u);
    // The keys are matched in the opposite order from the one in which they are set: 'A', '1'
    // answers to '1', 'A'.
    grid.SetGridShortcut('A', '1', 0);
    EXPECT_TRUE(grid.MatchesShortcut('1', 'A'));
    EXPECT_FALSE(grid.MatchesShortcut('A', '1'));
    // The shortcut depends on the top card: an empty pile answers and so does an unblocked card,
    // but a blocked one silences it.
    Fill(grid, "3H");
    EXPECT_TRUE(grid.MatchesShortcut('1', 'A'));
    Card("3H")->blocked = 1;
    EXPECT_FALSE(grid.MatchesShortcut('1', 'A'));

    kovGroup single(5u);
    // With a single key the second argument is ignored, so 'z' matches as well as 0.
    single.SetShortcut('q', 1);
    EXPECT_TRUE(single.MatchesShortcut('q', 0));
    EXPECT_TRUE(single.MatchesShortcut('q', 'z'));
    EXPECT_FALSE(single.MatchesShortcut('w', 0));
    EXPECT_EQ(single.secondKey, 0u);
    EXPECT_EQ(single.persistent, 1);

    kovGroup placed(1u);
    EXPECT_FALSE(placed.IsPlaced());
    // Mind the order of the arguments: SetPosition takes the whole-number pair first, while
    // GetPosition gives the fractional pair first.
    placed.SetPosition(3, 4, 1.5, 2.0);
    EXPECT_TRUE(placed.IsPlaced());
    double x = 0, y = 0;
    int32_t dx = 0, dy = 0;
    placed.GetPosition(x, y, dx, dy);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 2.0);
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(dy, 4);
}

TEST_F(GroupTest, DrawingKeepsShownFlagsInStep)
{
    kovGraphics view;
    view.deck = &deck;
    kovGroup pile(5u);
    Fill(pile, "AC 2C 3C");
    pile.Draw(&view);
    for (kovCard* card : Contents(pile))
        EXPECT_EQ(card->shown, 1);
    view.HidePile(&pile);
    for (kovCard* card : Contents(pile))
        EXPECT_EQ(card->shown, 0);
    pile.ShowAll(&view);
    EXPECT_EQ(Card("2C")->shown, 1);

    // Hidden as jokers: every card is shown, and the jokers alternate 52, 53, 52.
    int32_t first = kovGraphics::NextJokerId();
    // NextJokerId reads the id without using it up. From 52, three cards take 52, 53, 52 and leave
    // 53; the two open cards of the later call take 53, 52 and leave 53 again. The id is shared,
    // so the test starts from whatever it finds.
    pile.HideAll(&view);
    EXPECT_EQ(kovGraphics::NextJokerId(), first == 52 ? 53 : 52); // three cards, three flips
    Card("3C")->faceDown = 1;
    pile.HideAll(&view); // a face-down card shows its back and takes no joker: two flips
    EXPECT_EQ(kovGraphics::NextJokerId(), first == 52 ? 53 : 52);

    // Nothing without a view; the marker and highlight calls need none of the pack.
    pile.Draw(nullptr);
    // These options are global and are switched off again at the end, so that later tests do not
    // draw with them on.
    gOptions.keyboard = true;
    gOptions.outlineAllPiles = true;
    pile.SetShortcut('a', 1);
    pile.DrawTop(&view);
    pile.DrawTopAt(&view, 0xFF0000, 200);
    pile.DrawHighlight(&view);
    // Drawing must also cope with a pile that has no top card. These calls give nothing to
    // compare, so getting past them is the check.
    kovGroup empty(3u);
    empty.marker = kovMarkerNone;
    empty.Draw(&view);
    empty.DrawTopAt(&view, 0, 128);
    gOptions.keyboard = false;
    gOptions.outlineAllPiles = false;
    EXPECT_EQ(Card("AC")->shown, 1);
}

} // namespace
