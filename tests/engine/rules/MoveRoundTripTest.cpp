// Undo, redo, replay, snapshots and restart restore the table exactly, move by move, whether a
// move is reversed directly or by dealing again and replaying.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/kovOptions.h"
#include "engine/model/kovCard.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "support/RulesHarness.h"

using testsupport::RulesGame;

namespace {

class MoveRoundTrip : public testsupport::RulesHarness {};

TEST_F(MoveRoundTrip, UndoAndRedoRestoreEveryTableOfTheHistory)
{
    // With autosave on, closing the first pass would leave a saved game that the second Start
    // could resume, and the history would then not begin empty.
    gOptions.autosave = false;
    for (bool undoAnimation : {false, true}) {
        SCOPED_TRACE(undoAnimation ? "undo animated" : "undo not animated");
        gOptions.undoanimation = undoAnimation;
        RulesGame* game = Start();
        ASSERT_NE(game, nullptr);
        const std::string dealt = game->Table();
        // tables[i] is the table just after move i, counted from 0, so the table before any move
        // is not in it and is kept apart in dealt.
        const std::vector<std::string> tables = PlayRandomMoves(*game, 60, 7);
        ASSERT_EQ(game->GetMoves()->GetCount(), 60u);

        // Undoing move i leaves the cursor at i. For i = 59 the table must equal tables[59] first,
        // and the undo then leaves 59 moves in force; i = 0 ends at the dealt table.
        for (int i = 59; i >= 0; --i) {
            ASSERT_EQ(game->Table(), tables[i]) << "before undoing move " << i;
            game->Undo();
            ASSERT_EQ(game->GetMoves()->GetCursor(), static_cast<uint32_t>(i));
        }
        EXPECT_EQ(game->Table(), dealt);
        game->Undo(); // nothing left to undo
        EXPECT_EQ(game->GetMoves()->GetCursor(), 0u);

        for (int i = 0; i < 60; ++i) {
            game->Redo();
            ASSERT_EQ(game->Table(), tables[i]) << "after redoing move " << i;
        }
        game->Redo(); // nothing left to redo
        EXPECT_EQ(game->GetMoves()->GetCursor(), 60u);
        EXPECT_EQ(game->CardsOnTable(), 52u);
        CloseCurrent();
    }
}

TEST_F(MoveRoundTrip, ReplayRebuildsTheTableAndKeepsTheUndoneMoves)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    const std::vector<std::string> tables = PlayRandomMoves(*game, 20, 3);
    // Of 20 moves 15 stay in force, so the last one in force has index 14 and the first undone one
    // has index 15.
    for (int i = 0; i < 5; ++i)
        game->Undo();
    game->Replay();
    EXPECT_EQ(game->Table(), tables[14]);
    EXPECT_EQ(game->GetMoves()->GetCursor(), 15u);
    EXPECT_EQ(game->GetMoves()->GetCount(), 20u);
    // This works only if Replay kept the undone tail of the history, not just the moves it ran.
    game->Redo();
    EXPECT_EQ(game->Table(), tables[15]);
}

TEST_F(MoveRoundTrip, ReplayStopsAtAMoveThatNoLongerApplies)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    const std::vector<std::string> tables = PlayRandomMoves(*game, 6, 11);
    // Damage the fifth move so that it no longer applies to the table the deal gives.
    game->GetMoves()->SetCursor(4);
    // This is the list's Redo, not the game's: it hands out the entry at the cursor, index 4, and
    // leaves the table alone. The entry is changed in place through the pointer.
    kovMove* damaged = game->GetMoves()->Redo();
    kovMove broken;
    // Place 60 cannot exist in a pile, since the whole table holds 52 cards.
    broken.MakeCardsMove(damaged->value1, kovLocation(RulesGame::kTableau, 0, 60),
                         kovLocation(RulesGame::kTableau, 1, 0));
    *damaged = broken;
    // All six moves are put back in force, so that Replay tries the damaged one instead of taking
    // it for an undone move.
    game->GetMoves()->SetCursor(6);

    game->Replay();
    // Moves 0 to 3 run and move 4 is refused, which leaves four in force and the table as it was
    // after index 3.
    EXPECT_EQ(game->GetMoves()->GetCursor(), 4u);
    EXPECT_EQ(game->Table(), tables[3]);
}

TEST_F(MoveRoundTrip, BackToSnapshotReturnsAsOftenAsAsked)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(ItemEnabled(2, "Back to Snapshot"));
    const std::vector<std::string> first = PlayRandomMoves(*game, 8, 5);
    game->SetSnapshot();
    EXPECT_TRUE(ItemEnabled(2, "Back to Snapshot"));
    PlayRandomMoves(*game, 8, 6);
    // The history now has 16 moves with 15 in force, so both the count and the cursor have to come
    // back to 8.
    game->Undo();

    // The second round shows that going back does not use up the snapshot and that moves played
    // afterwards do not alter it.
    for (int round = 0; round < 2; ++round) {
        game->BackToSnapshot();
        EXPECT_EQ(game->Table(), first.back());
        EXPECT_EQ(game->GetMoves()->GetCount(), 8u);
        EXPECT_EQ(game->GetMoves()->GetCursor(), 8u);
        PlayRandomMoves(*game, 3, 9 + round);
    }
}

TEST_F(MoveRoundTrip, BackToSnapshotWhilePausedStaysPaused)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    const std::vector<std::string> first = PlayRandomMoves(*game, 3, 5);
    game->SetSnapshot();
    PlayRandomMoves(*game, 3, 6);
    game->TogglePause();
    ASSERT_TRUE(game->IsPaused());
    game->BackToSnapshot();
    EXPECT_TRUE(game->IsPaused());
    EXPECT_EQ(game->Table(), first.back());
    // Three moves are in force again, so it is the pause alone that disables Undo; the same item
    // is enabled as soon as the pause ends.
    EXPECT_FALSE(ItemEnabled(2, "Undo"));
    game->TogglePause();
    EXPECT_FALSE(game->IsPaused());
    EXPECT_TRUE(ItemEnabled(2, "Undo"));
}

TEST_F(MoveRoundTrip, RestartDealsTheSameTableWithAnEmptyHistory)
{
    RulesGame* game = Start();
    ASSERT_NE(game, nullptr);
    const std::string dealt = game->Table();
    PlayRandomMoves(*game, 10, 21);
    gOptions.confirm = false;
    game->RestartGame();
    EXPECT_EQ(game->Table(), dealt);
    EXPECT_EQ(game->GetMoves()->GetCount(), 0u);
    EXPECT_TRUE(game->IsResumed());
}

} // namespace
