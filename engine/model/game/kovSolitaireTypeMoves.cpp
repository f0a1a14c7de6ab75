/*
 * Carries out moves on the table, writes them into the history and closes a game as won or lost.
 * PlayMove and ExecuteMove change the table and then hand the move to RecordMove, which stores it
 * before forced and automatic moves follow and the win test runs. Replay builds the table again
 * from the deal number and the history up to its cursor. The shared switch is gOptions.gameOver:
 * once it is set, RecordMove and ExecuteMergedMove stop short of the history, and GameWon and
 * GameLost return without a second result.
 */
#include "engine/model/game/kovSolitaireType.h"

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovOverride.h"
#include "library/clRandom.h"
#include "platform/RunLoop.h"
#include "table/kovAnimation.h"
#include "table/kovAudio.h"
#include "table/kovGraphics.h"
#include "table/kovTimer.h"

// --- move execution and the end of a game --------------------------------------------------------

void kovSolitaireType::PlayMove(kovMove* move, bool shuffleSound)
{
    if (move == nullptr)
        return;
    if (shuffleSound)
        gAudio.PlayShuffle();
    else
        gAudio.PlayCard();
    ApplyMove(*move);
    RecordMove(*move);
}

void kovSolitaireType::ExecuteMove(kovMove* move, bool flag)
{
    if (move == nullptr)
        return;
    DoMove(*move, flag);
    if (flag)
        gAudio.PlayShuffle();
    else
        gAudio.PlayCard();
    RecordMove(*move);
}

void kovSolitaireType::RecordMove(kovMove& move)
{
    if (gOptions.gameOver)
        return;
    ShowScore();
    if (moves == nullptr)
        return;
    // The move enters the history before DoForce and PlayAutomaticMoves run, so whatever they add
    // stands after it, in the order a replay must repeat.
    moves->Add(move);
    DoForce();
    PlayAutomaticMoves();
    RefreshStateAndWinTest();
}

void kovSolitaireType::ExecuteMergedMove(kovMove* move, bool withAutoPlay)
{
    if (move == nullptr)
        return;
    DoMove(*move, withAutoPlay);
    gAudio.PlayCard();
    if (gOptions.gameOver)
        return;
    ShowScore();
    // AddToLast is used here where RecordMove uses Add, and neither DoForce nor the win test
    // follows.
    if (moves != nullptr)
        moves->AddToLast(*move);
    if (withAutoPlay)
        PlayAutomaticMoves();
    UpdateCommandState();
}

void kovSolitaireType::ExecuteAutoPlayMove(kovMove* move)
{
    if (move == nullptr)
        return;
    gAudio.PlayMove();
    DoMove(*move, false);
    GetApplicationPort().UpdatePlayWindow();
    ShowScore();
    if (moves != nullptr)
        moves->Add(*move);
    // Automatic play is not started again from here; when RecordMove began it, the win test runs
    // once, after the last automatic move.
    DoForce();
}

void kovSolitaireType::Replay()
{
    if (graphics != nullptr)
        graphics->SuspendAnimation();
    paused = false;
    gRandom.SetSeed(CurrentDeal());
    Shuffle();
    DealLayout();
    DoUpdate();
    if (moves != nullptr) {
        // A move that no longer applies ends the replay there: the table then matches the
        // moves in force, and the rest stays undone rather than silently skipped.
        const uint32_t n = moves->GetCursor();
        moves->SetCursor(0);
        while (moves->GetCursor() < n) {
            kovMove* next = moves->Redo();
            if (next == nullptr)
                break;
            if (!ApplyMove(*next)) {
                // Redo has already stepped the cursor past the failed move, so it is stepped back.
                // If the third of five moves fails, the cursor goes from 3 to 2 and two moves stay
                // in force.
                moves->Undo();
                break;
            }
        }
    }
    if (IsGameWon())
        GameWon();
    ShowScore();
    if (graphics != nullptr)
        graphics->ResumeAnimation();
    DoUpdate();
}

void kovSolitaireType::LiftCards(kovGroup* group)
{
    if (group == nullptr || graphics == nullptr)
        return;
    graphics->HidePile(group);
    if (gOptions.animation)
        graphics->BeginDrag(group);
}

void kovSolitaireType::DropCards(kovGroup* group)
{
    if (group == nullptr || graphics == nullptr)
        return;
    if (gOptions.animation)
        graphics->AnimateGroup(group, 10, 8);
    graphics->DrawPile(group);
}

void kovSolitaireType::GameWon()
{
    // A finished table records nothing more: without this guard a won table left open after the
    // victory dialog (closed without a next step) would record a second win on the next refresh.
    if (gOptions.gameOver)
        return;
    timer->Pause();
    const int32_t deal = CurrentDeal();
    const int32_t score = GetScore();
    const int32_t tenths = timer->tenths;
    if (tenths < 1)
        return;
    kovResult result;
    result.SetWon(deal, score, tenths);
    statistics->AppendResult(BaseName(), result);

    kovAnimation::SpeedUp();
    platform::RunLoop::SpinWhile([] { return kovAnimation::IsAnimating(); }, 3.0);
    gAudio.PlayVictory();

    EmptyHistory();
    resumed = false;
    ReleaseSnapshot();
    DeleteAutosave();
    gOptions.gameOver = true;

    const kovOverride<bool> noPrompt(gOptions.prompt, false);
    if (GetApplicationPort().RunVictoryDialog(Report())) {
        const int32_t current = CurrentDeal();
        // The sum is made in 64 bits, so the highest 32-bit deal does not overflow. Deal 41 leads
        // to 42, and a negative one to 1.
        gOptions.deal = current < 0 ? 1 : static_cast<int64_t>(current) + 1;
        if (timer != nullptr)
            timer->tenths = 0;
        GetApplicationPort().CloseGame();
    }
}

void kovSolitaireType::GameLost()
{
    if (gOptions.gameOver)
        return;
    if (timer != nullptr)
        timer->Pause();
    Resign();
    UpdateCommandState();
}

bool kovSolitaireType::ResultDue() const
{
    // In climb mode a deal can count with no move made: with climb.played at 4 and deal 5 a result
    // is due, with both at 5 only a move makes it so. Resign must ask before EmptyHistory, since
    // the answer rests on the move count.
    return (moves != nullptr && moves->GetCount() > 0) ||
           (gOptions.climbmode && static_cast<int64_t>(statistics->climb.played) != gOptions.deal);
}

void kovSolitaireType::Resign()
{
    if (ResultDue()) {
        timer->Pause();
        kovResult result;
        result.SetLost(CurrentDeal(), GetScore(), timer->tenths);
        statistics->AppendResult(BaseName(), result);
        gAudio.PlayLoss();
    }
    EmptyHistory();
    resumed = false;
    DeleteAutosave();
    gOptions.gameOver = true;
}
