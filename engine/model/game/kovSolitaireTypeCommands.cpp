/*
 * Carries out the player's commands on a running game: leaving it for another deal, stepping
 * through its history, hints, pausing, toggles and a change of player. Commands that deal settle
 * the current game first, set the deal number and hand over to StartDeal. Undo, Redo and Hint keep
 * the move list and the table in step, then run the command state and win test. The paused flag,
 * the history cursor and the snapshot decide which commands UpdateCommandState enables, so it has
 * to run after any of them changes.
 */
#include "engine/model/game/kovSolitaireType.h"

#include <new>

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "library/clDataFile.h"
#include "library/clRandom.h"
#include "library/clString.h"
#include "table/kovAudio.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"
#include "table/kovTimer.h"

namespace {
constexpr const char* kProductName = "Larkspire";
constexpr const char* kResignQuestion = "Do you want to resign the current game?";
constexpr const char* kRestartQuestion = "Are you sure that you want to restart this game?";

// Re-entry guards of the commands that may be triggered again from inside their own work.
bool gInUndo = false;
bool gInRedo = false;
bool gInAutoMove = false;

// Sets the flag for the length of a scope and clears it on every way out, early returns and
// exceptions included. The caller must test the flag first: a nested guard would clear it too
// early. The flags are shared by all game objects.
class ReentryGuard {
public:
    explicit ReentryGuard(bool& flag) : flag(flag) { flag = true; }
    ~ReentryGuard() { flag = false; }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;

private:
    bool& flag;
};
} // namespace

// --- commands --------------------------------------------------------------------------------------

// Declined, the command changes nothing.
bool kovSolitaireType::MayResign()
{
    // The tests run from left to right, so the question appears only for a game in progress with
    // the prompt option on.
    return !IsInProgress() || !gOptions.prompt || GetApplicationPort().Ask(kResignQuestion);
}

bool kovSolitaireType::ConfirmResign()
{
    if (!MayResign())
        return false;
    // MayResign also gives true when no game is in progress, so this second test keeps an
    // untouched deal from being resigned.
    if (IsInProgress())
        Resign();
    return true;
}

void kovSolitaireType::NewGame()
{
    if (!ConfirmResign())
        return;
    gRandom.SetSeed(0);
    // The number drawn becomes the deal, and StartDeal seeds the generator again from it, so the
    // layout can be had again from the number alone.
    gOptions.SetDeal(gRandom.GetRandom(0, 0));
    StartDeal();
}

void kovSolitaireType::SelectGame()
{
    // The selector works on a local copy; the stored number changes only after both the selection
    // and the resign question are agreed to.
    int32_t deal = CurrentDeal();
    if (!GetApplicationPort().RunDealSelector(deal))
        return;
    if (!ConfirmResign())
        return;
    gOptions.SetDeal(deal);
    StartDeal();
}

void kovSolitaireType::NextGame()
{
    // In climb mode a level left unplayed is recorded as lost.
    if (gOptions.climbmode) {
        if (gOptions.prompt && !GetApplicationPort().Ask(kResignQuestion))
            return;
        Resign();
    } else if (!ConfirmResign()) {
        return;
    }
    const int32_t current = CurrentDeal();
    // The sum is made in 64 bits so that 2147483647 + 1 does not overflow. A negative number goes
    // on to 1.
    const int64_t next = current < 0 ? 1 : static_cast<int64_t>(current) + 1;
    // Leaving level 30 gives 31, which ends the climb. That number is stored, as Resume tests for
    // it too, and the history and clock are emptied before the game closes.
    if (gOptions.climbmode && next >= 31) {
        gOptions.deal = next;
        EmptyHistory();
        timer->tenths = 0;
        GetApplicationPort().CloseGame();
        return;
    }
    gOptions.SetDeal(next);
    StartDeal();
}

void kovSolitaireType::PreviousGame()
{
    if (!ConfirmResign())
        return;
    const int32_t current = CurrentDeal();
    // Numbers below 2 wrap round to 30, so 2 goes to 1 and 1 goes to 30. In climb mode StartDeal
    // replaces the result with the level from the climb record.
    gOptions.SetDeal(current < 2 ? 30 : current - 1);
    StartDeal();
}

void kovSolitaireType::RestartGame()
{
    if (gOptions.confirm && !GetApplicationPort().Ask(kRestartQuestion))
        return;
    DeleteAutosave();
    timer->Pause();
    // StartDeal zeroes the clock, so the time is taken beforehand. It is put back in climb mode
    // only: restarting a level there does not win back the time already spent.
    const int32_t kept = timer->tenths;
    StartDeal();
    // StartDeal clears this flag, so it is set afterwards. The restarted deal then counts as in
    // progress before its first move, and leaving it is a resignation.
    resumed = true;
    if (gOptions.climbmode)
        timer->tenths = kept;
}

void kovSolitaireType::DeleteAutosave()
{
    const std::string name = GetAutosaveName();
    const std::string folder = gOptions.PlayerFolder();
    if (clDataFile::Exists(name.c_str(), folder.c_str()))
        clDataFile::Delete(name.c_str(), folder.c_str());
}

void kovSolitaireType::Undo()
{
    if (gInUndo || moves == nullptr)
        return;
    ReentryGuard guard(gInUndo);
    // The list steps its cursor back and gives the move to reverse, or null when there is nothing
    // to undo; UndoMove then changes the table to match.
    kovMove* move = moves->Undo();
    if (move == nullptr)
        return;
    UndoMove(*move);
    gAudio.PlayUndo();
    RefreshStateAndWinTest();
    GetApplicationPort().UpdatePlayWindow();
}

void kovSolitaireType::Redo()
{
    if (gInRedo || moves == nullptr)
        return;
    ReentryGuard guard(gInRedo);
    kovMove* move = moves->Redo();
    if (move == nullptr)
        return;
    gAudio.PlayCard();
    // The move is already in the history, so it is applied without being added again.
    DoMove(*move, false);
    RefreshStateAndWinTest();
    GetApplicationPort().UpdatePlayWindow();
}

void kovSolitaireType::SetSnapshot()
{
    if (moves == nullptr)
        return;
    // If the allocation fails there is no snapshot and the return command stays disabled. A second
    // call overwrites the earlier snapshot, as one is kept at a time.
    if (snapshot == nullptr)
        snapshot = new (std::nothrow) kovMoveList();
    if (snapshot != nullptr)
        *snapshot = *moves;
    UpdateCommandState();
}

void kovSolitaireType::BackToSnapshot()
{
    if (snapshot == nullptr || moves == nullptr)
        return;
    *moves = *snapshot;
    // Replay rebuilds the table from the restored history. The pause is carried over it and the
    // cards are hidden again, so going back does not reveal a paused table. The snapshot itself is
    // kept and can be returned to again.
    const bool keptPaused = paused;
    Replay();
    paused = keptPaused;
    if (paused)
        HideCards();
    RefreshStateAndWinTest();
}

void kovSolitaireType::ShowHelp()
{
    if (gameInfo != nullptr)
        GetApplicationPort().ShowHelpAnchor(BaseName());
}

void kovSolitaireType::Hint()
{
    if (paused) {
        gAudio.PlayWarning();
        return;
    }
    // A finished table takes no hinted move (it would grow a history that nothing records):
    // the player hears and reads the same as when no move is left.
    kovMove move;
    if (gOptions.gameOver || !FindSuggestedMove(move)) {
        if (!gOptions.gameOver && PointAtStock())
            return;
        GetApplicationPort().SetInfoText(" no suggested moves available");
        gAudio.PlayError();
        return;
    }
    // A hint plays the suggested move. It is added to the history first, so Undo can take it back
    // like a move of the player's own.
    moves->Add(move);
    DoMove(move, false);
    GetApplicationPort().UpdatePlayWindow();
    gAudio.PlayCard();
    ShowScore();
    // Forced and automatic moves follow the hinted one, and the win test comes last so that it
    // sees the table they leave.
    DoForce();
    PlayAutomaticMoves();
    RefreshStateAndWinTest();
}

void kovSolitaireType::AutoMove()
{
    // The guard matters because the default AutoPlay calls this method again while the loop below
    // is running.
    if (gInAutoMove || paused)
        return;
    ReentryGuard guard(gInAutoMove);
    // One card to a foundation per automatic move: never more moves than cards.
    const int32_t limit = deck != nullptr ? deck->GetCount() + 1 : 0;
    for (int32_t n = 0; n < limit && AutoPlay(true); ++n) {}
    RefreshStateAndWinTest();
}

void kovSolitaireType::TogglePause()
{
    if (paused) {
        ShowCards();
        timer->Resume();
        GetApplicationPort().SetInfoText("");
    } else {
        timer->Pause();
        HideCards();
        GetApplicationPort().SetInfoText("Game PAUSED - Press <ESC> to resume.");
    }
    // The flag turns over before UpdateCommandState reads it. Updates and the win test wait for
    // the resumed state, so a win is not announced over hidden cards.
    paused = !paused;
    UpdateCommandState();
    if (!paused) {
        DoUpdate();
        if (IsGameWon())
            GameWon();
    }
}

bool kovSolitaireType::IsPaused() { return paused; }

void kovSolitaireType::ShowStatistics() { GetApplicationPort().ShowStatisticsDialog(Report()); }

void kovSolitaireType::ToggleFavorite()
{
    gOptions.favorite = !gOptions.favorite;
    GetApplicationPort().CheckFavorite(gOptions.favorite);
    SaveGameSettings();
}

void kovSolitaireType::ToggleGameSaving()
{
    gOptions.autosave = !gOptions.autosave;
    UpdateCommandState();
}

void kovSolitaireType::ToggleAutoPlay()
{
    gOptions.autoplay = !gOptions.autoplay;
    // Switching the option on plays the waiting moves at once, or none while paused. The command
    // state is refreshed afterwards in either case, so the check mark follows the option.
    if (gOptions.autoplay)
        AutoMove();
    UpdateCommandState();
}

void kovSolitaireType::ChangePlayer(const char* name)
{
    if (name == nullptr)
        return;
    // Written already when the application asked first (or the player chose to go on without
    // it); the incoming player's game is saved at its own close.
    if (!autosaveDoneForClose && (gOptions.autosave || gOptions.climbmode))
        WriteGameFile(GetAutosaveName().c_str());
    // The flag covered the outgoing player's game only; left set, it would stop the incoming
    // player's game from being autosaved at its close.
    autosaveDoneForClose = false;
    // Everything of the outgoing player is saved before the name changes. After that the new
    // player's options are loaded before the game settings, and the background is redrawn from the
    // result.
    SaveGameSettings();
    gOptions.SavePlayer();
    gOptions.SetPlayerName(name);
    gOptions.LoadPlayer();
    LoadGameSettings();
    gDisplay.SelectBack(static_cast<uint32_t>(gOptions.cardback));
    gDisplay.DrawBackground();
    gDisplay.Reload();
    if (graphics != nullptr)
        graphics->ShowBackground();
    GetApplicationPort().UpdatePlayWindow();
    statistics->Open(BaseName(), GameName(), 1);
    // The outgoing player's game is saved above; none of it may be resigned, resumed or
    // recorded under the incoming player.
    EmptyHistory();
    ReleaseSnapshot();
    resumed = false;
    // With the history empty and resumed false, the NewGame this may reach finds no game in
    // progress and asks nothing.
    ResumeOrDeal();
}

void kovSolitaireType::Refresh()
{
    UpdateCommandState();
    gDisplay.FitWindow();
    if (IsGameWon())
        GameWon();
}

void kovSolitaireType::UpdateTitle()
{
    char title[128];
    clString::Format(title, sizeof(title),
                     gOptions.climbmode ? "%s: %s [%s] - Climb Mode" : "%s: %s [%s]", kProductName,
                     GameName(), gOptions.player);
    GetApplicationPort().SetPlayTitle(title);
    char number[32];
    clString::Format(number, sizeof(number), "Game #%d", CurrentDeal());
    GetApplicationPort().SetGameNumberText(number);
}

void kovSolitaireType::UpdateCommandState()
{
    if (moves == nullptr)
        return;
    kovCommandState state;
    state.favorite = gOptions.favorite;
    // The cursor counts the moves now on the table. With 5 moves and the cursor at 3 both commands
    // are enabled; at 0 only Redo is, at 5 only Undo.
    state.undo = moves->GetCursor() > 0 && !paused;
    state.redo = moves->GetCursor() < moves->GetCount() && !paused;
    state.backToSnapshot = snapshot != nullptr;
    state.hint = !paused;
    state.autoMove = CanAutoMove() && !paused;
    state.paused = paused;
    state.autoPlayEnabled = SupportsAutoPlay();
    state.autoPlayChecked = state.autoPlayEnabled && gOptions.autoplay;
    // Climb mode saves whatever the option says, so its item is shown checked and cannot be
    // changed.
    state.gameSavingChecked = gOptions.climbmode || gOptions.autosave;
    state.gameSavingEnabled = !gOptions.climbmode;
    state.newAndSelect = !gOptions.climbmode;
    GetApplicationPort().ShowCommandState(state);
    ShowScore();
}
