// The game's cards-move test and target searches: FORCE fills that the pile rules would refuse,
// runs of equal rank, the FIND orders and the redeal of the waste.

#include "support/CardNames.h"
#include "support/LegalityTable.h"

#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovLocation.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::LegalityTable;

namespace {

// Picks up the pile's cards from the index as a press would.
void Select(LegalityTable& game, const std::string& pile, uint32_t index)
{
    game.Press(pile);
    kovPile* p = game.Named(pile);
    game.selectionGroup.Clear();
    p->CopyCardsTo(&game.selectionGroup, index);
    game.selectionLocation.index = index;
    game.selectedIndex = index;
}

void Refuse(kovPile* pile) { pile->canReceive = 0; }

} // namespace

TEST(MoveTargets, ForceFillsBeforeThePileRules)
{
    struct Case {
        const char* name;
        uint32_t force;
        uint32_t legality;
        const char* layout;
        const char* cards;
        const char* move;
        bool legal;
    };
    const char* const kSWRT = "<STOCK count='1'/><WASTE count='1'/><RESERVE count='2'/>"
                              "<FOUNDATION count='1'/><TABLEAU count='5'/>";
    const Case cases[] = {
        {"stock fills a space", 6, 0, kSWRT, "S0=5S", "S0>T0@0", true},
        {"waste may not fill it", 6, 0, kSWRT, "W0=5S", "W0>T0@0", false},
        {"waste fills for fillspacefromwaste", 11, 0, kSWRT, "W0=5S", "W0>T0@0", true},
        {"interment fills from the stock", 30, 0, kSWRT, "S0=5S", "S0>T0@0", true},
        {"monaco fills from the stock", 31, 0, kSWRT, "S0=5S", "S0>T0@0", true},
        {"interment spreads reserve 0", 30, 0, kSWRT, "R0=5S", "R0>R1@0", true},
        {"interment not back to reserve 0", 30, 0, kSWRT, "R1=5S", "R1>R0@0", false},
        {"fillspacefromstock2 onto any store", 7, 0, kSWRT, "S0=5S; T0=9C", "S0>T0", true},
        {"fillreservefromstock", 19, 0, kSWRT, "S0=5S", "S0>R0@0", true},
        {"movetableauleft from the right", 20, 0, kSWRT, "T2=5S", "T2@0>T1@0", true},
        {"movetableauleft two places", 20, 0, kSWRT, "T3=5S", "T3@0>T1@0", false},
        {"movetableauleft two places with accordion", 20, kovLegalityAccordion, kSWRT, "T3=5S",
         "T3@0>T1@0", true},
        {"movetableauright from the left", 21, 0, kSWRT, "T0=5S", "T0@0>T1@0", true},
        {"simplex four cards whole", 36, 0, kSWRT, "T0=5S 5D 5H 5C", "T0@0>F0", true},
        {"simplex three cards", 36, 0, kSWRT, "T0=5S 5D 5H", "T0@0>F0", false},
        {"seniorwrangler reserve to its foundation", 35, 0, kSWRT, "R0=5S", "R0>F0", true},
        {"not at the next free place", 6, 0, kSWRT, "S0=5S; T0=9C", "S0>T0@0", false},
    };
    for (const Case& c : cases) {
        LegalityTable game(c.legality, c.layout);
        game.Lay(c.cards);
        game.force = c.force;
        for (int32_t i = 0; i < game.pileCount; ++i)
            Refuse(game.piles[i]);
        EXPECT_EQ(game.Legal(c.move), c.legal) << c.name << ": " << c.move;
    }
}

TEST(MoveTargets, OrSameRankRunsMoveAndDrop)
{
    LegalityTable game(kovLegalityNone, "<TABLEAU count='3'/>");
    game.Lay("T0=9S 8C 8H 8S; T1=9D 8D; T2=KS");
    game.stores[0]->move.sequence = kovSequenceDown;
    game.stores[0]->move.pattern = kovPatternInSuit;
    game.stores[1]->build.sequence = kovSequenceDown;
    game.stores[1]->build.pattern = kovPatternAlternating;
    game.stores[2]->build = game.stores[1]->build;
    EXPECT_FALSE(game.Legal("T0@1>T1"));
    game.kludge = kovKludgeOrSameRank;
    EXPECT_TRUE(game.Legal("T0@1>T1"));
    EXPECT_FALSE(game.Legal("T0@1>T2")); // no 8 there
    // The pick-up follows the same exception, and the pile keeps its own rule.
    game.Press("T0");
    game.selectedIndex = 1;
    EXPECT_TRUE(game.CanPickUpSelection());
    EXPECT_EQ(game.stores[0]->move.sequence, kovSequenceDown);
    game.kludge = kovKludgeNone;
    EXPECT_FALSE(game.CanPickUpSelection());
}

TEST(MoveTargets, FindOrders)
{
    const char* const layout = "<RESERVE count='2'/><TABLEAU count='6'/>";
    {
        // Leftmost always starts from store 0; the generic search from where it last stopped.
        LegalityTable game(kovLegalityNone, layout);
        game.Lay("R0=5H; T0=9C; T1=9D; T2=9H; T3=9S; T4=8C; T5=8D");
        Select(game, "R0", 0);
        kovMove move;
        game.storeSearchStart = 3;
        ASSERT_TRUE(game.FindTargetPile(move));
        EXPECT_EQ(move.to.pile, 3u);
        game.findType = kovFindLeftmost;
        ASSERT_TRUE(game.FindTargetPile(move));
        EXPECT_EQ(move.to.pile, 0u);
    }
    {
        // Non-space: a card goes onto a pile with cards before an empty one.
        LegalityTable game(kovLegalityNone, layout);
        game.Lay("R0=KH; T3=9C");
        game.findType = kovFindNonSpace;
        Select(game, "R0", 0);
        kovMove move;
        ASSERT_TRUE(game.FindTargetPile(move));
        EXPECT_EQ(move.to.kind, kovLocation::kStore);
        EXPECT_EQ(move.to.pile, 3u);
        game.stores[3]->canReceive = 0;
        ASSERT_TRUE(game.FindTargetPile(move));
        EXPECT_EQ(move.to.pile, 0u); // only the spaces are left: the generic search
    }
    {
        // In suit: the store of the card's suit before an earlier one of another suit.
        LegalityTable game(kovLegalityNone, layout);
        game.Lay("R0=5H; T1=6S; T4=6H");
        game.findType = kovFindInSuit;
        Select(game, "R0", 0);
        kovMove move;
        ASSERT_TRUE(game.FindTargetPile(move));
        EXPECT_EQ(move.to.pile, 4u);
    }
    {
        // Stepping: a whole store goes to a reserve when no store takes it.
        LegalityTable game(kovLegalityNone, layout);
        game.Lay("R0=2C; T0=5H 4S; T1=9D");
        game.findType = kovFindStepping;
        // The spaces would take it, but only after the reserves.
        game.stores[0]->canReceive = 0;
        game.stores[1]->canReceive = 0;
        game.reserves[0]->canReceive = 0;
        Select(game, "T0", 0);
        kovMove move;
        ASSERT_TRUE(game.FindTargetPile(move));
        EXPECT_EQ(move.to.kind, kovLocation::kReserve);
        EXPECT_EQ(move.to.pile, 1u);
    }
}

TEST(MoveTargets, RedealTurnsTheWasteOver)
{
    LegalityTable game(kovLegalityNone, "<STOCK count='1'/><WASTE count='1'/>");
    game.Lay("W0=AC 2C 3C");
    game.stocks[0]->SetRedealLimit(2);
    game.Redeal(false);
    EXPECT_EQ(game.stocks[0]->TopCard()->GetRank(), 1);
    EXPECT_EQ(game.stocks[0]->BottomCard()->GetRank(), 3);
    EXPECT_TRUE(game.wastes[0]->IsEmpty());
    EXPECT_EQ(game.stocks[0]->RedealsLeft(), 1);
}

TEST(MoveTargets, GuardsOfOperationsAndCompounds)
{
    LegalityTable game(kovLegalityNone, "<TABLEAU count='2'/>");
    game.Lay("T0=5S");
    const uint32_t serial = static_cast<uint32_t>(game.stores[0]->TopCardId());
    EXPECT_TRUE(game.IsCardOperationLegal(serial, kovMove::kTurnDown));
    EXPECT_FALSE(game.IsCardOperationLegal(serial, 5));
    EXPECT_FALSE(game.IsCardOperationLegal(serial, 0));
    EXPECT_FALSE(game.IsCompoundMoveLegal(0, nullptr));
}
