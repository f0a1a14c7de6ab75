// Piles that differ in room: a redeal that gathers the tableau gives every card back to a pile
// with room for it, and a deal from the stock stops at a waste's capacity. Whatever the room,
// no card leaves the table, no pile holds more than it may, and the history replays.

#include "support/GameHarness.h"
#include "support/LaidGame.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovPile.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::LaidGame;

namespace {

class PileRoom : public testsupport::GameHarness {
protected:
    LaidGame* Start(const std::string& body)
    {
        LoadRecord(body);
        gOptions.autosave = false;
        return StartGame<LaidGame>();
    }

    static uint32_t CardsOnTable(const LaidGame& game)
    {
        uint32_t n = 0;
        for (int32_t p = 0; p < game.pileCount; ++p)
            n += game.piles[p]->GetCount();
        return n;
    }

    // Every pile within its room; else the piles that are not.
    static std::string Overfull(const LaidGame& game)
    {
        std::string found;
        for (int32_t p = 0; p < game.pileCount; ++p)
            if (game.piles[p]->GetCount() > game.piles[p]->GetCapacity())
                found += "pile " + std::to_string(p) + " holds " +
                         std::to_string(game.piles[p]->GetCount()) + " of " +
                         std::to_string(game.piles[p]->GetCapacity()) + "\n";
        return found;
    }

    static void ExpectReplays(LaidGame& game)
    {
        const std::string now = game.Text();
        EXPECT_TRUE(game.VerifyMoves()) << now;
        game.Replay();
        EXPECT_EQ(game.Text(), now);
    }
};

TEST_F(PileRoom, TheCruelRedealGivesEveryCardToAPileWithRoom)
{
    // The first pile has room for six, the others for two: the fours the redeal hands out do
    // not fit, and what the small piles cannot take goes round again to the first.
    LaidGame* game = Start("<LAYOUT><STOCK/><TABLEAU><PILE size='6'/><START count='6'/></TABLEAU>"
                           "<TABLEAU count='2'><PILE size='2'/><START count='2'/></TABLEAU>"
                           "<SYMBOL/></LAYOUT>");
    ASSERT_NE(game, nullptr);
    game->Lay("T0=2C 3C 4C 5C 6C 7C; T1=8C 9C; T2=TC JC");
    game->DoStockAction(kovActionRedealCruel);
    EXPECT_EQ(game->Text(), game->TextOf("T0=4C 5C 6C 7C TC JC; T1=2C 3C; T2=8C 9C"));
    EXPECT_EQ(CardsOnTable(*game), 10u) << game->Text();
    EXPECT_EQ(Overfull(*game), "");
    EXPECT_TRUE(game->GetScratchPile()->IsEmpty());
    ExpectReplays(*game);
}

TEST_F(PileRoom, TheRowRedealsGiveEveryCardToAPileWithRoom)
{
    // Four rows of twelve: eleven places of one card and, at the end of each row, a place of
    // two. No row has a gap, so every card gathered is left over once the rows are dealt, and
    // the last places of the first rows have room for a second card that only they can take.
    std::string rows;
    for (const char* y : {"0", "1.1", "2.2", "3.3"})
        rows += std::string("<TABLEAU count='11'><PILE size='1'/><START count='1'/>"
                            "<POSITION type='across' y='") +
                y + "'/></TABLEAU><TABLEAU><PILE size='2'/><START count='2'/><POSITION x='13' y='" +
                y + "'/></TABLEAU>";
    const struct {
        const char* redeal;
        uint32_t code;
    } redeals[] = {{"redealmontana", kovActionRedealMontana}, {"redealgaps", kovActionRedealGaps}};
    for (const auto& [redeal, code] : redeals) {
        SCOPED_TRACE(redeal);
        LaidGame* game = Start("<LAYOUT>" + rows + "<SYMBOL/></LAYOUT><RULES><ACTION>" +
                               "<SYMBOL action='" + redeal + "' limit='2'/></ACTION></RULES>");
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(CardsOnTable(*game), 52u);
        game->DoStockAction(code);
        EXPECT_EQ(game->symbols[0]->redealsUsed, 1u);
        EXPECT_EQ(CardsOnTable(*game), 52u) << game->Text();
        EXPECT_EQ(Overfull(*game), "");
        ExpectReplays(*game);
        CloseCurrent();
    }
}

TEST_F(PileRoom, TheRedealsThatDealThePilesInTurnSkipThePilesWithoutRoom)
{
    // A pile of six cards and two of one card with room for two: dealt in turn, or up to their
    // START counts, the small piles are full before the cards run out.
    const struct {
        const char* redeal;
        uint32_t code;
    } redeals[] = {{"redealtableau", kovActionRedealTableau},
                   {"redealfans", kovActionRedealFans},
                   {"redealsevenbyseven", kovActionRedealSevenBySeven},
                   {"redealsthelena", kovActionRedealStHelena},
                   {"redealripple", kovActionRedealRipple},
                   {"redealseniorwrangler", kovActionRedealSeniorWrangler}};
    for (const auto& [redeal, code] : redeals) {
        SCOPED_TRACE(redeal);
        LaidGame* game =
            Start(std::string("<LAYOUT><STOCK/><TABLEAU><PILE size='6'/><START count='6'/>"
                              "</TABLEAU><TABLEAU count='2'><PILE size='2'/><START count='1'/>"
                              "</TABLEAU><SYMBOL/></LAYOUT><RULES><ACTION><SYMBOL action='") +
                  redeal + "' limit='2'/></ACTION></RULES>");
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(CardsOnTable(*game), 52u);
        game->DoStockAction(code);
        EXPECT_EQ(CardsOnTable(*game), 52u) << game->Text();
        EXPECT_EQ(Overfull(*game), "");
        EXPECT_TRUE(game->GetScratchPile()->IsEmpty());
        ExpectReplays(*game);
        // Piles that hold more than their START counts, filled to their room.
        game->Lay("T0=2C 3C 4C 5C 6C 7C; T1=8C 9C; T2=TC JC");
        game->DoStockAction(code);
        EXPECT_EQ(CardsOnTable(*game), 10u) << game->Text();
        EXPECT_EQ(Overfull(*game), "");
        EXPECT_TRUE(game->VerifyMoves());
        CloseCurrent();
    }
}

TEST_F(PileRoom, AWasteTakesNoCardPastItsCapacity)
{
    // Two wastes, of room two and five: three passes of a three-card deal give the first two
    // cards and the second three, and the next deal fills the second alone.
    const std::string wastes = "<STOCK/><WASTE><PILE size='2'/></WASTE><WASTE><PILE size='5'/>"
                               "</WASTE>";
    struct Case {
        const char* action;
        const char* table;   // after the first deal
        const char* refused; // after the deals that find no more room
        int deals;
    };
    const Case cases[] = {
        {"<STOCK quick='dealstocktowaste' cards='3'/>", "S0=2C 3C 4C; W0=9C 7C; W1=8C 6C 5C",
         "S0=2C; W0=9C 7C; W1=8C 6C 5C 4C 3C", 3},
        {"<STOCK quick='dealstocktowaste'/>", "S0=2C 3C 4C 5C 6C 7C; W0=9C; W1=8C",
         "S0=2C 3C 4C 5C; W0=9C 7C; W1=8C 6C", 4},
        {"<STOCK quick='dealstocktosamewaste' cards='3'/>", "S0=2C 3C 4C 5C 6C 7C; W0=9C 8C",
         "S0=2C 3C 4C 5C 6C 7C; W0=9C 8C", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        LaidGame* game = Start("<LAYOUT>" + wastes + "</LAYOUT><RULES><ACTION>" + c.action +
                               "</ACTION></RULES>");
        ASSERT_NE(game, nullptr);
        game->Lay("S0=2C 3C 4C 5C 6C 7C 8C 9C");
        game->currentPile = game->stocks[0];
        game->DoStockAction(game->stocks[0]->action);
        EXPECT_EQ(game->Text(), game->TextOf(c.table));
        for (int k = 1; k < c.deals; ++k) {
            game->currentPile = game->stocks[0];
            game->DoStockAction(game->stocks[0]->action);
        }
        EXPECT_EQ(game->Text(), game->TextOf(c.refused));
        EXPECT_EQ(CardsOnTable(*game), 8u);
        EXPECT_EQ(Overfull(*game), "");
        ExpectReplays(*game);
        CloseCurrent();
    }
}

} // namespace
