// The merci games bring one buried card to the top once per deal. When the game's FORCE rule
// acts after that move, its moves are folded into the same entry of the history; the move is
// still spent.

#include "support/GameHarness.h"
#include "support/LaidGame.h"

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

class CardToTopForced : public testsupport::GameHarness {
protected:
    void SetUp() override
    {
        GameHarness::SetUp();
        // Cards of a size, so that they lie where the pointer can reach them.
        gDisplay.SetLoadedCardSize(71, 96);
        gOptions.autosave = false;
        gOptions.confirm = false;
        gOptions.prompt = false;
        gOptions.animation = false;
        gOptions.dealanimation = false;
        gOptions.undoanimation = false;
    }
    void TearDown() override
    {
        GameHarness::TearDown();
        gDisplay.SetLoadedCardSize(0, 0);
    }

    // A press of the right button on a card of a pile, as the play window hands it over.
    void RightClick(const std::string& pile, uint32_t index)
    {
        const kovCard* card = game->Pile(pile)->CardAt(index);
        int32_t x = 0, y = 0;
        game->GetGraphics()->GetCardPosition(card, x, y);
        const clPoint at(x + 3, y + 3);
        application.rightButtonDown = true;
        game->OnRightMouseDown(at);
        application.rightButtonDown = false;
        game->OnMouseUp(at);
    }

    LaidGame* game = nullptr;
};

TEST_F(CardToTopForced, TheMoveIsSpentWhenTheForceRuleFoldsAMoveIntoIt)
{
    for (const char* kludge : {"merci", "draw"}) {
        SCOPED_TRACE(kludge);
        LoadRecord("<LAYOUT><TABLEAU count='3'><POSITION type='across' x='0' y='0'/>"
                   "<SPREAD type='tableau'/></TABLEAU></LAYOUT><RULES>"
                   "<FORCE action='revealtopcard'/><KLUDGE type='" +
                   std::string(kludge) + "'/></RULES>");
        game = StartGame<LaidGame>();
        ASSERT_NE(game, nullptr);
        // The buried card is face down: brought to the top, the FORCE rule turns it up.
        game->Lay("T0=[2C] 3C 4C; T1=5D 6D 7D");
        RightClick("T0", 0);
        ASSERT_EQ(game->Text(), game->TextOf("T0=3C 4C 2C; T1=5D 6D 7D"));
        ASSERT_EQ(game->History()->GetCursor(), 1u) << "one entry, the turn folded into it";

        RightClick("T1", 0);
        EXPECT_EQ(game->Text(), game->TextOf("T0=3C 4C 2C; T1=5D 6D 7D"))
            << "a second card brought to the top in the deal";
        EXPECT_EQ(game->History()->GetCursor(), 1u);

        // Undone, the move is there to be used again.
        game->Undo();
        RightClick("T1", 0);
        EXPECT_EQ(game->Text(), game->TextOf("T0=[2C] 3C 4C; T1=6D 7D 5D"));
        CloseCurrent();
        game = nullptr;
    }
}

} // namespace
