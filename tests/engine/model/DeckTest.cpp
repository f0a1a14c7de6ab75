/*
 * Builds card packs of several sizes and checks that creating, shuffling, resetting, refilling and
 * destroying them keep order, identities and lookups consistent. A shared helper walks the pack
 * after a step and compares it with the full set of expected cards, so the tests state only the
 * step itself. Refusal tests start from a valid pack, because an unchanged pack is what they look
 * for. Shuffled orders depend on the state of the global gRandom, so tests that examine them seed
 * it first.
 */
#include "engine/model/kovDeck.h"
#include "library/clRandom.h"
#include "table/kovCardLayer.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Every card object of the pack stands exactly once in the order, serials follow the order,
// and card identities form decks x full suits plus the jokers.
void ExpectEveryCardOnce(const kovDeck& deck, int32_t perDeck)
{
    // The set of pointers catches one card object standing at two positions. The multiset keeps
    // repeated identities, so a doubled card shows as a count of 2 instead of vanishing.
    std::set<const kovCard*> seen;
    std::multiset<std::pair<int32_t, int32_t>> faces; // (deck, id)
    for (int32_t i = 0; i < deck.GetCount(); ++i) {
        const kovCard* card = deck.GetCard(i);
        // A fatal assertion returns from this helper only, which is enough to keep the null
        // pointer from being read below.
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(deck.Owns(card));
        EXPECT_TRUE(seen.insert(card).second) << "position " << i;
        EXPECT_EQ(card->serial, i);
        faces.insert({card->deck, card->id});
    }
    // Identity is (suit - 1) * 13 + rank - 1: suit 3, rank 1 gives 26. A 39-card deck has no suit
    // 1, so its ids run from 13 to 51.
    for (int32_t d = 0; d < deck.GetDecks(); ++d)
        for (int32_t rank = 1; rank <= 13; ++rank)
            for (int32_t suit :
                 perDeck == 39 ? std::vector<int32_t>{2, 3, 4} : std::vector<int32_t>{1, 2, 3, 4})
                EXPECT_EQ(faces.count({d, (suit - 1) * 13 + rank - 1}), 1u)
                    << d << " " << rank << " " << suit;
    // The loop looks up suited cards only; the total accounts for the jokers and exposes any
    // surplus card.
    EXPECT_EQ(static_cast<int32_t>(faces.size()), deck.GetDecks() * perDeck + deck.GetJokers());
}

TEST(DeckTest, CreationOrderAndJokers)
{
    kovDeck deck;
    ASSERT_TRUE(deck.Create(2, 3));
    // 2 * 52 + 3 jokers.
    EXPECT_EQ(deck.GetCount(), 107);
    const int32_t firstIds[] = {0, 1, 12, 13, 26, 39, 51};
    for (int32_t id : firstIds)
        EXPECT_EQ(deck.GetCard(id)->id, id);
    for (int32_t i = 0; i < 104; ++i) {
        EXPECT_EQ(deck.GetCard(i)->deck, i / 52);
        EXPECT_EQ(deck.GetCard(i)->id, i % 52);
        EXPECT_EQ(deck.GetCard(i)->layerIndex, i);
    }
    // Jokers follow all suited cards and alternate between ids 52 and 53, so the third is 52
    // again.
    EXPECT_EQ(deck.GetCard(104)->id, 52);
    EXPECT_EQ(deck.GetCard(105)->id, 53);
    EXPECT_EQ(deck.GetCard(106)->id, 52);
    EXPECT_EQ(deck.GetCard(106)->deck, 0);

    kovDeck three;
    ASSERT_TRUE(three.Create39(1, 0));
    EXPECT_TRUE(three.IsThreeSuits());
    EXPECT_EQ(three.GetCount(), 39);
    // The three-suit pack starts with suit 3, then 4, then 2, in blocks of 13, so its creation
    // order is not the order of ids.
    EXPECT_EQ(three.GetCard(0)->GetSuit(), 3);
    EXPECT_EQ(three.GetCard(13)->GetSuit(), 4);
    EXPECT_EQ(three.GetCard(26)->GetSuit(), 2);
    EXPECT_EQ(three.GetCard(38)->GetRank(), 13);
}

TEST(DeckTest, RefusedSizesChangeNothing)
{
    kovDeck deck;
    ASSERT_TRUE(deck.Create(1, 0));
    // The last pairs probe the upper bound: 4 decks and 9 jokers make 217 cards, one too many, and
    // 2147483647 * 52 does not fit in 32 bits, so a wrapped product must not pass as a small size.
    for (auto [decks, jokers] :
         {std::pair{0, 0}, {-1, 0}, {1, -1}, {5, 0}, {4, 9}, {2147483647, 0}}) {
        SCOPED_TRACE(decks);
        EXPECT_FALSE(deck.Create(decks, jokers));
        EXPECT_EQ(deck.GetCount(), 52);
        EXPECT_EQ(deck.GetDecks(), 1);
    }
    // Six decks of 39 would be 234 cards, above the maximum of 216.
    EXPECT_FALSE(deck.Create39(6, 0));
    EXPECT_FALSE(deck.Create39(0, 0));
    EXPECT_EQ(deck.GetCount(), 52);
    EXPECT_TRUE(deck.Create(4, 8));
    EXPECT_EQ(deck.GetCount(), kovDeck::kMaxCards);
    EXPECT_FALSE(deck.CreateBlank(0));
    EXPECT_FALSE(deck.CreateBlank(kovDeck::kMaxCards + 1));
    ASSERT_TRUE(deck.CreateBlank(5));
    // Blank cards get a serial but no identity, and the pack counts no decks.
    EXPECT_EQ(deck.GetDecks(), 0);
    EXPECT_EQ(deck.GetCard(4)->id, kovCard::kNoCard);
    EXPECT_EQ(deck.GetCard(4)->serial, 4);
    deck.InitCards(); // no decks: nothing to give
    EXPECT_EQ(deck.GetCard(0)->id, kovCard::kNoCard);
}

TEST(DeckTest, EveryCardOnceThroughRefillReorderAndShuffle)
{
    for (int32_t decks = 1; decks <= 4; ++decks) {
        for (bool threeSuits : {false, true}) {
            SCOPED_TRACE(testing::Message() << decks << (threeSuits ? " three suits" : ""));
            kovDeck deck;
            ASSERT_TRUE(threeSuits ? deck.Create39(decks, 2) : deck.Create(decks, 2));
            int32_t perDeck = threeSuits ? 39 : 52;
            ExpectEveryCardOnce(deck, perDeck);
            // A fixed seed for each deck count makes a failing shuffle repeatable.
            gRandom.SetSeed(decks * 7);
            for (int round = 0; round < 3; ++round) {
                deck.Shuffle();
                ExpectEveryCardOnce(deck, perDeck);
            }
            deck.ResetOrder();
            ExpectEveryCardOnce(deck, perDeck);
            for (int32_t i = 0; i < deck.GetCount(); ++i)
                EXPECT_EQ(deck.GetCard(i)->layerIndex, i);
            // Scramble identities as a random deal does, then refill.
            deck.Shuffle();
            // All cards now share one rank and suit, and the pack is still shuffled, so InitCards
            // has to restore every identity without relying on creation order.
            for (int32_t i = 0; i < deck.GetCount(); ++i)
                deck.GetCard(i)->Set(1, 1);
            deck.InitCards();
            ExpectEveryCardOnce(deck, perDeck);
        }
    }
}

TEST(DeckTest, ShuffleFromSeedOneAndItsDrawCount)
{
    kovDeck deck;
    ASSERT_TRUE(deck.Create(1, 0));
    gRandom.SetSeed(1);
    deck.Shuffle();
    // Each entry is the creation position of the card now standing there: entry 0 is 8, so the
    // ninth card created comes first. Any change in how draws are used breaks this table.
    const int32_t expected[52] = {8,  22, 2,  32, 38, 50, 46, 49, 12, 34, 19, 17, 16,
                                  21, 6,  25, 14, 28, 48, 7,  11, 47, 42, 41, 35, 26,
                                  43, 33, 10, 40, 23, 4,  24, 13, 29, 44, 0,  3,  30,
                                  27, 20, 37, 45, 31, 5,  51, 9,  1,  18, 36, 39, 15};
    for (int32_t i = 0; i < 52; ++i)
        EXPECT_EQ(deck.GetCard(i)->layerIndex, expected[i]) << i;

    // Exactly 52 draws were taken.
    clRandom reference;
    // A second generator with the same seed takes one draw per card; if the next values agree,
    // both stand at the same point of the sequence.
    reference.SetSeed(1);
    for (int i = 0; i < 52; ++i)
        reference.GetRandom(0, 0);
    EXPECT_EQ(gRandom.GetRandom(0, 0), reference.GetRandom(0, 0));
}

TEST(DeckTest, LookupsAndSprites)
{
    kovDeck deck;
    EXPECT_EQ(deck.GetCard(0), nullptr);
    EXPECT_EQ(deck.GetLayer(nullptr), nullptr);
    ASSERT_TRUE(deck.Create(1, 0));
    EXPECT_EQ(deck.GetCard(-1), nullptr);
    EXPECT_EQ(deck.GetCard(52), nullptr);
    // As an unsigned number this has the bits of -1 and must still count as out of range.
    EXPECT_EQ(deck.GetCard(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(deck.GetCard(51u), deck.GetCard(51));

    kovCard* card = deck.GetCard(10);
    kovCardLayer* layer = deck.GetLayer(card);
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer, deck.GetLayer(deck.GetCard(11)));

    // The copy equals the real card in every field, so ownership has to be decided by address.
    kovCard stranger = *card; // same layer index, but not the pack's card
    EXPECT_FALSE(deck.Owns(&stranger));
    EXPECT_FALSE(deck.Owns(nullptr));
    stranger.layerIndex = 52;
    EXPECT_EQ(deck.GetLayer(&stranger), nullptr);

    // ResetOrder clears shown but leaves faceDown as it was.
    card->shown = 1;
    card->faceDown = 1;
    deck.ResetOrder();
    EXPECT_EQ(card->shown, 0);
    EXPECT_EQ(card->faceDown, 1);

    deck.Destroy();
    EXPECT_EQ(deck.GetCard(0), nullptr);
    EXPECT_EQ(deck.GetCount(), 0);
    // Nothing is checked afterwards: shuffling a destroyed pack only has to return without
    // touching a card.
    deck.Shuffle();
}

} // namespace
