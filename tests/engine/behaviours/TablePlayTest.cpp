// Rule behaviours played with the pointer on laid tables: presses, right presses and drags go
// through the table's own input handling to the rules, and undo gives back the table.

#include "support/GameHarness.h"
#include "support/LaidGame.h"
#include "support/QuietPlay.h"

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "library/clPoint.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::LaidGame;

namespace {

class TablePlay : public testsupport::GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        // Cards of a size, so that they lie where the pointer can reach them.
        gDisplay.SetLoadedCardSize(71, 96);
        testsupport::PlayQuietly();
    }
    void TearDown() override
    {
        GameHarness::TearDown();
        gDisplay.SetLoadedCardSize(0, 0);
    }

    LaidGame* Start(const std::string& body)
    {
        LoadRecord(body);
        game = StartGame<LaidGame>();
        return game;
    }

    clPoint PointOf(const std::string& pile, uint32_t index) const
    {
        return PointOf(game->Pile(pile), index);
    }
    clPoint PointOf(const kovPile* p, uint32_t index) const
    {
        const kovCard* card = index < p->GetCount() ? p->CardAt(index) : &p->base;
        int32_t x = 0, y = 0;
        game->GetGraphics()->GetCardPosition(card, x, y);
        return clPoint(x + 3, y + 3);
    }
    // A press and release of the left button on the top card (or the empty base) of a pile.
    void Click(const std::string& pile)
    {
        const kovPile* p = game->Pile(pile);
        const clPoint at = PointOf(pile, p->IsEmpty() ? 0 : p->TopIndex());
        game->OnMouseDown(at);
        game->OnMouseUp(at);
    }
    // A press of the right button on a card of a pile.
    void RightClick(const std::string& pile, uint32_t index)
    {
        application.rightButtonDown = true;
        game->OnRightMouseDown(PointOf(pile, index));
        application.rightButtonDown = false;
        game->OnMouseUp(PointOf(pile, index));
    }
    void Drag(const std::string& from, const std::string& to)
    {
        const kovPile* source = game->Pile(from);
        const kovPile* target = game->Pile(to);
        const clPoint start = PointOf(from, source->TopIndex());
        const clPoint end = PointOf(to, target->IsEmpty() ? 0 : target->TopIndex());
        game->OnMouseDown(start);
        game->OnMouseDragged(clPoint(start.h + 10, start.v + 10));
        game->OnMouseDragged(end);
        game->OnMouseUp(end);
    }
    uint32_t Cursor() const { return game->History()->GetCursor(); }

    LaidGame* game = nullptr;
};

// Five rows of five single-card piles and a stock, as the pairing game of the fills lays them.
std::string MonteCarlo()
{
    std::string rows;
    for (int r = 0; r < 5; ++r)
        rows += "<TABLEAU count='5'><PILE size='1'/><START count='1'/><SOURCE default='false'/>"
                "<TARGET default='false'/><POSITION type='across' x='0' y='" +
                std::to_string(r * 1.1) + "'/></TABLEAU>";
    return "<CARDS decks='1'/><LAYOUT width='7' height='6'>" + rows +
           "<STOCK><POSITION x='6' y='0'/></STOCK></LAYOUT><RULES><ACTION>"
           "<STOCK quick='fillmontecarlo' empty='fillmontecarlo'/><TABLEAU quick='matchrank'/>"
           "</ACTION><LEGALITY type='montecarlo'/></RULES>";
}

TEST_F(TablePlay, AFillThatChangesNothingRecordsNothing)
{
    ASSERT_NE(Start(MonteCarlo()), nullptr);
    const std::string dealt = game->Text();
    Click("S0");
    EXPECT_EQ(game->Text(), dealt);
    EXPECT_EQ(game->History()->GetCount(), 0u) << "an empty step in the history";
}

TEST_F(TablePlay, AFillClearsTheMarkedCards)
{
    ASSERT_NE(Start(MonteCarlo()), nullptr);
    game->Lay("T1=5S; T2=9D; T6=5H; S0=[KC] [QC]");
    Click("T1");
    ASSERT_EQ(game->MarkedCount(), 1);
    Click("S0");
    EXPECT_EQ(game->MarkedCount(), 0) << "a mark left on a card that moved";
    EXPECT_EQ(Cursor(), 1u);
}

// A fifteen of two cards is a group like one of three: both leave with the second click.
TEST_F(TablePlay, TwoCardFifteenLeavesTheTable)
{
    ASSERT_NE(Start("<LAYOUT><TABLEAU count='4'><PILE size='1'/><POSITION type='across' x='0' "
                    "y='0'/></TABLEAU></LAYOUT><RULES><ACTION><TABLEAU quick='groupfifteens'/>"
                    "</ACTION></RULES>"),
              nullptr);
    game->Lay("T0=7S; T1=8D; T2=KH; T3=6C");
    const std::string before = game->Text();
    Click("T0");
    Click("T1");
    EXPECT_EQ(game->Text(), game->TextOf("T2=KH; T3=6C"));
    EXPECT_EQ(Cursor(), 1u);
    game->Undo();
    EXPECT_EQ(game->Text(), before);
}

// The right press of the fourteens-or-fill rule puts the card into a space.
TEST_F(TablePlay, RightPressFillsASpace)
{
    ASSERT_NE(Start("<LAYOUT><RESERVE><POSITION x='0' y='0'/></RESERVE>"
                    "<TABLEAU count='4'><PILE size='1'/><POSITION type='across' x='0' y='1.5'/>"
                    "</TABLEAU></LAYOUT><RULES><ACTION><RESERVE quick='match14orfillspace'/>"
                    "<TABLEAU quick='match14orfillspace'/></ACTION></RULES>"),
              nullptr);
    game->Lay("R0=5S; T0=2C; T2=3C");
    RightClick("R0", 0);
    EXPECT_TRUE(game->Pile("R0")->IsEmpty()) << game->Text();
    EXPECT_EQ(game->Pile("T1")->GetCount() + game->Pile("T3")->GetCount(), 1u);
    EXPECT_EQ(Cursor(), 1u);
    EXPECT_EQ(game->MarkedCount(), 0);
}

// The one card brought to the top in a deal stays spent after a redeal is undone.
TEST_F(TablePlay, CardToTopOncePerDeal)
{
    ASSERT_NE(Start("<LAYOUT><TABLEAU count='3'><START count='3'/><POSITION type='across' x='0' "
                    "y='0'/><SPREAD type='tableau'/></TABLEAU><SYMBOL><POSITION x='6' "
                    "y='4'/></SYMBOL></LAYOUT>"
                    "<RULES><ACTION><SYMBOL action='redealfans' limit='2'/></ACTION>"
                    "<KLUDGE type='merci'/></RULES>"),
              nullptr);
    // Dealt, not laid: every replay deals afresh.
    const kovCard* bottom = game->Pile("T0")->CardAt(0);
    RightClick("T0", 0);
    ASSERT_EQ(game->Pile("T0")->TopCard(), bottom);
    ASSERT_EQ(Cursor(), 1u);
    {
        const clPoint symbol = PointOf(game->symbols[0], 0);
        game->OnMouseDown(symbol);
        game->OnMouseUp(symbol);
    }
    ASSERT_EQ(Cursor(), 2u) << "the redeal";
    game->Undo();
    ASSERT_EQ(Cursor(), 1u);
    const std::string afterMerci = game->Text();
    RightClick("T1", 0);
    EXPECT_EQ(game->Text(), afterMerci) << "a second card brought to the top";
    EXPECT_EQ(Cursor(), 1u);
}

// The FORCE rule's move after the card brought to the top joins its entry in the history; the
// move is spent all the same.
TEST_F(TablePlay, CardToTopStaysSpentWithTheForceRulesMoveFoldedIn)
{
    for (const char* kludge : {"merci", "draw"}) {
        SCOPED_TRACE(kludge);
        ASSERT_NE(Start("<LAYOUT><TABLEAU count='3'><POSITION type='across' x='0' y='0'/>"
                        "<SPREAD type='tableau'/></TABLEAU></LAYOUT><RULES>"
                        "<FORCE action='revealtopcard'/><KLUDGE type='" +
                        std::string(kludge) + "'/></RULES>"),
                  nullptr);
        // The buried card is face down: brought to the top, the FORCE rule turns it up.
        game->Lay("T0=[2C] 3C 4C; T1=5D 6D 7D");
        RightClick("T0", 0);
        ASSERT_EQ(game->Text(), game->TextOf("T0=3C 4C 2C; T1=5D 6D 7D"));
        ASSERT_EQ(Cursor(), 1u) << "one entry, the turn folded into it";

        RightClick("T1", 0);
        EXPECT_EQ(game->Text(), game->TextOf("T0=3C 4C 2C; T1=5D 6D 7D"))
            << "a second card brought to the top in the deal";
        EXPECT_EQ(Cursor(), 1u);

        // Undone, the move is there to be used again.
        game->Undo();
        RightClick("T1", 0);
        EXPECT_EQ(game->Text(), game->TextOf("T0=[2C] 3C 4C; T1=6D 7D 5D"));
        CloseCurrent();
        game = nullptr;
    }
}

// Once the indian patience rule turns a card up, the card may go to any foundation.
TEST_F(TablePlay, TurnedUpCardGoesToAnyFoundation)
{
    ASSERT_NE(Start("<LAYOUT><STOCK><POSITION x='0' y='0'/></STOCK>"
                    "<FOUNDATION count='2'><POSITION type='across' x='2' y='0'/></FOUNDATION>"
                    "<TABLEAU count='2'><POSITION type='across' x='0' y='1.5'/></TABLEAU>"
                    "</LAYOUT><RULES><FORCE action='indianpatience'/></RULES>"),
              nullptr);
    game->Lay("T0=[5C] AD; T1=KH; F1=AC 2C 3C 4C; S0=[QS] [JS]");
    Drag("T0", "F0");
    ASSERT_EQ(game->Text(), game->TextOf("T0=5C; T1=KH; F0=AD; F1=AC 2C 3C 4C; S0=[QS] [JS]"));
    Drag("T0", "F1");
    // The space it leaves is filled from the stock.
    EXPECT_EQ(game->Text(), game->TextOf("T0=[JS] QS; T1=KH; F0=AD; F1=AC 2C 3C 4C 5C"));
}

} // namespace
