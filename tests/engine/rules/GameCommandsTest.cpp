// Commands of a running game that act through the rules: automatic play after a move and its
// toggle, AutoMove, pause, and the end of a game that records nothing more.
#include <gtest/gtest.h>

#include "catalogue/kovOptions.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovPile.h"
#include "support/RulesHarness.h"

using testsupport::RulesGame;

namespace {

constexpr uint32_t kTableau = RulesGame::kTableau;
constexpr uint32_t kReserve = RulesGame::kReserve;
constexpr uint32_t kFoundation = RulesGame::kFoundation;

class GameCommands : public testsupport::RulesTable {
protected:
    void SetUp() override
    {
        RulesTable::SetUp();
        game->autoPlaySupported = true;
    }

    uint32_t OnFoundations()
    {
        uint32_t n = 0;
        for (uint32_t i = 0; i < 4; ++i)
            n += Count(kFoundation, i);
        return n;
    }

    // Two Aces under the top card of a reserve: free once that card moves.
    void BuryAces() { game->Arrange(kReserve, 0, "AC AD 6C"); }
};

TEST_F(GameCommands, PlayerMoveIsFollowedByOneEntryPerAutomaticMove)
{
    gOptions.autoplay = true;
    BuryAces();
    // The six of clubs on reserve 0 goes to a tableau pile: the Ace of diamonds is freed, goes
    // up, and then the Ace of clubs under it.
    kovMove move = game->MakeMove(kReserve, 0, kTableau, 0);
    game->PlayMove(&move, false);
    EXPECT_GE(OnFoundations(), 2u);
    EXPECT_EQ(game->GetMoves()->GetCount(), 1u + OnFoundations());
}

TEST_F(GameCommands, AutoPlayToggleMovesOnlyWhenSwitchedOn)
{
    gOptions.autoplay = true;
    game->ToggleAutoPlay(); // off
    EXPECT_FALSE(gOptions.autoplay);
    BuryAces();
    kovMove move = game->MakeMove(kReserve, 0, kTableau, 0);
    game->PlayMove(&move, false);
    EXPECT_EQ(OnFoundations(), 0u);
    EXPECT_FALSE(ItemChecked(3, "AutoPlay"));

    game->ToggleAutoPlay(); // on: every card that can go up goes
    EXPECT_TRUE(gOptions.autoplay);
    EXPECT_GE(OnFoundations(), 2u);
    EXPECT_TRUE(ItemChecked(3, "AutoPlay"));
}

TEST_F(GameCommands, PauseHidesTheTableAndStopsMovesAndUndo)
{
    gOptions.autoplay = false;
    game->Play(kTableau, 0, kTableau, 1);
    ASSERT_TRUE(ItemEnabled(2, "Undo"));
    game->TogglePause();
    EXPECT_TRUE(game->IsPaused());
    EXPECT_EQ(InfoText(), "Game PAUSED - Press <ESC> to resume.");
    EXPECT_FALSE(ItemEnabled(2, "Undo"));
    EXPECT_FALSE(ItemEnabled(2, "Hint"));
    EXPECT_TRUE(ItemChecked(2, "Pause"));
    game->AutoMove();
    EXPECT_EQ(game->GetMoves()->GetCount(), 1u);

    game->TogglePause();
    EXPECT_FALSE(game->IsPaused());
    EXPECT_TRUE(ItemEnabled(2, "Undo"));
    EXPECT_FALSE(ItemChecked(2, "Pause"));
}

TEST_F(GameCommands, GameSavingToggleFollowsTheOption)
{
    gOptions.autosave = false;
    game->ToggleGameSaving();
    EXPECT_TRUE(gOptions.autosave);
    EXPECT_TRUE(ItemChecked(3, "Game Saving"));
    game->ToggleGameSaving();
    EXPECT_FALSE(ItemChecked(3, "Game Saving"));
}

TEST_F(GameCommands, MovesAfterTheEndOfAGameChangeTheTableButRecordNothing)
{
    gOptions.autoplay = false;
    game->Play(kTableau, 0, kTableau, 1);
    gOptions.gameOver = true;
    kovMove move = game->MakeMove(kTableau, 2, kTableau, 3);
    game->ExecuteMove(&move, false);
    EXPECT_EQ(game->PileAt(kTableau, 3)->GetCount(), 5u);
    EXPECT_EQ(game->GetMoves()->GetCount(), 1u);
}

} // namespace
