// Pairs and groups removed from the table: the test of each pairing rule, the legality of
// recorded pair and set moves, the clicks that mark cards, and undo and replay of removals.

#include "support/CardNames.h"
#include "support/LegalityTable.h"

#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using testsupport::LegalityTable;
using testsupport::TableText;

namespace {

const char* const kStores = "<STOCK count='1'/><RESERVE count='1'/><TABLEAU count='6'/>";

// A table whose stores all carry the pairing rule.
struct PairTable : LegalityTable {
    explicit PairTable(uint32_t rule, const char* layout = kStores)
        : LegalityTable(kovLegalityNone, layout)
    {
        for (int32_t i = 0; i < storeCount; ++i)
            stores[i]->action = rule;
    }
    uint32_t Top(int i) const { return static_cast<uint32_t>(stores[i]->TopCardId()); }
    // Clicks the top cards of the named stores in turn.
    void Click(uint32_t rule, std::initializer_list<int> storeIndexes, bool right = false)
    {
        for (int i : storeIndexes) {
            Press("T" + std::to_string(i));
            DoPairAction(rule, right);
        }
    }
    uint32_t CardsOnStores() const
    {
        uint32_t n = 0;
        for (int32_t i = 0; i < storeCount; ++i)
            n += stores[i]->GetCount();
        return n;
    }
};

struct PairCase {
    uint32_t rule;
    // "QS AD +" pair accepted, "QS 2D -" refused; one card tests it alone.
    const char* cases;
};

} // namespace

TEST(PairRules, EachRuleAcceptsItsPairs)
{
    const std::vector<PairCase> table = {
        {kovPairMatchRank, "5S 5D + | 5S 6D - | KS -"},
        {kovPairMatch13, "QS AD + | 6S 7D + | QS 2D - | KS + | QS -"},
        {kovPairMatch14, "KS AD + | 7S 7D + | KS -"},
        {kovPairMatch15, "AS AD + | 9S 6D + | 8S 8D -"},
        {kovPairMatchNear, "5S 5D + | 5S 6D + | 5S 7D - | KS AD -"},
        {kovPairCompareSuit, "5S 9S + | 5S 5D - | 5S +"},
        {kovPairMatchSuitOrRank, "5S 9S + | 5S 5D + | 5S 6D -"},
        {kovPairMatch10, "3S 7D + | TS + | 5S 6D - | 9S -"},
        {kovPairMatchElevens, "4S 7D + | 5S 5D -"},
        {kovPairRevealMatchRank, "5S 5D + | 5S 6D -"},
        {kovPairMatch15Aces, "6S 9D + | AS + | AS AD - | 2S -"},
        {kovPairMatchAdjacent, "5S 6D + | KS AD + | 5S 5D - | 5S 7D -"},
        {kovPairMatchExit, "4S 7D + | JS JD + | QS KD + | QS KS - | QS QD -"},
        {kovPairMatch10Pairs, "4S 6D + | TS TD + | 5S 5D + | 9S 9D -"},
        {kovPairMatch13Pairs, "5S 5D + | 6S 7D + | KS + | 5S 6D -"},
        {kovPairMatchBlockTen, "4S 6D + | JS JD + | TS TD -"},
        {kovPairMatchRankOrDealTableau, "5S 5D + | 5S 6D -"},
        {kovPairGroupEighteens, "AS + | 9S 9D - | 5S -"},
        {kovPairMatch13OrDealStock, "QS AD + | KS +"},
        {kovPairMatchDozen, "QS KD + | KS QD + | 5S 7D + | 6S 7D -"},
        {kovPairMatchNines, "4S 5D + | 9S + | 5S 5D -"},
        {kovPairMatchTens, "4S 6D + | TS - | 5S 6D -"},
        {kovPairMatchSeventeens, "8S 9D + | TS 7D + | 8S 8D -"},
        {kovPairMatchSixteens, "AS 2D + | 2S AD + | 7S 9D + | AS 3D - | 8S 8D +"},
        {kovPairMatch14OrFillSpace, "KS AD + | 6S 7D -"},
        {kovPairMatchBackwards, "KS AD + | 6S 7D -"},
        {kovPairMatchRankAndColor, "5S 5C + | 5S 5D -"},
        {kovPairMatchConsecutive, "5S 6D + | 6S 5D + | KS AD - | 5S 5D -"},
        {kovPairGroupFifteens, "7S 8D -"},
    };
    for (const PairCase& rule : table) {
        std::istringstream cases(rule.cases);
        for (std::string item; std::getline(cases, item, '|');) {
            std::istringstream words(item);
            std::vector<std::string> w;
            for (std::string word; words >> word;)
                w.push_back(word);
            ASSERT_GE(w.size(), 2u) << item;
            PairTable game(rule.rule);
            const bool lone = w.size() == 2;
            game.Lay(lone ? "T0=" + w[0] : "T0=" + w[0] + "; T1=" + w[1]);
            const bool expected = w.back() == "+";
            const uint32_t b = lone ? game.Top(0) : game.Top(1);
            EXPECT_EQ(game.IsPairOfRule(rule.rule, game.Top(0), b), expected)
                << "rule " << rule.rule << ": " << item;
            // The recorded move is judged by the same test.
            EXPECT_EQ(game.IsCardPairLegal(game.Top(0), b), expected)
                << "rule " << rule.rule << ": " << item;
        }
    }
}

TEST(PairRules, CardsThatMayNotTakePart)
{
    PairTable game(kovPairMatch13);
    game.Lay("T0=QS; T1=AD; T2=KH");
    game.stores[1]->TopCard()->blocked = 1;
    EXPECT_FALSE(game.IsCardPairLegal(game.Top(0), game.Top(1)));
    EXPECT_FALSE(game.IsCardPairLegal(game.Top(0), 999));
    // A card that tops no pile of a pairing rule pairs with nothing.
    game.stores[2]->action = 0;
    EXPECT_FALSE(game.IsCardPairLegal(game.Top(2), game.Top(2)));
}

TEST(PairRules, FoldedRulesPairAcrossPiles)
{
    PairTable game(kovPairMatch13);
    game.Lay("S0=QS; T0=AD; T1=AH");
    game.stocks[0]->action = kovPairMatch13OrDealStock;
    EXPECT_TRUE(
        game.IsCardPairLegal(static_cast<uint32_t>(game.stocks[0]->TopCardId()), game.Top(0)));
    game.stores[1]->action = kovPairMatch14;
    game.stores[0]->action = kovPairMatch14;
    EXPECT_FALSE(
        game.IsCardPairLegal(static_cast<uint32_t>(game.stocks[0]->TopCardId()), game.Top(0)));
}

TEST(PairRules, MarriageLooksAtTheOuterStores)
{
    PairTable game(kovPairMatchMarriage);
    game.Lay("T0=2C; T1=3H; T2=9S; T3=4D; T4=7H; T5=8C");
    // Stores 2 and 3 lie between 3H and 7H: both Hearts.
    EXPECT_TRUE(game.IsCardPairLegal(game.Top(2), game.Top(3)));
    EXPECT_TRUE(game.IsCardPairLegal(game.Top(3), game.Top(2)));
    // Stores 1 and 2 lie between 2C and 4D.
    EXPECT_FALSE(game.IsCardPairLegal(game.Top(1), game.Top(2)));
    // Store 0 and the last store have no outer neighbour; stores two apart are no pair.
    EXPECT_FALSE(game.IsCardPairLegal(game.Top(0), game.Top(1)));
    EXPECT_FALSE(game.IsCardPairLegal(game.Top(4), game.Top(5)));
    EXPECT_FALSE(game.IsCardPairLegal(game.Top(1), game.Top(3)));
}

TEST(PairRules, SetsOfFifteenAndEighteen)
{
    struct SetCase {
        uint32_t rule;
        const char* cards;
        bool legal;
    };
    const SetCase cases[] = {
        {kovPairGroupFifteens, "7S 5D 3H", true},
        {kovPairGroupFifteens, "TS JD QH KC", true},
        {kovPairGroupFifteens, "TS JD QH 5C", false},
        {kovPairGroupFifteens, "TS TD", false},
        {kovPairGroupFifteens, "7S 9D", false},
        {kovPairGroupFifteens, "AS 2D 3H 4C 5S", true},
        {kovPairGroupEighteens, "QS 9D 5H 4C", true},
        {kovPairGroupEighteens, "9S 5D 4H 6C", false},
        {kovPairGroupEighteens, "QS KD 5H 4C", false},
        {kovPairGroupEighteens, "QS 9D 8H AC", false},
        {kovPairGroupEighteens, "QS 9D 9H", false},
        {kovPairMatchRank, "5S 9D 2H", true}, // any other rule: every card in the pack
    };
    for (const SetCase& c : cases) {
        PairTable game(c.rule);
        std::istringstream names(c.cards);
        std::string lay;
        int n = 0;
        for (std::string name; names >> name; ++n)
            lay += "T" + std::to_string(n) + "=" + name + ";";
        lay.pop_back();
        game.Lay(lay);
        uint32_t serials[6] = {};
        for (int i = 0; i < n; ++i)
            serials[i] = game.Top(i);
        kovMove move;
        move.MakeCardSet(static_cast<uint32_t>(n), serials);
        EXPECT_EQ(game.IsMoveLegal(move), c.legal) << c.rule << ": " << c.cards;
    }
    // The cards of a set must top piles of one rule.
    PairTable mixed(kovPairGroupFifteens);
    mixed.Lay("T0=7S; T1=5D; T2=3H");
    mixed.stores[2]->action = kovPairMatchRank;
    const uint32_t three[3] = {mixed.Top(0), mixed.Top(1), mixed.Top(2)};
    EXPECT_FALSE(mixed.IsCardSetLegal(3, three));
}

TEST(PairClicks, MarkPairAndRefuse)
{
    PairTable game(kovPairMatch13);
    game.Lay("T0=QS; T1=AD; T2=2H; T3=KC; T4=QD");
    game.Click(kovPairMatch13, {3}); // a lone King leaves with one click
    EXPECT_TRUE(game.stores[3]->IsEmpty());
    game.Click(kovPairMatch13, {0, 1});
    EXPECT_TRUE(game.stores[0]->IsEmpty());
    EXPECT_TRUE(game.stores[1]->IsEmpty());
    EXPECT_EQ(game.MarkedCount(), 0);
    game.Click(kovPairMatch13, {4, 2}); // Q and 2: refused, both marks cleared
    EXPECT_EQ(game.CardsOnStores(), 2u);
    EXPECT_EQ(game.MarkedCount(), 0);
    game.Click(kovPairMatch13, {4});
    EXPECT_EQ(game.MarkedCount(), 1);
    game.Click(kovPairMatch13, {4}); // the marked card again: unmarked
    EXPECT_EQ(game.MarkedCount(), 0);
    EXPECT_EQ(game.CardsOnStores(), 2u);
}

TEST(PairClicks, GroupsAreRemovedOnTheirLastCard)
{
    PairTable fifteens(kovPairGroupFifteens);
    fifteens.Lay("T0=7S; T1=5D; T2=3H; T3=9C");
    fifteens.Click(kovPairGroupFifteens, {0, 1});
    EXPECT_EQ(fifteens.MarkedCount(), 2);
    fifteens.Click(kovPairGroupFifteens, {2});
    EXPECT_EQ(fifteens.CardsOnStores(), 1u);
    fifteens.Lay("T0=7S; T1=9D; T2=TH; T3=JC; T4=QC; T5=KD");
    fifteens.Click(kovPairGroupFifteens, {0, 1}); // sum 16: refused at the second card
    EXPECT_EQ(fifteens.MarkedCount(), 0);
    fifteens.Click(kovPairGroupFifteens, {2, 3, 4});
    EXPECT_EQ(fifteens.CardsOnStores(), 6u);
    fifteens.Click(kovPairGroupFifteens, {5});
    EXPECT_EQ(fifteens.CardsOnStores(), 2u);

    PairTable eighteens(kovPairGroupEighteens);
    eighteens.Lay("T0=AS; T1=QD; T2=9H; T3=5C; T4=4S");
    eighteens.Click(kovPairGroupEighteens, {0});
    EXPECT_TRUE(eighteens.stores[0]->IsEmpty());
    eighteens.Click(kovPairGroupEighteens, {1, 2, 3, 4});
    EXPECT_EQ(eighteens.CardsOnStores(), 0u);
    eighteens.Lay("T0=9S; T1=5D; T2=4H; T3=6C");
    eighteens.Click(kovPairGroupEighteens, {0, 1, 2, 3}); // no face card among four
    EXPECT_EQ(eighteens.CardsOnStores(), 4u);
    EXPECT_EQ(eighteens.MarkedCount(), 0);
    // A marked card covered before the group completes: the group no longer lies on top, and
    // no card leaves (only the uncovered three would, and the set would count four).
    eighteens.Lay("T0=QS; T1=9D; T2=5H; T3=4C; T4=2C");
    eighteens.Click(kovPairGroupEighteens, {0});
    ASSERT_TRUE(eighteens.stores[4]->MoveTopCardTo(eighteens.stores[0], true));
    eighteens.Click(kovPairGroupEighteens, {1, 2, 3});
    EXPECT_EQ(eighteens.CardsOnStores(), 5u);
    EXPECT_EQ(eighteens.MarkedCount(), 0);

    PairTable elevens(kovPairMatchElevens);
    elevens.Lay("T0=JS; T1=QD; T2=KH; T3=JC");
    elevens.Click(kovPairMatchElevens, {0, 3}); // two Jacks: no triple
    EXPECT_EQ(elevens.MarkedCount(), 0);
    elevens.Click(kovPairMatchElevens, {0, 1, 2});
    EXPECT_EQ(elevens.CardsOnStores(), 1u);

    PairTable tens(kovPairMatchTens);
    tens.Lay("T0=TS; T1=TD; T2=TH; T3=TC; T4=4S; T5=6D");
    tens.Click(kovPairMatchTens, {0, 1, 2, 3});
    tens.Click(kovPairMatchTens, {4, 5});
    EXPECT_EQ(tens.CardsOnStores(), 0u);
}

TEST(PairClicks, FillSpaceCursorMovesOnAfterEachFill)
{
    PairTable game(kovPairMatch14OrFillSpace, "<RESERVE count='2'/><TABLEAU count='4'/>");
    game.reserves[0]->action = game.reserves[1]->action = kovPairMatch14OrFillSpace;
    game.Lay("R0=5S; R1=6D; T0=2C; T2=3C");
    game.fillCursor = 2;
    game.Press("R0");
    game.DoPairAction(kovPairMatch14OrFillSpace, true);
    EXPECT_EQ(testsupport::PileText(game.stores[3]), "5S");
    EXPECT_EQ(game.fillCursor, 3u);
    game.Press("R1");
    game.DoPairAction(kovPairMatch14OrFillSpace, true);
    EXPECT_EQ(testsupport::PileText(game.stores[1]), "6D");
    EXPECT_EQ(game.fillCursor, 1u);
}

namespace {

// A dealt game of one pairing rule with a history, so that removals are recorded, undone by
// replaying the deal and redone.
struct DealtPairs : testsupport::DealtGame {
    explicit DealtPairs(uint32_t deal)
        : DealtGame("<LAYOUT><TABLEAU count='13'><START count='4'/></TABLEAU></LAYOUT>"
                    "<RULES><ACTION><TABLEAU quick='matchrank'/></ACTION></RULES>")
    {
        moves = new kovMoveList();
        Deal(deal);
        for (int32_t i = 0; i < pileCount; ++i)
            piles[i]->Draw(View());
    }
    kovMoveList* History() { return moves; }
    // Two stores whose top cards pair; false when none do.
    bool FindPair(int& a, int& b)
    {
        for (a = 0; a < storeCount; ++a)
            for (b = a + 1; b < storeCount; ++b)
                if (!stores[a]->IsEmpty() && !stores[b]->IsEmpty() &&
                    IsCardPairLegal(static_cast<uint32_t>(stores[a]->TopCardId()),
                                    static_cast<uint32_t>(stores[b]->TopCardId())))
                    return true;
        return false;
    }
};

} // namespace

TEST(PairClicks, UndoAndReplayOfRemovalsRestoreTheTable)
{
    bool tested = false;
    for (uint32_t deal = 1; deal < 30 && !tested; ++deal) {
        DealtPairs game(deal);
        int a = 0, b = 0;
        if (!game.FindPair(a, b))
            continue;
        tested = true;
        const std::string before = TableText(game);
        game.currentPile = game.stores[a];
        game.DoPairAction(kovPairMatchRank);
        game.currentPile = game.stores[b];
        game.DoPairAction(kovPairMatchRank);
        const std::string paired = TableText(game);
        ASSERT_NE(paired, before) << "deal " << deal;
        EXPECT_EQ(game.History()->GetCursor(), 1u);

        // A set of the three remaining tops of two more stores, recorded the same way.
        uint32_t serials[2] = {};
        int n = 0;
        for (int32_t i = 0; i < game.storeCount && n < 2; ++i)
            if (i != a && i != b && !game.stores[i]->IsEmpty())
                serials[n++] = static_cast<uint32_t>(game.stores[i]->TopCardId());
        kovMove set;
        set.MakeCardSet(2, serials);
        ASSERT_TRUE(game.IsMoveLegal(set));
        game.ExecuteMove(&set, false);
        const std::string both = TableText(game);

        game.Undo();
        EXPECT_EQ(TableText(game), paired) << "deal " << deal;
        game.Undo();
        EXPECT_EQ(TableText(game), before) << "deal " << deal;
        game.Redo();
        game.Redo();
        EXPECT_EQ(TableText(game), both) << "deal " << deal;
        game.Replay();
        EXPECT_EQ(TableText(game), both) << "deal " << deal;
        EXPECT_EQ(game.History()->GetCursor(), 2u);
    }
    EXPECT_TRUE(tested);
}

TEST(PairClicks, ClickOperationsOfSingleGames)
{
    using testsupport::PileText;
    // Compare by suit: a card leaves when a store shows a higher card of its suit, or its Ace.
    PairTable suit(kovPairCompareSuit);
    suit.Lay("T0=5S; T1=9S; T2=KD; T3=AD");
    suit.Click(kovPairCompareSuit, {1});
    EXPECT_EQ(PileText(suit.stores[1]), "9S");
    suit.Click(kovPairCompareSuit, {0, 2});
    EXPECT_TRUE(suit.stores[0]->IsEmpty());
    EXPECT_TRUE(suit.stores[2]->IsEmpty());
    suit.Click(kovPairCompareSuit, {3});
    EXPECT_EQ(PileText(suit.stores[3]), "AD");

    // The memory game: a click turns a card up; two face-up cards of one rank leave, two of
    // different ranks are turned down again before the next card shows.
    PairTable memory(kovPairRevealMatchRank);
    memory.Lay("T0=[5S]; T1=[5D]; T2=[9C]; T3=[4H]; T4=[7S]");
    memory.Click(kovPairRevealMatchRank, {0, 1, 2});
    EXPECT_TRUE(memory.stores[0]->IsEmpty());
    EXPECT_TRUE(memory.stores[1]->IsEmpty());
    EXPECT_EQ(PileText(memory.stores[2]), "9C");
    memory.Click(kovPairRevealMatchRank, {3, 4});
    EXPECT_EQ(PileText(memory.stores[2]), "[9C]");
    EXPECT_EQ(PileText(memory.stores[3]), "[4H]");
    EXPECT_EQ(PileText(memory.stores[4]), "7S");

    // Match by rank or deal: with nothing marked the stock deals a card to each store.
    PairTable deal(kovPairMatchRankOrDealTableau, "<STOCK count='1'/><TABLEAU count='3'/>");
    deal.stocks[0]->action = kovPairMatchRankOrDealTableau;
    deal.Lay("S0=2C 3C; T2=9D");
    deal.Press("S0");
    deal.DoPairAction(kovPairMatchRankOrDealTableau);
    EXPECT_EQ(PileText(deal.stores[0]), "3C");
    EXPECT_EQ(PileText(deal.stores[1]), "2C");
    EXPECT_TRUE(deal.stocks[0]->IsEmpty());

    // Backwards: with stock and reserve empty the card goes to the reserve first, and pairs
    // from there.
    PairTable back(kovPairMatchBackwards);
    back.reserves[0]->action = kovPairMatchBackwards;
    back.Lay("T0=KS; T1=AD");
    back.Click(kovPairMatchBackwards, {0});
    EXPECT_EQ(PileText(back.reserves[0]), "KS");
    EXPECT_EQ(back.MarkedCount(), 1);
    back.Click(kovPairMatchBackwards, {1});
    EXPECT_TRUE(back.reserves[0]->IsEmpty());
    EXPECT_TRUE(back.stores[1]->IsEmpty());
}
