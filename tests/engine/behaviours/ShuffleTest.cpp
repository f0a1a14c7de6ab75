// The two shuffles: the numbered deals against an independent implementation of the classic
// algorithm and against published layouts, the random shuffle against golden packs.

#include "support/DealtGame.h"
#include "support/GameHarness.h"
#include "support/LaidGame.h"

#include "catalogue/kovOptions.h"

#include "engine/model/kovCard.h"
#include "engine/model/kovPile.h"
#include "library/clRandom.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using testsupport::DealtGame;

namespace {

const char* const kFreeCell =
    "<CARDS shuffle='freecell'/>"
    "<LAYOUT><FOUNDATION count='4'/><RESERVE count='4'/><TABLEAU count='8'/></LAYOUT>";

// The classic numbered deal written from its usual description: a 15-bit linear congruential
// generator picks the next card out of those left, the last card taking the gap.
std::vector<std::string> ClassicDeal(uint32_t seed)
{
    std::vector<int> cards(52);
    for (int i = 0; i < 52; ++i)
        cards[i] =
            i; // ace of clubs, ace of diamonds, ace of hearts, ace of spades, two of clubs...
    std::vector<std::string> dealt;
    uint32_t state = seed;
    for (int left = 52; left > 0; --left) {
        state = state * 214013u + 2531011u;
        const int j = static_cast<int>((state >> 16) & 0x7fff) % left;
        const int card = cards[j];
        cards[j] = cards[left - 1];
        dealt.push_back(std::string(1, "A23456789TJQK"[card / 4]) + "CDHS"[card % 4]);
    }
    return dealt;
}

// The eight tableau piles as rows: row r holds the r-th card of each pile.
std::vector<std::string> Rows(const DealtGame& game)
{
    std::vector<std::string> rows;
    for (uint32_t r = 0;; ++r) {
        std::string row;
        for (int32_t p = 0; p < game.storeCount; ++p) {
            kovCard* card = game.stores[p]->CardAt(r);
            if (card == nullptr)
                continue;
            row += (row.empty() ? "" : " ") + DealtGame::Name(card);
        }
        if (row.empty())
            return rows;
        rows.push_back(row);
    }
}

std::string PackOfRandomDeal(const std::string& body, int64_t number)
{
    DealtGame game(body);
    clRandom::SetFloatCarry(0);
    game.Deal(number);
    return game.PackOrder();
}

} // namespace

TEST(NumberedShuffle, DealOneIsThePublishedLayout)
{
    DealtGame game(kFreeCell);
    game.Deal(1);
    const std::vector<std::string> expected = {
        "JD 2D 9H JC 5D 7H 7C 5H",
        "KD KC 9S 5S AD QC KH 3H",
        "2S KS 9D QD JS AS AH 3C",
        "4C 5C TS QH 4H AC 4D 7S",
        "3S TD 4S TH 8H 2C JH 7D",
        "6D 8S 8D QS 6C 3D 8C TC",
        "6S 9C 2H 6H",
    };
    EXPECT_EQ(Rows(game), expected);
    EXPECT_TRUE(game.GetScratchPile()->IsEmpty());
    EXPECT_FALSE(game.WasDealShort());
}

TEST(NumberedShuffle, DealsMatchTheClassicAlgorithm)
{
    for (int64_t number : {1LL, 2LL, 617LL, 11982LL, 30LL, 10000000LL, 0LL, -7LL}) {
        DealtGame game(kFreeCell);
        game.Deal(number);
        const std::vector<std::string> classic = ClassicDeal(static_cast<uint32_t>(number));
        for (int32_t p = 0; p < 8; ++p) {
            std::string expected;
            for (size_t k = static_cast<size_t>(p); k < classic.size(); k += 8)
                expected += (expected.empty() ? "" : " ") + classic[k];
            EXPECT_EQ(DealtGame::Cards(game.stores[p]), expected)
                << "deal " << number << ", pile " << p;
            EXPECT_EQ(game.stores[p]->GetCount(), p < 4 ? 7u : 6u);
        }
    }
    DealtGame game(kFreeCell);
    game.Deal(617);
    EXPECT_EQ(Rows(game)[0], "7D AD 5C 3S 5S 8C 2D AH");
}

TEST(NumberedShuffle, NumbersAboveTenMillionAreDealtByTheRandomShuffle)
{
    const std::string numbered = PackOfRandomDeal(kFreeCell, 10000001);
    const std::string random = PackOfRandomDeal("<LAYOUT><TABLEAU count='8'/></LAYOUT>", 10000001);
    EXPECT_EQ(numbered, random);

    DealtGame game(kFreeCell);
    game.Deal(10000000);
    EXPECT_EQ(DealtGame::Name(game.stores[0]->BottomCard()), ClassicDeal(10000000)[0]);
}

TEST(NumberedShuffle, SeveralDecksHoldEveryCardOfEveryDeckOnce)
{
    for (int decks = 2; decks <= 4; ++decks) {
        const std::string body = "<CARDS shuffle='freecell' decks='" + std::to_string(decks) +
                                 "'/><LAYOUT><TABLEAU count='10'/></LAYOUT>";
        DealtGame fresh(body);
        fresh.Deal(3);
        // After a random deal the numbered deal must not depend on what that deal left behind.
        DealtGame used(body);
        used.Deal(10000001);
        used.Deal(3);
        EXPECT_EQ(used.PackOrder(), fresh.PackOrder());

        std::set<std::tuple<int, int, int>> seen;
        for (int32_t i = 0; i < fresh.Deck()->GetCount(); ++i) {
            const kovCard* card = fresh.Deck()->GetCard(i);
            EXPECT_TRUE(seen.insert({card->GetRank(), card->GetSuit(), card->deck}).second)
                << DealtGame::Name(card) << " of deck " << card->deck << " twice";
            EXPECT_LT(card->deck, decks);
        }
        EXPECT_EQ(seen.size(), 52u * decks);
        // The decks are mixed, not dealt one after the other.
        std::set<int> firstDecks;
        for (int32_t i = 0; i < 52; ++i)
            firstDecks.insert(fresh.Deck()->GetCard(i)->deck);
        EXPECT_EQ(firstDecks.size(), static_cast<size_t>(decks));
    }
}

TEST(NumberedShuffle, ThreeSuitPackStaysWithinItsSuits)
{
    DealtGame game("<CARDS shuffle='freecell' type='chinese' decks='2'/><LAYOUT><TABLEAU "
                   "count='6'/></LAYOUT>");
    game.Deal(5);
    ASSERT_EQ(game.Deck()->GetCount(), 78);
    std::map<std::tuple<int, int, int>, int> seen;
    for (int32_t i = 0; i < 78; ++i) {
        const kovCard* card = game.Deck()->GetCard(i);
        EXPECT_NE(card->GetSuit(), 1);
        ++seen[{card->GetRank(), card->GetSuit(), card->deck}];
    }
    EXPECT_EQ(seen.size(), 78u);
}

TEST(RandomShuffle, GoldenPacks)
{
    const char* const plain = "<LAYOUT><TABLEAU count='4'/></LAYOUT>";
    EXPECT_EQ(PackOfRandomDeal(plain, 1),
              "QS KC 4C JS 5C JD 7D 2D 8D 5D KH JH 4S QH 8C 6D 3S 8H 9H 8S 9D AD JC TH AS 4H 3D 7H "
              "4D QD TC 6H TD "
              "3C 7C 9S KS AC 2C KD AH QC 5H 2H 2S 6S TS 7S 3H 5S 9C 6C");
    EXPECT_EQ(PackOfRandomDeal(plain, 2),
              "KC 7D 2D QS 5H TC 4S QC 9S 5D 7S 3H QH 9H 7H 9D TD 8D KS 2S 6C TS AS 3D 2C AH 4C 4D "
              "8S AD 6S 7C TH "
              "6D 6H JH 8H 4H 8C 9C JD AC 3C 2H JC KH JS QD 5S KD 3S 5C");
    const std::string noSwap = "<DEAL swap='no'/><LAYOUT><TABLEAU count='4'/></LAYOUT>";
    EXPECT_EQ(PackOfRandomDeal(noSwap, 1),
              "6C 9C 5S 3H 7S TS 6S 2S 2H 5H QC AH KD 2C AC KS 9S 7C 3C TD 6H TC QD 4D 7H 3D 4H AS "
              "TH JC AD 9D 8S "
              "9H 8H 3S 6D 8C QH 4S JH KH 5D 8D 2D 7D JD 5C JS 4C KC QS");
    // The unshuffled deal: creation order, reversed by the swap.
    EXPECT_EQ(PackOfRandomDeal(plain, 2147483647),
              "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH KD QD "
              "JD TD 9D 8D 7D "
              "6D 5D 4D 3D 2D AD KC QC JC TC 9C 8C 7C 6C 5C 4C 3C 2C AC");
    EXPECT_EQ(PackOfRandomDeal(noSwap, 2147483647),
              "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC AD 2D 3D 4D 5D 6D 7D 8D 9D TD JD QD KD AH 2H "
              "3H 4H 5H 6H 7H "
              "8H 9H TH JH QH KH AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS");
    // The same number always gives the same pack.
    EXPECT_EQ(PackOfRandomDeal(plain, 17), PackOfRandomDeal(plain, 17));
}

TEST(RandomShuffle, KlondikeStyleDefaultDeal)
{
    DealtGame game(
        "<LAYOUT><STOCK/><FOUNDATION count='4'/>"
        "<TABLEAU count='7'><START type='increasing' face='top'/></TABLEAU><WASTE/></LAYOUT>");
    clRandom::SetFloatCarry(0);
    game.Deal(1);
    const char* const expected[] = {
        "QS",
        "[KC] 2D",
        "[4C] [8D] QH",
        "[JS] [5D] [8C] 9H",
        "[5C] [KH] [6D] [8S] JC",
        "[JD] [JH] [3S] [9D] [TH] 4H",
        "[7D] [4S] [8H] [AD] [AS] [3D] 7H",
    };
    for (int32_t p = 0; p < 7; ++p)
        EXPECT_EQ(DealtGame::Cards(game.stores[p]), expected[p]) << "pile " << p;
    // Bottom first: the stock's top card is the next one the pack hands out.
    EXPECT_EQ(DealtGame::Cards(game.stocks[0], false),
              "6C 9C 5S 3H 7S TS 6S 2S 2H 5H QC AH KD 2C AC KS 9S 7C 3C TD 6H TC QD 4D");
    EXPECT_EQ(game.stocks[0]->startCount, 24u);
    EXPECT_TRUE(game.stocks[0]->TopCard()->faceDown);
}

namespace {

class RestartDeal : public testsupport::GameHarness {};

// A few deal numbers draw the rounding tie of the float draw, whose result then depends on
// the carry the draw before left: such a deal must still be the same table on every Restart,
// whatever ran before it.
TEST_F(RestartDeal, LaysTheSameTableEveryTime)
{
    LoadRecord("<CARDS decks='2'/><LAYOUT><STOCK/><FOUNDATION count='8'/>"
               "<TABLEAU count='10'><START count='5'/></TABLEAU><WASTE/></LAYOUT>");
    gOptions.autosave = false;
    gOptions.confirm = false;
    gOptions.prompt = false;
    auto* game = StartGame<testsupport::LaidGame>();
    ASSERT_NE(game, nullptr);
    // A deal past the player's commands, as a saved game brings it.
    gOptions.deal = 1787639060;
    game->StartDeal();
    const std::string first = game->Text();
    for (int restart = 1; restart <= 3; ++restart) {
        game->RestartGame();
        EXPECT_EQ(game->Text(), first) << "restart " << restart;
    }
    clRandom::SetFloatCarry(12345);
    game->RestartGame();
    EXPECT_EQ(game->Text(), first) << "after another game's draws";
}

} // namespace
