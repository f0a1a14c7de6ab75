/*
 * Tests kovMoveList, an undo history made of a row of moves and a cursor that counts those in
 * force. Undo steps the cursor back and returns the move it passed, Redo steps forward again, Add
 * works at the cursor, and AddToLast merges into the move just before it. Because all of them
 * share the cursor, a check that looks at a move through Undo calls Redo before it goes on adding.
 */
#include "engine/model/kovMoveList.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

kovMove Action(uint32_t code)
{
    kovMove move;
    move.MakeAction(code);
    return move;
}

kovMove CardsMove(uint32_t card)
{
    kovMove move;
    move.MakeCardsMove(card, kovLocation(kovLocation::kStore, 0, 1),
                       kovLocation(kovLocation::kStore, 1, 2));
    return move;
}

TEST(MoveListTest, UndoRedoCursor)
{
    kovMoveList list;
    EXPECT_EQ(list.GetCapacity(), 4096u);
    EXPECT_EQ(list.Undo(), nullptr);
    EXPECT_EQ(list.Redo(), nullptr);

    list.Add(Action(1));
    kovMove* undone = list.Undo();
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(*undone, Action(1));
    kovMove* redone = list.Redo();
    ASSERT_NE(redone, nullptr);
    EXPECT_EQ(*redone, Action(1));
    EXPECT_EQ(list.Redo(), nullptr);

    // With one move only 0 and 1 are places. Both calls are ignored, so the cursor stays where
    // Redo left it.
    list.SetCursor(2);
    list.SetCursor(-1);
    EXPECT_EQ(list.GetCursor(), 1u);
    list.SetCursor(0);
    EXPECT_EQ(list.GetCursor(), 0u);
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST(MoveListTest, AddingAnUndoneMoveKeepsTheRedoTail)
{
    kovMoveList list;
    for (uint32_t i = 1; i <= 3; ++i)
        list.Add(Action(i));
    list.Undo();
    list.Undo();
    // The cursor is at 1 and the next undone move is Action(2). Adding an equal move therefore
    // acts as a redo, and Action(3) can still be redone.
    list.Add(Action(2));
    EXPECT_EQ(list.GetCursor(), 2u);
    EXPECT_EQ(list.GetCount(), 3u);
    ASSERT_NE(list.Redo(), nullptr);

    list.Undo();
    list.Undo();
    // The cursor is at 1 again. A move that differs from the undone one takes its place and drops
    // the rest, so the count falls from 3 to 2.
    list.Add(Action(9));
    EXPECT_EQ(list.GetCursor(), 2u);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.Redo(), nullptr);
}

TEST(MoveListTest, GrowsPastEachBlockWithoutLosingAMove)
{
    kovMoveList list;
    // Storage grows by 4096 places, and only when an add finds it full: the move with i = 4095
    // still fits, the next one needs a second block, and 8197 moves need three.
    for (uint32_t i = 0; i < 4096 * 2 + 5; ++i) {
        ASSERT_TRUE(list.Add(Action(i)));
        if (i == 4095) {
            EXPECT_EQ(list.GetCapacity(), 4096u);
        }
        if (i == 4096) {
            EXPECT_EQ(list.GetCapacity(), 8192u);
        }
    }
    EXPECT_EQ(list.GetCapacity(), 4096u * 3);
    EXPECT_EQ(list.GetCount(), 4096u * 2 + 5);
    // Walking forward from 0 checks each move and its order, and leaves the cursor at the end,
    // where the copies below start their Undo.
    list.SetCursor(0);
    for (uint32_t i = 0; i < 4096 * 2 + 5; ++i) {
        kovMove* move = list.Redo();
        ASSERT_NE(move, nullptr);
        ASSERT_EQ(*move, Action(i));
    }

    kovMoveList copy(list);
    kovMoveList assigned;
    assigned = list;
    // Assigning a list to itself must keep its moves, as the count and the last move below
    // confirm.
    kovMoveList& self = assigned;
    assigned = self;
    EXPECT_EQ(copy.GetCapacity(), list.GetCapacity());
    EXPECT_EQ(assigned.GetCount(), list.GetCount());
    EXPECT_EQ(*copy.Undo(), Action(4096 * 2 + 4));
    EXPECT_EQ(*assigned.Undo(), Action(4096 * 2 + 4));
}

TEST(MoveListTest, AddToLastFoldsIntoCompounds)
{
    kovMoveList list;
    list.AddToLast(Action(1)); // nothing in force: as Add
    EXPECT_EQ(list.GetCount(), 1u);
    list.AddToLast(Action(2)); // after an action: folded into it
    EXPECT_EQ(list.GetCount(), 1u);
    // Copied out for the checks, since the list goes on changing. The Redo puts the compound back
    // in force, so that the next Add follows it instead of replacing it.
    kovMove first = *list.Undo();
    list.Redo();
    ASSERT_EQ(first.kind, kovMove::kCompound);
    EXPECT_EQ(first.subMoves[0], Action(1));
    EXPECT_EQ(first.subMoves[1], Action(2));

    list.Add(CardsMove(5));
    list.AddToLast(Action(3));
    EXPECT_EQ(list.GetCount(), 2u);
    kovMove last = *list.Undo();
    list.Redo();
    ASSERT_EQ(last.kind, kovMove::kCompound);
    EXPECT_EQ(last.count, 2u);
    EXPECT_EQ(last.subMoves[0], CardsMove(5));
    EXPECT_EQ(last.subMoves[1], Action(3));

    // The compound already holds two moves, so 62 more bring it to its limit of 64. The last one
    // is 100 + 61 = 161, at index 63.
    for (uint32_t i = 0; i < 62; ++i)
        list.AddToLast(Action(100 + i));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.Undo()->count, 64u);
    list.Redo();
    list.AddToLast(Action(7)); // the compound is full
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(*list.Undo(), Action(7));
    EXPECT_EQ(list.Undo()->subMoves[63], Action(161));
}

// A loaded history trades places with the game's own instead of being copied; the list left
// behind is empty and takes moves again.
TEST(MoveListTest, MovingHandsTheHistoryOver)
{
    kovMoveList list;
    for (uint32_t i = 0; i < 100; ++i)
        list.Add(Action(i));
    // Set away from the end, so that the swap has to carry the cursor along with the moves.
    list.SetCursor(60);
    kovMoveList other;
    other.Add(Action(500));
    std::swap(list, other);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(other.GetCount(), 100u);
    EXPECT_EQ(other.GetCursor(), 60u);
    EXPECT_EQ(*other.Redo(), Action(60));

    kovMoveList taken(std::move(other));
    EXPECT_EQ(taken.GetCount(), 100u);
    // The list moved from is read on purpose: it must be a working empty list with a first block
    // of its own.
    EXPECT_EQ(other.GetCount(), 0u);
    EXPECT_EQ(other.GetCursor(), 0u);
    EXPECT_EQ(other.GetCapacity(), 4096u);
    EXPECT_EQ(other.Undo(), nullptr);
    EXPECT_TRUE(other.Add(Action(7)));
    EXPECT_EQ(*other.Undo(), Action(7));
    list = std::move(taken);
    EXPECT_EQ(list.GetCount(), 100u);
    // The Redo before the moves had put the cursor at 61, and both moves kept it.
    EXPECT_EQ(*list.Undo(), Action(60));
}

} // namespace
