// The move list at its edges: the cursor set to the far end, and which kinds of last move a
// further move is folded into.
#include "engine/model/kovMoveList.h"

#include <gtest/gtest.h>

namespace {

// Moves made here differ only in their code, so comparing with Action(n) tells exactly which move
// came back.
kovMove Action(uint32_t code)
{
    kovMove move;
    move.MakeAction(code);
    return move;
}

TEST(MoveListCursor, TheCursorCanBeSetToTheEndAndNoFurther)
{
    kovMoveList list;
    for (uint32_t code = 1; code <= 3; ++code)
        list.Add(Action(code));
    for (int i = 0; i < 3; ++i)
        list.Undo();
    ASSERT_EQ(list.GetCursor(), 0u);

    // The cursor counts the moves in force, so with three moves 3 is a valid place. Redo then has
    // nothing left, and Undo returns the third move.
    list.SetCursor(3);
    EXPECT_EQ(list.GetCursor(), 3u);
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.Redo(), nullptr);
    const kovMove* last = list.Undo();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(*last, Action(3));

    // The Undo above left the cursor at 2. A place past the count is ignored, not cut down to 3.
    list.SetCursor(4);
    EXPECT_EQ(list.GetCursor(), 2u);
    list.SetCursor(1);
    EXPECT_EQ(list.GetCursor(), 1u);

    // An empty list's only place is 0.
    kovMoveList empty;
    empty.SetCursor(1);
    EXPECT_EQ(empty.GetCursor(), 0u);
    empty.SetCursor(0);
    EXPECT_EQ(empty.GetCursor(), 0u);
}

TEST(MoveListFold, EverySingleMoveTakesTheFoldedMoveWithIt)
{
    const uint32_t serials[] = {4, 5, 6};
    kovMove cards, redeal, pair, set, turn, action;
    cards.MakeCardsMove(1, kovLocation(kovLocation::kStore, 0, 1),
                        kovLocation(kovLocation::kStore, 1, 2));
    redeal.MakeLocationPair(kovLocation(kovLocation::kStock, 0, 0),
                            kovLocation(kovLocation::kWaste, 0, 0));
    pair.MakeCardPair(2, 3);
    set.MakeCardSet(3, serials);
    turn.MakeCardOperation(7, kovMove::kTurnUp);
    action.MakeAction(9);
    const struct {
        const char* name;
        // A reference to one of the moves built above, so those must be complete before the table
        // is used and must outlive it.
        const kovMove& last;
        bool folds;
    } cases[] = {
        // Every single move folds, so one undo takes back a move with what the rules added.
        {"cards move", cards, true}, {"location pair", redeal, true}, {"card pair", pair, true},
        {"card set", set, true},     {"card operation", turn, true},  {"action", action, true},
    };
    const kovMove next = Action(42);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kovMoveList list;
        // A move underneath shows that only the last one is touched: with folding, the count stays
        // at 2.
        list.Add(Action(1));
        list.Add(c.last);
        list.AddToLast(next);
        EXPECT_EQ(list.GetCount(), c.folds ? 2u : 3u);
        EXPECT_EQ(list.GetCursor(), list.GetCount());
        // One Undo hands back both moves as a compound, the earlier one first.
        const kovMove* top = list.Undo();
        ASSERT_NE(top, nullptr);
        if (c.folds) {
            ASSERT_EQ(top->kind, kovMove::kCompound);
            ASSERT_EQ(top->count, 2u);
            EXPECT_EQ(top->subMoves[0], c.last);
            EXPECT_EQ(top->subMoves[1], next);
        } else {
            EXPECT_EQ(*top, next);
            EXPECT_EQ(*list.Undo(), c.last);
        }
    }
}

} // namespace
