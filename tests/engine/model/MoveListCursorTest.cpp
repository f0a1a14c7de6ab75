// The move list's cursor at its far end: set there after undoing, the whole history is in
// force again and nothing is left to redo.
#include "engine/model/kovMoveList.h"

#include <gtest/gtest.h>

namespace {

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

    list.SetCursor(3);
    EXPECT_EQ(list.GetCursor(), 3u);
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.Redo(), nullptr);
    const kovMove* last = list.Undo();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(*last, Action(3));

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

} // namespace
