// The pack by card type, the start cards and the year bases.

#include "support/DealtGame.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovPile.h"
#include "library/clRandom.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

using testsupport::DealtGame;

namespace {

// Every card on the table, counted by (rank, suit, deck).
std::map<std::tuple<int, int, int>, int> CardsOnTable(DealtGame& game)
{
    std::map<std::tuple<int, int, int>, int> cards;
    auto add = [&cards](const kovPile* pile) {
        for (uint32_t i = 0; i < pile->GetCount(); ++i) {
            const kovCard* card = pile->CardAt(i);
            // A key seen for the first time starts at zero, so the increment makes it 1. Cards
            // that agree in rank, suit and deck raise one count instead of adding entries, so the
            // size of the map is the number of distinct cards and not the number of cards.
            ++cards[{card->GetRank(), card->GetSuit(), card->deck}];
        }
    };
    for (int32_t p = 0; p < game.pileCount; ++p)
        add(game.piles[p]);
    // Cards that a deal left on the scratch pile are counted too, so the totals cover more than
    // the dealt piles.
    add(game.GetScratchPile());
    return cards;
}

} // namespace

TEST(PackContents, EveryCardTypeBuildsItsPackAndDealsItWhole)
{
    struct Case {
        const char* type;
        int decks;
        int packSize;        // cards the pack is made of
        int inPlay;          // cards the card type keeps
        std::set<int> ranks; // ranks in play
        std::set<int> suits; // suits in play
    };
    const std::set<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // packSize and inPlay differ where a type builds full packs and then leaves ranks out: piquet
    // keeps 8 ranks of 4 suits, 32 of 52 cards, and amazons 7 ranks, 28 of 52. The chinese pack is
    // built without the fourth suit, so both numbers are 39 for a deck.
    const Case cases[] = {
        {"", 1, 52, 52, all, {1, 2, 3, 4}},
        {"", 2, 104, 104, all, {1, 2, 3, 4}},
        {"onesuit", 1, 52, 52, all, {4}},
        {"twosuits", 2, 104, 104, all, {3, 4}},
        {"chinese", 1, 39, 39, all, {2, 3, 4}},
        {"chinese", 3, 117, 117, all, {2, 3, 4}},
        {"piquet", 1, 52, 32, {1, 7, 8, 9, 10, 11, 12, 13}, {1, 2, 3, 4}},
        {"piquet", 2, 104, 64, {1, 7, 8, 9, 10, 11, 12, 13}, {1, 2, 3, 4}},
        {"euchre", 1, 52, 24, {1, 9, 10, 11, 12, 13}, {1, 2, 3, 4}},
        {"nokings", 1, 52, 48, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4}},
        {"nokingsqueens", 1, 52, 44, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2, 3, 4}},
        {"amazons", 1, 52, 28, {1, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // The expected contents do not depend on the shuffle, so each row is dealt under both
        // values.
        for (const char* shuffle : {"", "freecell"}) {
            const std::string name =
                std::string(c.type) + " x" + std::to_string(c.decks) + " " + shuffle;
            // Automatic tableau counts share out the cards the type keeps.
            DealtGame game(std::string("<CARDS type='") + c.type + "' decks='" +
                           std::to_string(c.decks) + "' shuffle='" + shuffle +
                           "'/><LAYOUT><TABLEAU count='8'/></LAYOUT>");
            // A failed ASSERT leaves the whole test, so the rows after a refused game are not run.
            ASSERT_FALSE(game.refused) << name;
            EXPECT_EQ(game.cardCount, static_cast<uint32_t>(c.packSize)) << name;
            EXPECT_EQ(game.Deck()->GetCount(), c.packSize) << name;
            EXPECT_EQ(game.CountCardsInPlay(), c.inPlay) << name;
            game.Deal(4);
            EXPECT_FALSE(game.WasDealShort()) << name;
            EXPECT_TRUE(game.GetScratchPile()->IsEmpty()) << name;

            const auto cards = CardsOnTable(game);
            int total = 0;
            std::set<int> ranks, suits;
            // The total adds up the counts because the entries can be fewer than the cards:
            // onesuit has 52 cards but 13 different keys, each counted four times.
            for (const auto& [card, count] : cards) {
                total += count;
                ranks.insert(std::get<0>(card));
                suits.insert(std::get<1>(card));
            }
            EXPECT_EQ(total, c.inPlay) << name;
            EXPECT_EQ(ranks, c.ranks) << name;
            EXPECT_EQ(suits, c.suits) << name;
            // Each rank of each deck comes up as often as the type makes it.
            const int perRankAndDeck = std::string(c.type) == "chinese" ? 3 : 4;
            std::map<std::pair<int, int>, int> byRank;
            for (const auto& [card, count] : cards)
                byRank[{std::get<0>(card), std::get<2>(card)}] += count;
            // This loop sees just the ranks that turned up; a rank missing altogether is caught by
            // the comparison with c.ranks above.
            for (const auto& [rank, count] : byRank)
                EXPECT_EQ(count, perRankAndDeck) << name << " rank " << rank.first;
            for (int32_t p = 0; p < 8; ++p) {
                // The remainder goes to the leftmost piles, one card each: 52 cards on 8 piles
                // give 7 to piles 0 to 3 and 6 to the others, 28 cards give 4 and 3.
                const uint32_t expected =
                    static_cast<uint32_t>(c.inPlay / 8 + (p < c.inPlay % 8 ? 1 : 0));
                EXPECT_EQ(game.stores[p]->GetCount(), expected) << name << " pile " << p;
            }
        }
    }
}

TEST(PackContents, TwoSuitsKeepColoursOnlyInNumberedDeals)
{
    for (const bool numbered : {true, false}) {
        const std::string shuffle = numbered ? " shuffle='freecell'" : "";
        DealtGame plain("<CARDS" + shuffle + "/><LAYOUT><TABLEAU count='4'/></LAYOUT>");
        DealtGame two("<CARDS type='twosuits'" + shuffle +
                      "/><LAYOUT><TABLEAU count='4'/></LAYOUT>");
        // The carry is static state shared by both games. It is set to the same value before each
        // deal because the loop below compares the two decks index by index, which needs the same
        // shuffle in both.
        clRandom::SetFloatCarry(0);
        plain.Deal(9);
        clRandom::SetFloatCarry(0);
        two.Deal(9);
        for (int32_t i = 0; i < 52; ++i) {
            const kovCard* before = plain.Deck()->GetCard(i);
            const kovCard* after = two.Deck()->GetCard(i);
            EXPECT_EQ(after->GetRank(), before->GetRank());
            const int suit = before->GetSuit();
            // Suits 3 and 4 stay as they are. In a numbered deal 1 becomes 4 and 2 becomes 3;
            // otherwise 1 becomes 3 and 2 becomes 4.
            const int expected = suit >= 3  ? suit
                                 : numbered ? (suit == 1 ? 4 : 3)
                                            : (suit == 1 ? 3 : 4);
            EXPECT_EQ(after->GetSuit(), expected)
                << DealtGame::Name(before) << (numbered ? " numbered" : " random");
            // Suits 1 and 4 share a colour, as do 2 and 3, so the numbered mapping keeps the
            // colour of a replaced card and the other one changes it.
            EXPECT_EQ(after->GetColour() == before->GetColour(), numbered || suit >= 3);
        }
    }
}

TEST(PackContents, StartCards)
{
    // Two decks: the first ace found, then another ace for "same".
    DealtGame same(
        "<CARDS decks='2'/><LAYOUT><FOUNDATION><START rank='ace' count='1'/></FOUNDATION>"
        "<FOUNDATION><START rank='same' count='1'/></FOUNDATION><TABLEAU count='4'/></LAYOUT>");
    same.Deal(6);
    // These are ASSERTs because the top cards are dereferenced below.
    ASSERT_EQ(same.foundations[0]->GetCount(), 1u);
    ASSERT_EQ(same.foundations[1]->GetCount(), 1u);
    const kovCard* first = same.foundations[0]->TopCard();
    const kovCard* second = same.foundations[1]->TopCard();
    EXPECT_EQ(first->GetRank(), 1);
    EXPECT_EQ(first->deck, 0);
    EXPECT_EQ(second->GetRank(), 1);
    // The pointers are compared because two decks hold aces of equal rank and suit; what matters
    // is that two separate cards were placed.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->faceDown);
    // With the deck in the key, all 104 cards of two decks are distinct, so a full map shows that
    // none was lost or placed twice.
    EXPECT_EQ(CardsOnTable(same).size(), 104u);
    EXPECT_EQ(same.stores[0]->GetCount() + same.stores[1]->GetCount() + same.stores[2]->GetCount() +
                  same.stores[3]->GetCount(),
              102u);

    // "matchall" places the whole deal count of start cards.
    DealtGame matchAll(
        "<DEAL method='matchall'/><LAYOUT><FOUNDATION><START rank='ace' count='2'/></FOUNDATION>"
        "<TABLEAU count='5'/></LAYOUT>");
    matchAll.Deal(2);
    // The foundation ends with five cards although the layout asks for two. One pack has four
    // aces, so the five cannot all be aces, and the rank is checked for the first two alone.
    EXPECT_EQ(DealtGame::Cards(matchAll.foundations[0]).size(), 5u);
    EXPECT_EQ(matchAll.foundations[0]->CardAt(0u)->GetRank(), 1);
    EXPECT_EQ(matchAll.foundations[0]->CardAt(1u)->GetRank(), 1);

    // A start suit without a rank takes a card of that suit; a card the type dropped is not
    // placed and the pile is dealt ordinary cards only.
    DealtGame suited(
        "<CARDS type='nokings'/><LAYOUT><RESERVE><START suit='hearts' count='1'/></RESERVE>"
        "<RESERVE><START rank='king' count='1'/></RESERVE><TABLEAU count='4'/></LAYOUT>");
    suited.Deal(3);
    ASSERT_EQ(suited.reserves[0]->GetCount(), 1u);
    EXPECT_EQ(suited.reserves[0]->TopCard()->GetSuit(), 3);
    // No king is in play, yet the reserve still has to receive its one card, and the deal must not
    // count as short.
    ASSERT_EQ(suited.reserves[1]->GetCount(), 1u);
    EXPECT_NE(suited.reserves[1]->TopCard()->GetRank(), 13);
    EXPECT_FALSE(suited.WasDealShort());
}

TEST(PackContents, YearBases)
{
    // Each of the four foundations takes its base from one digit of the year: the digit plus one,
    // with 0 counted as ten. So 2026 gives 3, 11, 3, 7 and 1999 gives 2, 10, 10, 10. The marker is
    // the base plus two.
    DealtGame game(
        "<DEAL method='annodomini'/><LAYOUT><FOUNDATION count='4'/><TABLEAU count='4'/></LAYOUT>");
    game.Deal(1);
    const struct {
        int year;
        uint32_t bases[4];
    } years[] = {{2026, {3, 11, 3, 7}}, {2000, {3, 11, 11, 11}}, {1999, {2, 10, 10, 10}}};
    for (const auto& y : years) {
        // The same dealt game is given one year after another, so each call has to replace the
        // bases and markers of the year before.
        game.SetYearBases(y.year);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(game.foundations[k]->baseRank, y.bases[k]) << y.year;
            EXPECT_EQ(game.foundations[k]->marker, y.bases[k] + 2) << y.year;
        }
    }
    // Four digits do not fit three foundations, so here the year leaves each base at 1, the ace.
    DealtGame three(
        "<DEAL method='annodomini'/><LAYOUT><FOUNDATION count='3'/><TABLEAU count='4'/></LAYOUT>");
    three.Deal(1);
    three.SetYearBases(2026);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(three.foundations[k]->baseRank, 1u);
}
