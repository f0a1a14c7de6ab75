// Presses, drags, releases, right presses, pointer motion and keys on the table become moves,
// clicks and pile actions.
#include <string>

#include <gtest/gtest.h>

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "support/RulesHarness.h"

using testsupport::RulesGame;

namespace {

constexpr uint32_t kTableau = RulesGame::kTableau;
constexpr uint32_t kReserve = RulesGame::kReserve;
constexpr uint32_t kFoundation = RulesGame::kFoundation;

class PointerInput : public testsupport::RulesTable {
protected:
    uint32_t History() { return game->GetMoves()->GetCount(); }
};

TEST_F(PointerInput, DropOnACardOfThePileGoesToItsNextFreePlace)
{
    const int32_t moved = Pile(kTableau, 0)->CardAt(2u)->id;
    game->OnMouseDown(game->PointOfCard(kTableau, 0, 2));
    game->OnMouseDragged(game->PointOfCard(kTableau, 2, 0));
    game->OnMouseUp(game->PointOfCard(kTableau, 2, 0)); // over the bottom card of the target
    ASSERT_EQ(History(), 1u);
    EXPECT_EQ(Count(kTableau, 0), 2u);
    EXPECT_EQ(Count(kTableau, 2), 6u);
    EXPECT_EQ(Pile(kTableau, 2)->CardAt(4u)->id, moved);
    uint32_t serial = 0;
    kovLocation from, to;
    game->GetMoves()->Undo()->GetCardsMove(serial, from, to);
    EXPECT_EQ(from, kovLocation(kTableau, 0, 2));
    EXPECT_EQ(to, kovLocation(kTableau, 2, 4));
}

TEST_F(PointerInput, ReleaseWithoutALegalDropActsAsAClick)
{
    const std::string table = game->Table();
    struct Case {
        const char* what;
        clPoint release;
    };
    // Nothing lies far to the right and below; a foundation takes only an Ace, and never
    // four cards; the pile the cards came from never takes them.
    const Case cases[] = {
        {"over no pile", clPoint(2000, 2000)},
        {"over a foundation", game->PointOfBase(kFoundation, 1)},
        {"over its own pile", game->PointOfCard(kTableau, 0, 3)},
    };
    int clicks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->OnMouseDown(game->PointOfCard(kTableau, 0, 0));
        game->OnMouseDragged(c.release);
        game->OnMouseUp(c.release);
        EXPECT_EQ(game->basicClicks, ++clicks);
        EXPECT_EQ(History(), 0u);
        EXPECT_EQ(game->Table(), table);
    }
}

TEST_F(PointerInput, PressesOnEmptyLockedAndBarePlaces)
{
    // An empty pile runs its empty action at once.
    game->OnMouseDown(game->PointOfBase(kFoundation, 0));
    EXPECT_EQ(game->emptyActions, 1);

    // A locked pile gives nothing to drag.
    Pile(kTableau, 1)->locked = 1;
    game->OnMouseDown(game->PointOfCard(kTableau, 1, 3));
    game->OnMouseUp(game->PointOfCard(kTableau, 2, 3));
    EXPECT_EQ(History(), 0u);
    Pile(kTableau, 1)->locked = 0;

    // Nothing under the press: nothing happens, the clock does not start.
    game->OnMouseDown(clPoint(2000, 2000));
    game->OnMouseUp(game->PointOfCard(kTableau, 2, 3));
    EXPECT_EQ(History(), 0u);
    EXPECT_EQ(game->emptyActions, 1);
}

TEST_F(PointerInput, RightPressAndControlPressSendTheCardWhereItGoes)
{
    // The search tries the foundations first, then the tableau from its rotating start; the
    // reserve card goes to the first tableau pile.
    game->Arrange(kReserve, 0, "5D"); // no foundation takes it
    game->Arrange(kReserve, 1, "7D"); // nor this
    const uint32_t before = Count(kTableau, 0);
    game->OnRightMouseDown(game->PointOfCard(kReserve, 0, Count(kReserve, 0) - 1));
    EXPECT_EQ(History(), 1u);
    EXPECT_EQ(Count(kTableau, 0), before + 1);
    EXPECT_EQ(game->storeSearchStart, 0u);

    // A left press with Control is the same click: the next card goes to the same pile
    // again, since the search begins at the pile that took the last one.
    application.controlDown = true;
    game->OnMouseDown(game->PointOfCard(kReserve, 1, Count(kReserve, 1) - 1));
    application.controlDown = false;
    EXPECT_EQ(History(), 2u);
    EXPECT_EQ(Count(kTableau, 0), before + 2);

    // An Ace goes to a foundation.
    game->Arrange(kReserve, 0, "AH");
    game->OnRightMouseDown(game->PointOfCard(kReserve, 0, Count(kReserve, 0) - 1));
    EXPECT_EQ(Count(kFoundation, 0), 1u);
}

TEST_F(PointerInput, QuickActionLooksAtTheLastMoveInForceOnly)
{
    // A history with an undone move after the cursor.
    game->Play(kTableau, 0, kTableau, 1);
    game->Play(kTableau, 1, kTableau, 2);
    game->Play(kTableau, 2, kTableau, 3);
    game->Undo();
    ASSERT_EQ(game->GetMoves()->GetCursor(), 2u);

    // The reserve has a quick action that uses up the press without recording a move.
    Pile(kReserve, 0)->action = 5;
    game->quickResult = true;
    application.rightButtonDown = true;
    game->OnRightMouseDown(game->PointOfCard(kReserve, 0, 0));
    EXPECT_EQ(game->quickActions, 1);
    EXPECT_TRUE(game->lastQuickRightButton);
    EXPECT_EQ(game->GetMoves()->GetCursor(), 2u);
    EXPECT_EQ(History(), 3u);

    // With nothing in force at all, the look finds nothing and the press ends quietly.
    game->Undo();
    game->Undo();
    application.rightButtonDown = false;
    game->OnRightMouseDown(game->PointOfCard(kReserve, 0, 0));
    EXPECT_FALSE(game->lastQuickRightButton);
    EXPECT_EQ(game->GetMoves()->GetCursor(), 0u);
    EXPECT_EQ(History(), 3u);

    // A quick action that declines lets the click go on to find the card a place.
    game->quickResult = false;
    game->OnRightMouseDown(game->PointOfCard(kReserve, 0, 0));
    EXPECT_EQ(History(), 1u);
}

TEST_F(PointerInput, KeysSelectPilesAndMoveTheLongestRunAUndoesWithDeleteAndBackspace)
{
    // "a" picks the first tableau pile: its whole run goes to the next pile that takes it.
    game->OnKeyDown('a');
    ASSERT_EQ(History(), 1u);
    EXPECT_EQ(Count(kTableau, 0), 0u);
    EXPECT_EQ(Count(kTableau, 1), 8u);
    EXPECT_EQ(game->storeSearchStart, 1u);

    // Delete undoes even with cards picked up; so does Backspace.
    game->OnMouseDown(game->PointOfCard(kTableau, 1, 7));
    game->OnKeyDown(127);
    EXPECT_EQ(game->GetMoves()->GetCursor(), 0u);
    EXPECT_EQ(Count(kTableau, 0), 4u);
    game->Redo();
    game->OnKeyDown(8);
    EXPECT_EQ(game->GetMoves()->GetCursor(), 0u);

    // A key that names no pile does nothing.
    const std::string table = game->Table();
    game->OnKeyDown('q');
    EXPECT_EQ(game->Table(), table);
}

TEST_F(PointerInput, PointerMotionDescribesAPileOnlyWhenItChanges)
{
    game->OnMouseMoved(game->PointOfCard(kTableau, 0, 0));
    const std::string described = InfoText();
    EXPECT_FALSE(described.empty());
    application.SetInfoText("unchanged");
    game->OnMouseMoved(game->PointOfCard(kTableau, 0, 1));
    EXPECT_EQ(InfoText(), "unchanged");
    game->OnMouseMoved(game->PointOfBase(kFoundation, 0));
    EXPECT_NE(InfoText(), "unchanged");
}

} // namespace
