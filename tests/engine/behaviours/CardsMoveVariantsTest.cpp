// The two cards moves that the kludge modes carry out in their own way: the exchange of two
// foundations that each hold the other's base card, and the discard of a store's cards to the
// waste when another store is moved onto it.

#include "support/CardNames.h"
#include "support/DealtGame.h"
#include "support/LegalityTable.h"

#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using testsupport::LegalityTable;
using testsupport::PileText;
using testsupport::TableText;

namespace {

// The pile counts fix which names the move texts may use: F0 to F3 and T0 to T3 here, W0 and T0 to
// T4 in the layout below. The discard needs the waste, since that is where the target's cards go.
const char* const kF4T4 = "<FOUNDATION count='4'/><TABLEAU count='4'/>";
const char* const kSWT5 = "<STOCK count='1'/><WASTE count='1'/><TABLEAU count='5'/>";

// Foundations 0 and 1 start from a 2 and a 3.
void SwapBases(LegalityTable& g)
{
    // With these bases a 3 on F0 is F1's base card and a 2 on F1 is F0's, so F0=3C with F1=2D is
    // the pair to exchange, and F0=2C with F1=3D is the same pair already put right.
    g.kludge = kovKludgeFoundationSwap;
    g.foundations[0]->baseRank = 2;
    g.foundations[1]->baseRank = 3;
}

} // namespace

TEST(SpecialCardsMove, FoundationSwapIsRecognised)
{
    struct Row {
        const char* name;
        const char* cards;
        const char* move;
        bool swap;
        bool swapBack;
        // Rows that name no setup get the kludge and both bases; a row overrides this to take one
        // condition away.
        std::function<void(LegalityTable&)> setup = SwapBases;
    };
    // Both questions are put for the same two locations. The swap wants one card on each of two
    // different foundations, each matching the other's base: 3C and 5D fail because 5D is not F0's
    // 2, and 3C 4C fails because of the second card. The swap back is true just where each
    // foundation holds its own base card.
    const Row rows[] = {
        {"each holds the other's base card", "F0=3C; F1=2D", "F0@0>F1@0", true, false},
        {"the same the other way round", "F0=3C; F1=2D", "F1@0>F0@0", true, false},
        {"each holds its own base card", "F0=2C; F1=3D", "F0@0>F1@0", false, true},
        {"only one card belongs on the other", "F0=3C; F1=5D", "F0@0>F1@0", false, false},
        {"a foundation with two cards", "F0=3C 4C; F1=2D", "F0@0>F1@0", false, false},
        {"an empty foundation", "F0=3C", "F0@0>F1@0", false, false},
        {"one foundation onto itself", "F0=3C", "F0@0>F0@0", false, false},
        {"a store is no foundation", "T0=3C; F1=2D", "T0@0>F1@0", false, false},
        {"without the kludge", "F0=3C; F1=2D", "F0@0>F1@0", false, false,
         [](LegalityTable& g) {
             // The bases stay set, so the kludge is the one difference from the first row.
             SwapBases(g);
             g.kludge = 0;
         }},
    };
    for (const Row& row : rows) {
        // A new table for each row keeps the cards, bases and kludge of one row out of the next.
        LegalityTable game(kovLegalityNone, kF4T4);
        game.Lay(row.cards);
        row.setup(game);
        const kovMove move = game.CardsMove(row.move);
        EXPECT_EQ(game.IsFoundationSwap(move.from, move.to), row.swap) << row.name;
        EXPECT_EQ(game.IsFoundationSwapBack(move.from, move.to), row.swapBack) << row.name;
    }
}

TEST(SpecialCardsMove, FoundationSwapIsLegalAndExchangesTheCards)
{
    LegalityTable game(kovLegalityNone, kF4T4);
    game.Lay("F0=3C; F1=2D");
    SwapBases(game);
    // The foundations' own rules would refuse it.
    game.foundations[0]->locked = 1;
    game.foundations[1]->locked = 1;
    // The locations in this move are used again after it is done, so it is kept in a variable and
    // not built anew.
    kovMove move = game.CardsMove("F0@0>F1");
    EXPECT_TRUE(game.IsMoveLegal(move));
    game.DoMove(move, false);
    EXPECT_EQ(PileText(game.foundations[0]), "2D") << TableText(game);
    EXPECT_EQ(PileText(game.foundations[1]), "3C") << TableText(game);
    // Afterwards the move reads as an exchange to take back, which is not undone card by card.
    EXPECT_TRUE(game.IsFoundationSwapBack(move.from, move.to));
    // The same two locations now hold 2D on base 2 and 3C on base 3, which is the state the swap
    // back looks for.
    EXPECT_FALSE(game.IsReversible(move));
}

TEST(SpecialCardsMove, VariantStoreMoveIsRecognised)
{
    struct Row {
        const char* name;
        const char* layout;
        uint32_t kludge;
        const char* move;
        bool variant;
    };
    // No cards are laid for these rows. The target index alone tells a filled store from an empty
    // one: T0@1 is a place above a first card, T0@0 is the bottom place.
    const Row rows[] = {
        {"store onto a non-empty store", kSWT5, kovKludgeTableauDiscard, "T1@0>T0@1", true},
        {"store onto an empty store", kSWT5, kovKludgeTableauDiscard, "T1@0>T0@0", false},
        {"waste onto a store", kSWT5, kovKludgeTableauDiscard, "W0@0>T0@1", false},
        {"store onto the waste", kSWT5, kovKludgeTableauDiscard, "T1@0>W0@1", false},
        {"without the kludge", kSWT5, 0, "T1@0>T0@1", false},
        {"another kludge", kSWT5, kovKludgeOrSameRank, "T1@0>T0@1", false},
        {"a game without a waste", "<TABLEAU count='5'/>", kovKludgeTableauDiscard, "T1@0>T0@1",
         false},
    };
    for (const Row& row : rows) {
        LegalityTable game(kovLegalityNone, row.layout);
        game.kludge = row.kludge;
        const kovMove move = game.CardsMove(row.move);
        EXPECT_EQ(game.IsVariantStoreMove(move.from, move.to), row.variant) << row.name;
    }
}

// The target store's cards are discarded to the waste and the source store takes its place;
// when the second store is moved and the third is empty, the moved cards are discarded too.
TEST(SpecialCardsMove, VariantStoreMoveDiscardsToTheWaste)
{
    struct Row {
        const char* name;
        const char* cards;
        const char* move;
        const char* waste;
        const char* stores; // stores 0 to 4, separated by '|'
    };
    // Discarded cards keep their order on top of the waste: 5H 9C over KS gives KS 5H 9C. In the
    // third row T1 moves while T2 is empty, so 5C follows 5H 9C to the waste and T0 ends empty. In
    // the last row T2 is empty as well, but the moved store is T4, so 5C 2C stay on T1.
    const Row rows[] = {
        {"one place left", "W0=KS; T0=5H 9C; T1=5C; T2=JD", "T1@0>T0", "KS 5H 9C", "5C||JD||"},
        {"three places left", "T0=5H; T2=8D; T3=5C 7C", "T3@0>T0", "5H", "5C 7C||8D||"},
        {"the second store with the third empty", "T0=5H 9C; T1=5C; T3=QS", "T1@0>T0", "5H 9C 5C",
         "|||QS|"},
        {"another store with the third empty", "T1=5H; T4=5C 2C", "T4@0>T1", "5H", "|5C 2C|||"},
    };
    for (const Row& row : rows) {
        LegalityTable game(kovLegalityNone, kSWT5);
        game.kludge = kovKludgeTableauDiscard;
        game.Lay(row.cards);
        kovMove move = game.CardsMove(row.move);
        game.DoMove(move, false);
        std::string stores;
        // The separator goes before every store but the first, so empty stores keep their place in
        // the text: 5C||JD|| is 5C on T0, JD on T2 and nothing on the other three.
        for (int32_t i = 0; i < game.storeCount; ++i)
            stores += (i > 0 ? "|" : "") + PileText(game.stores[i]);
        EXPECT_EQ(PileText(game.wastes[0]), row.waste) << row.name << "\n" << TableText(game);
        EXPECT_EQ(stores, row.stores) << row.name << "\n" << TableText(game);
        EXPECT_FALSE(game.IsReversible(move)) << row.name;
    }
}

namespace {

// A dealt accordion with the discard kludge and a history, so that its moves are recorded,
// undone by replaying the deal and redone.
struct DealtAccordion : testsupport::DealtGame {
    // One card is dealt to each of the five stores, so a move between neighbours discards a single
    // card from its target.
    explicit DealtAccordion(uint32_t deal)
        : DealtGame("<LAYOUT><STOCK count='1'/><WASTE count='1'/><TABLEAU count='5'>"
                    "<START count='1'/></TABLEAU></LAYOUT>"
                    "<RULES><LEGALITY type='accordion'/><KLUDGE type='tableaudiscard'/></RULES>")
    {
        // The list is in place before the deal, and History() hands out this same list.
        moves = new kovMoveList();
        Deal(deal);
        for (int32_t i = 0; i < pileCount; ++i)
            piles[i]->Draw(View());
    }
    kovMoveList* History() { return moves; }
};

} // namespace

TEST(SpecialCardsMove, VariantStoreMoveIsUndoneAndReplayed)
{
    // Set once a legal move has been found; it ends both loops, so one move of one deal is tested.
    bool tested = false;
    // Whether neighbouring stores may be joined depends on the cards dealt, so deals 1 to 39 are
    // searched for the first that allows it.
    for (uint32_t deal = 1; deal < 40 && !tested; ++deal) {
        DealtAccordion game(deal);
        ASSERT_FALSE(game.refused);
        for (int32_t s = 1; s < game.storeCount && !tested; ++s) {
            kovMove move;
            // Source index 0 is the store's one card, and target index 1 is the place above the
            // one card of the store to its left, the form that counts as a move onto a non-empty
            // store.
            move.MakeCardsMove(static_cast<uint32_t>(game.stores[s]->TopCardId()),
                               kovLocation(kovLocation::kStore, static_cast<uint32_t>(s), 0),
                               kovLocation(kovLocation::kStore, static_cast<uint32_t>(s - 1), 1));
            if (!game.IsMoveLegal(move))
                continue;
            tested = true;
            const std::string before = TableText(game);
            // Unlike the tests above, which call DoMove, this one goes through ExecuteMove,
            // because undo, redo and replay below depend on the recorded move.
            game.ExecuteMove(&move, false);
            const std::string after = TableText(game);
            // Were the table unchanged, the comparisons after undo and redo would hold without
            // proving anything.
            ASSERT_NE(after, before) << "deal " << deal;
            // The target's single card makes one. A second is expected when store 1 was moved and
            // store 2 is empty, since the moved card is then discarded too.
            EXPECT_EQ(game.wastes[0]->GetCount(), s == 1 && game.stores[2]->IsEmpty() ? 2u : 1u)
                << after;
            game.Undo();
            EXPECT_EQ(TableText(game), before) << "deal " << deal;
            game.Redo();
            EXPECT_EQ(TableText(game), after) << "deal " << deal;
            // Replay runs with the move redone, so it has to arrive at the table after the move,
            // not at the dealt one.
            game.Replay();
            EXPECT_EQ(TableText(game), after) << "deal " << deal;
        }
    }
    // Without this the test would pass even if no deal in the range offered a legal move.
    EXPECT_TRUE(tested);
}
