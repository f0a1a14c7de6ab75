// A snapshot taken after undoing keeps its own cursor: through a save and a load, back to the
// snapshot lands where the player marked it, with the moves undone then still to redo. And a
// card set of the largest size a move record holds.
#include <string>

#include <gtest/gtest.h>

#include "catalogue/kovOptions.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "support/RulesHarness.h"

using testsupport::RulesGame;

namespace {

using SnapshotCursor = testsupport::RulesTable;

TEST_F(SnapshotCursor, BackToASnapshotTakenAfterUndoingLandsOnItsCursorAfterALoad)
{
    PlayRandomMoves(*game, 6, 21);
    game->Undo();
    game->Undo();
    ASSERT_EQ(game->GetMoves()->GetCursor(), 4u);
    const std::string marked = game->Table();
    game->Redo();
    const std::string markedRedone = game->Table();
    game->Undo();
    game->SetSnapshot();

    // Play on from the mark: the history's own tail replaces the undone moves.
    PlayRandomMoves(*game, 3, 22);
    game->Undo();
    const uint32_t count = game->GetMoves()->GetCount();
    const uint32_t cursor = game->GetMoves()->GetCursor();
    const std::string table = game->Table();
    game->WriteGameFile("marked.quorvel");
    CloseCurrent();

    RulesGame* loaded = Start();
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->LoadGame("marked.quorvel"));
    loaded->Resume();
    EXPECT_EQ(loaded->Table(), table);
    EXPECT_EQ(loaded->GetMoves()->GetCount(), count);
    EXPECT_EQ(loaded->GetMoves()->GetCursor(), cursor);
    ASSERT_NE(loaded->GetSnapshot(), nullptr);
    EXPECT_EQ(loaded->GetSnapshot()->GetCount(), 6u);
    EXPECT_EQ(loaded->GetSnapshot()->GetCursor(), 4u);

    loaded->BackToSnapshot();
    EXPECT_EQ(loaded->GetMoves()->GetCursor(), 4u);
    EXPECT_EQ(loaded->GetMoves()->GetCount(), 6u);
    EXPECT_EQ(loaded->Table(), marked);
    // The moves undone before the mark can still be redone.
    loaded->Redo();
    EXPECT_EQ(loaded->Table(), markedRedone);
}

using CardSetSize = testsupport::RulesTable;

TEST_F(CardSetSize, SixteenCardsAreASetAndSeventeenAreNot)
{
    uint32_t serials[kovMove::kMaxCardSet + 1];
    for (uint32_t i = 0; i <= kovMove::kMaxCardSet; ++i)
        serials[i] = i;
    kovMove largest;
    largest.MakeCardSet(kovMove::kMaxCardSet, serials);
    ASSERT_EQ(largest.kind, kovMove::kCardSet);
    ASSERT_EQ(largest.count, kovMove::kMaxCardSet);
    EXPECT_TRUE(game->IsMoveLegal(largest));

    // Every card of the set is looked up, the last one too.
    kovMove lastMissing = largest;
    lastMissing.cards[kovMove::kMaxCardSet - 1] = 52;
    EXPECT_FALSE(game->IsMoveLegal(lastMissing));

    // A record that claims one card more than a set holds is not a move.
    kovMove tooMany = largest;
    tooMany.count = kovMove::kMaxCardSet + 1;
    EXPECT_FALSE(game->IsMoveLegal(tooMany));
    kovMove none = largest;
    none.count = 0;
    EXPECT_FALSE(game->IsMoveLegal(none));
}

} // namespace
