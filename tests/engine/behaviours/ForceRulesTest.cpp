// The FORCE rules on small tables: the table after the player's move with everything the rule
// did after it, after one undo (the table before the move), and after redo (the same table
// again). The rule's moves go into the move that caused them, so the history holds one entry.

#include "support/GameHarness.h"
#include "support/LaidGame.h"

#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/kovBehaviourCodes.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "table/kovTimer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <functional>
#include <string>

using testsupport::LaidGame;

namespace {

// A stock, two foundations, the tableau piles, the reserves and a waste, in that order.
std::string Layout(int stores, int reserves, const std::string& tableau = "")
{
    return "<LAYOUT><STOCK/><FOUNDATION count='2'/>" +
           (tableau.empty() ? "<TABLEAU count='" + std::to_string(stores) + "'/>" : tableau) +
           (reserves > 0 ? "<RESERVE count='" + std::to_string(reserves) + "'/>" : "") +
           "<WASTE/></LAYOUT>";
}

// Two tableau piles on which any card may be built.
const char* const kAnyOnTableau = "<TABLEAU count='2'><BUILD type='any'/></TABLEAU>";

struct ForceCase {
    const char* rule;
    std::string layout;
    const char* table;
    const char* from; // the player's move: the top card of one pile onto another
    const char* to;
    const char* after;
    std::function<void(LaidGame&)> setup = nullptr;
};

class ForceRules : public testsupport::GameHarness {
protected:
    LaidGame* Start(const char* rule, const std::string& layout, const std::string& rules = "")
    {
        LoadRecord(layout + "<RULES><FORCE action='" + rule + "'/>" + rules + "</RULES>");
        gOptions.autosave = false;
        return StartGame<LaidGame>();
    }

    void Check(const ForceCase& c)
    {
        SCOPED_TRACE(c.rule);
        LaidGame* game = Start(c.rule, c.layout);
        ASSERT_NE(game, nullptr);
        if (c.setup)
            c.setup(*game);
        game->Lay(c.table);
        const std::string before = game->Text();
        kovMove move = game->CardsMove(c.from, -1, c.to);
        game->ExecuteMove(&move, false);
        const std::string after = game->TextOf(c.after);
        EXPECT_EQ(game->Text(), after);
        EXPECT_EQ(game->History()->GetCount(), 1u) << "the rule's moves are a move of their own";
        game->Undo();
        EXPECT_EQ(game->Text(), before) << "one undo takes back the move and the rule's moves";
        game->Redo();
        EXPECT_EQ(game->Text(), after);
        CloseCurrent();
    }
};

TEST_F(ForceRules, RevealAndFill)
{
    const ForceCase cases[] = {
        {"revealtopcard", Layout(2, 0), "T0=[5C] 9H; T1=TS", "T0", "T1", "T0=5C; T1=TS 9H"},
        {"revealtopreserve", Layout(1, 2), "R0=[5C] 9H; R1=TS", "R0", "R1", "R0=5C; R1=TS 9H"},
        {"revealtableaurow", Layout(2, 0), "T0=[5C] 9H; T1=[TS]", "T0", "W0",
         "T0=5C; T1=TS; W0=9H"},
        // One face-up top keeps the whole row down.
        {"revealtableaurow", Layout(2, 0), "T0=[5C] 9H; T1=TS", "T0", "W0",
         "T0=[5C]; T1=TS; W0=9H"},
        // The fullest reserve gives; of equal ones the first.
        {"fillspacefromreserve", Layout(2, 2), "T0=9H; T1=TS; R0=2C; R1=3C 4C", "T0", "T1",
         "T0=4C; T1=TS 9H; R0=2C; R1=3C"},
        {"fillspacefromreserve", Layout(2, 2), "T0=9H; T1=TS; R0=2C 3C; R1=4C 5C", "T0", "T1",
         "T0=3C; T1=TS 9H; R0=2C; R1=4C 5C"},
        {"fillspacefromreservereveal", Layout(3, 2), "T0=[8D] 9H; T1=TS; R0=2C 3C; R1=4C", "T0",
         "T1", "T0=8D; T1=TS 9H; T2=3C; R0=2C; R1=4C"},
        // Two spaces, one stock card: the first space is filled, the second stays empty.
        {"fillspacefromstock", Layout(3, 0), "T0=9H; T1=TS; S0=KC", "T0", "T1", "T0=KC; T1=TS 9H"},
        {"fillspacefromstock2", Layout(2, 0), "T0=9H; T1=TS; S0=JC QC KC", "T0", "T1",
         "T0=KC QC; T1=TS 9H; S0=JC"},
        {"fillspacefromstock3", Layout(2, 0), "T0=9H; T1=TS; S0=JC QC KC", "T0", "T1",
         "T0=KC QC JC; T1=TS 9H"},
        {"fillspacefromstock4", Layout(3, 0), "T0=9H; T1=TS; S0=9C TC JC QC KC", "T0", "T1",
         "T0=KC QC JC TC; T1=TS 9H; T2=9C"},
        // The same position with a waste: the stock's last card, then the waste fills.
        {"fillspacefromstockwaste", Layout(3, 0), "T0=9H; T1=TS; S0=KC; W0=5D 6D", "T0", "T1",
         "T0=KC; T1=TS 9H; T2=6D; W0=5D"},
        {"fillspacefromwaste", Layout(3, 0), "T0=9H; T1=TS; S0=KC; W0=5D 6D", "T0", "T1",
         "T0=6D; T1=TS 9H; T2=5D; S0=KC"},
        {"fillspacefromwastestock", Layout(2, 0), "T0=9H; T1=TS; S0=QC KC", "T0", "T1",
         "T0=KC; T1=TS 9H; S0=QC"},
        // The fills of several cards on a space that takes any card.
        {"fillspacefromwastestock4", Layout(2, 0, kAnyOnTableau),
         "T0=9H; T1=TS; S0=JC QC KC; W0=5D", "T0", "T1", "T0=5D KC QC JC; T1=TS 9H"},
        {"fillspacefromwastestock6", Layout(2, 0, kAnyOnTableau), "T0=9H; T1=TS; S0=KC; W0=5D 6D",
         "T0", "T1", "T0=6D 5D KC; T1=TS 9H"},
        {"fillspacefromstockandreveal", Layout(3, 0), "T0=9H; T1=TS; T2=[8D]; S0=KC", "T0", "T1",
         "T0=KC; T1=TS 9H; T2=8D"},
        {"fillspacefromstockwasteandreveal", Layout(3, 0), "T0=9H; T1=TS; T2=[8D]; W0=6D", "T0",
         "T1", "T0=6D; T1=TS 9H; T2=8D"},
        {"fillreservefromwastestock", Layout(1, 1), "R0=2C; T0=3H; W0=5D; S0=KC", "R0", "T0",
         "R0=5D; T0=3H 2C; S0=KC"},
        {"fillreservefromstockwaste", Layout(1, 1), "R0=2C; T0=3H; W0=5D; S0=KC", "R0", "T0",
         "R0=KC; T0=3H 2C; W0=5D"},
        {"fillreservefromstock", Layout(1, 2), "R0=2C; T0=3H; S0=QC KC", "R0", "T0",
         "R0=KC; R1=QC; T0=3H 2C"},
        // The stock can no longer be redealt: the reserves fill from it.
        {"octave", Layout(1, 2), "R0=2C; T0=3H; S0=QC KC", "R0", "T0", "R0=KC; R1=QC; T0=3H 2C"},
        {"octave", Layout(1, 2), "R0=2C; T0=3H; S0=QC KC", "R0", "T0", "T0=3H 2C; S0=QC KC",
         [](LaidGame& game) { game.stocks[0]->SetRedealLimit(1); }},
    };
    for (const ForceCase& c : cases)
        Check(c);
}

TEST_F(ForceRules, SlidesAndSets)
{
    const ForceCase cases[] = {
        // Piles slide into the space up to one that leaves face-down cards behind.
        {"movetableauleft", Layout(4, 0), "T0=9H; T1=TS; T2=5C 4H; T3=[AC] 6D 5S", "T0", "T1",
         "T0=TS 9H; T1=5C 4H; T2=6D 5S; T3=AC"},
        {"movetableauright", Layout(4, 0), "T0=[AC] 6D 5S; T1=5C 4H; T2=TS; T3=9H", "T3", "T2",
         "T0=AC; T1=6D 5S; T2=5C 4H; T3=TS 9H"},
        {"removerankset", Layout(3, 1), "T0=5C 9H; T1=9S; T2=9D TC", "T2", "R0",
         "T0=5C; R0=TC; W0=9H 9S 9D"},
        // An empty pile keeps the set in place.
        {"removerankset", Layout(3, 1), "T0=9H; T1=9S; T2=TC", "T2", "R0", "T0=9H; T1=9S; R0=TC"},
        {"britishconstitution", Layout(26, 0), "T0=9H; T1=TS; W0=4D; S0=KC", "T0", "T1",
         "T1=TS 9H; T24=4D; W0=KC"},
        // The reserves run the set removal (a pile action that offers no quick action).
        {"foursome", Layout(1, 4), "R0=5C 9H; R1=5D; R2=5H; R3=5S", "R0", "T0", "T0=9H",
         [](LaidGame& game) {
             for (int32_t i = 0; i < game.reserveCount; ++i)
                 game.reserves[i]->action = kovActionForceMove;
         }},
        // The column above a space falls one row, but the top row stays: the second row's
        // pile takes the stock card.
        {"tetsol", Layout(9, 0),
         "T0=2C; T1=3C; T2=4C; T3=5D; T4=6D; T5=7D; T6=8H; T7=9H; T8=TH; S0=KC QC", "T7", "T8",
         "T0=2C; T1=3C; T2=4C; T3=5D; T4=QC; T5=7D; T6=8H; T7=6D; T8=TH 9H; S0=KC"},
        {"tetsol", Layout(6, 0), "T0=2C; T1=3C; T2=4C; T3=5D; T4=6D; T5=7D; S0=KC QC", "T4", "T5",
         "T0=2C; T1=3C; T2=4C; T3=5D; T4=QC; T5=7D 6D; S0=KC"},
    };
    for (const ForceCase& c : cases)
        Check(c);
}

TEST_F(ForceRules, RulesOfSingleGames)
{
    const std::string fortPiles =
        "<TABLEAU><PILE size='1'/></TABLEAU><TABLEAU/><RESERVE count='2'/>";
    const ForceCase cases[] = {
        {"clock", Layout(1, 1), "T0=[9C] [2H]; R0=5S", "R0", "T0", "T0=5S [9C] 2H",
         [](LaidGame& game) { game.stores[0]->baseRank = 5; }},
        {"fort", Layout(0, 0, fortPiles), "T0=4C; R0=2C; W0=5D; S0=KC", "T0", "R1",
         "T0=2C; T1=5D; R1=4C; S0=KC"},
        {"pigtail", Layout(0, 0, fortPiles), "T0=4C; R0=2C; W0=5D; S0=KC", "T0", "R1",
         "T0=2C; T1=KC; R1=4C; W0=5D"},
        // The space's reserve (1 of 2) is empty: the one before it gives.
        {"headsandtails", Layout(4, 2), "T0=9C; T1=TS; T2=8C; T3=7C; R0=2D 3D", "T1", "T0",
         "T0=9C TS; T1=3D; T2=8C; T3=7C; R0=2D"},
        // A card that starts a foundation uncovers the first face-down top, and pile 1 with
        // pile 0; then the empty reserve takes the waste's card.
        {"hiddentreasures", Layout(2, 1), "T0=[5C]; T1=[6D] AH; W0=9S; S0=KC", "T1", "F0",
         "T0=5C; T1=6D; F0=AH; R0=9S; S0=KC"},
        {"indianpatience", Layout(2, 0), "T0=9H; T1=TS; S0=[2C] [3C] [4C] [5C]", "T0", "T1",
         "T0=[5C] 4C 3C; T1=TS 9H; S0=[2C]"},
        {"interment", Layout(2, 3), "T0=9H; T1=TS; S0=KC; R0=2D 3D 4D", "T0", "T1",
         "T0=KC; T1=TS 9H; R0=2D; R1=4D; R2=3D"},
        {"monaco", Layout(2, 0), "T0=TS; T1=9H; S0=KC", "T1", "T0", "T0=TS 9H; T1=KC"},
        {"qc", Layout(2, 0), "T0=9H; T1=TS; W0=5D AH", "T0", "T1", "T0=5D; T1=TS 9H; F0=AH"},
        {"seniorwrangler", Layout(2, 1), "T0=9H; T1=TS; R0=AH 7C 9S", "T0", "T1",
         "T1=TS 9H; F0=AH 7C 9S"},
        {"simplex", Layout(3, 0), "T0=9H; T1=TS; T2=5C 5D 5H 5S; W0=KD; S0=QC", "T0", "T1",
         "T0=KD; T1=TS 9H; T2=QC; F0=5C 5D 5H 5S",
         [](LaidGame& game) {
             game.foundations[0]->baseRank = kovRankAny;
             game.foundations[0]->build = {kovSequenceSame, kovPatternNone, 1, 0, 0};
         }},
        {"suspenseful", Layout(20, 0), "T0=[5C]; T1=TS; T12=9H", "T12", "T1", "T0=5C; T1=TS 9H"},
        {"terrace", Layout(2, 0), "T0=9H; T1=TS; S0=QC KC", "T0", "T1", "T0=KC; T1=TS 9H; S0=QC"},
        {"undercover", Layout(2, 2), "T0=9H; T1=TS; F0=AH; R0=[3C]; R1=[4C]", "T0", "T1",
         "T1=TS 9H; F0=AH; R0=3C; R1=[4C]"},
        {"undercovereasy", Layout(2, 2), "T0=9H; T1=TS; F0=AH; R0=[3C]; R1=[4C]", "T0", "T1",
         "T1=TS 9H; F0=AH; R0=3C; R1=4C"},
    };
    for (const ForceCase& c : cases)
        Check(c);
}

TEST_F(ForceRules, SeniorWranglerRecordsNoMoveAFoundationHasNoRoomFor)
{
    // The bottom card of the reserve would follow on the foundation, but the foundation has
    // room for only two of the three cards: nothing goes up, and the history holds only what
    // was done, so that it verifies and replays.
    LaidGame* game =
        Start("seniorwrangler", "<LAYOUT><STOCK/><FOUNDATION><PILE size='3'/></FOUNDATION>" +
                                    std::string(kAnyOnTableau) + "<RESERVE/></LAYOUT>");
    ASSERT_NE(game, nullptr);
    game->Lay("T0=9H; T1=TS; F0=AH; R0=2H 7C 9S");
    kovMove move = game->CardsMove("T0", -1, "T1");
    game->ExecuteMove(&move, false);
    const std::string after = game->TextOf("T1=TS 9H; F0=AH; R0=2H 7C 9S");
    EXPECT_EQ(game->Text(), after);
    EXPECT_TRUE(game->VerifyMoves());
    game->Replay();
    EXPECT_EQ(game->Text(), after);
    EXPECT_EQ(game->History()->GetCursor(), 1u);
}

TEST_F(ForceRules, ClockTellsOfALostGameOnceAndEndsIt)
{
    LaidGame* game = Start("clock", Layout(0, 1, "<TABLEAU><PILE size='2'/></TABLEAU>"));
    ASSERT_NE(game, nullptr);
    game->stores[0]->baseRank = kovRankKing;
    game->Lay("T0=QD; R0=KS");
    game->GetTimer()->tenths = 57;
    game->GetTimer()->Resume();
    const uint32_t lostBefore = game->GetStatistics()->all.lostCount;
    kovMove move = game->CardsMove("R0", -1, "T0");
    game->ExecuteMove(&move, false);
    int told = 0;
    for (const std::string& message : application.messages)
        told += message == "This game is lost!" ? 1 : 0;
    EXPECT_EQ(told, 1);
    // The game is over: the clock stands, the loss is recorded, and closing the table keeps
    // nothing to resume even with game saving on.
    EXPECT_TRUE(gOptions.gameOver);
    EXPECT_EQ(game->GetTimer()->running, 0);
    EXPECT_EQ(game->GetStatistics()->all.lostCount, lostBefore + 1);
    EXPECT_EQ(game->History()->GetCount(), 0u);
    const std::string autosave = PlayerFile(game->GetAutosaveName().c_str());
    gOptions.autosave = true;
    CloseCurrent();
    gOptions.autosave = false;
    EXPECT_FALSE(std::filesystem::exists(autosave));
}

TEST_F(ForceRules, TerraceFillsOnlyAfterTheFirstMoveOfTheDeal)
{
    LaidGame* game = Start("terrace", Layout(3, 0));
    ASSERT_NE(game, nullptr);
    game->Lay("T0=9H; T1=TS; T2=8C; S0=JC QC KC");
    kovMove first = game->CardsMove("T0", -1, "T1");
    game->ExecuteMove(&first, false);
    kovMove second = game->CardsMove("T0", -1, "T2");
    game->ExecuteMove(&second, false);
    EXPECT_EQ(game->Text(), game->TextOf("T1=TS 9H; T2=8C KC; S0=JC QC"));
    // Back to the start and a first move again: the rule fills again.
    game->Undo();
    game->Undo();
    kovMove again = game->CardsMove("T1", -1, "T0");
    game->ExecuteMove(&again, false);
    EXPECT_EQ(game->Text(), game->TextOf("T0=9H TS; T1=KC; T2=8C; S0=JC QC"));
}

TEST_F(ForceRules, AFullReplayRebuildsTheRulesMoves)
{
    // Replay deals again and applies the history through the legality test: the turned card
    // comes back with the move that uncovered it.
    LaidGame* game = Start("revealtopcard", Layout(2, 0));
    ASSERT_NE(game, nullptr);
    game->Lay("T0=[5C] 9S; T1=TS");
    kovMove move = game->CardsMove("T0", -1, "T1");
    game->ExecuteMove(&move, false);
    EXPECT_EQ(game->Text(), game->TextOf("T0=5C; T1=TS 9S"));
    const std::string after = game->Text();
    game->Replay();
    EXPECT_EQ(game->Text(), after);
    EXPECT_EQ(game->History()->GetCursor(), 1u);
}

TEST_F(ForceRules, AutomaticMovesAreEntriesOfTheirOwnWithTheirRulesMoves)
{
    LaidGame* game = Start("revealtopcard", Layout(2, 0), "<AUTOPLAY/>");
    ASSERT_NE(game, nullptr);
    gOptions.autoplay = true;
    game->Lay("T0=[5C] AH; T1=[6D] 9H; W0=TS");
    const std::string start = game->Text();
    kovMove move = game->CardsMove("T1", -1, "W0");
    game->ExecuteMove(&move, false);
    EXPECT_EQ(game->Text(), game->TextOf("T0=5C; T1=6D; F0=AH; W0=TS 9H"));
    EXPECT_EQ(game->History()->GetCount(), 2u);
    // The automatic move goes back with the card it uncovered, then the player's move.
    game->Undo();
    EXPECT_EQ(game->Text(), game->TextOf("T0=[5C] AH; T1=6D; W0=TS 9H"));
    game->Undo();
    EXPECT_EQ(game->Text(), start);
}

} // namespace
