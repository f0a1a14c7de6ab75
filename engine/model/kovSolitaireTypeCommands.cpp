/*
 * Carries out the player's commands on the current game: dealing, undo and redo, snapshots, hints,
 * pausing, settings and the change of player. Commands that leave a game settle its resignation
 * first, then store the new deal number in gOptions and call StartDeal, which takes no argument.
 * Commands that change the table work through the shared move history, bring the table in line
 * with it and finish with RefreshStateAndWinTest. The paused flag, the history cursor and climb
 * mode together decide which commands UpdateCommandState leaves enabled, so it has to run after a
 * change to any of them.
 */
#include "engine/model/kovSolitaireType.h"

#include <new>

#include "app/kovSelectDialog.h"
#include "app/kovStatisticsDialog.h"
#include "app/kovInterface.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "library/clDataFile.h"
#include "library/clRandom.h"
#include "library/clString.h"
#include "library/ui/clWindow.h"
#include "table/kovAudio.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"
#include "table/kovTimer.h"

namespace {
constexpr const char* kProductName = "Larkspire";
constexpr const char* kResignQuestion = "Do you want to resign the current game?";
constexpr const char* kRestartQuestion = "Are you sure that you want to restart this game?";

// Menu positions of the play window's main menu (0 is the application menu).
constexpr int kGameMenu = 1;
constexpr int kEditMenu = 2;
constexpr int kOptionsMenu = 3;

// Re-entry guards of the commands that may be triggered again from inside their own work.
bool gInUndo = false;
bool gInRedo = false;
bool gInAutoMove = false;

// Holds a flag true for the lifetime of a scope. The destructor clears it on every way out, early
// returns included, so a command cannot stay locked. Callers must test the flag before building
// the guard, as the constructor sets it unconditionally.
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

namespace {
// The resign step of the commands that leave a game in progress: false when the player
// declined, so that the command changes nothing.
bool ConfirmResign(kovSolitaireType& game)
{
    if (!game.IsInProgress())
        return true;
    // With prompt switched off the question is skipped and the game is resigned straight away.
    if (gOptions.prompt && !gInterface.Ask(kResignQuestion, &gScreenWindow))
        return false;
    game.Resign();
    return true;
}
} // namespace

void kovSolitaireType::NewGame()
{
    if (!ConfirmResign(*this))
        return;
    gRandom.SetSeed(0);
    gOptions.SetDeal(gRandom.GetRandom(0, 0));
    StartDeal();
}

void kovSolitaireType::SelectGame()
{
    kovSelectDialog dialog;
    // The dialog starts from the current deal and runs before the resign question, so cancelling
    // it costs the player nothing.
    dialog.deal = CurrentDeal();
    if (!dialog.Run(&gScreenWindow))
        return;
    if (!ConfirmResign(*this))
        return;
    gOptions.SetDeal(dialog.deal);
    StartDeal();
}

void kovSolitaireType::NextGame()
{
    // In climb mode a level left unplayed is recorded as lost.
    if (gOptions.climbmode) {
        // Unlike ConfirmResign, this path does not test IsInProgress, so a level without a game in
        // progress is resigned as well.
        if (gOptions.prompt && !gInterface.Ask(kResignQuestion, &gScreenWindow))
            return;
        Resign();
    } else if (!ConfirmResign(*this)) {
        return;
    }
    const int32_t current = CurrentDeal();
    // A negative deal is followed by 1. The sum is made in 64 bits because adding 1 to the largest
    // int32_t would overflow.
    const int64_t next = current < 0 ? 1 : static_cast<int64_t>(current) + 1;
    // Climb mode ends after deal 30: next is then 31, which is stored as the deal while the
    // history and the clock are cleared and the game closes without dealing. Outside climb mode
    // the same 31 is simply dealt.
    if (gOptions.climbmode && next >= 31) {
        gOptions.deal = next;
        EmptyHistory();
        timer->tenths = 0;
        gInterface.CloseGame();
        return;
    }
    gOptions.SetDeal(next);
    StartDeal();
}

void kovSolitaireType::PreviousGame()
{
    if (!ConfirmResign(*this))
        return;
    const int32_t current = CurrentDeal();
    // Going back wraps around: from deal 2 to 1, but from 1 or anything lower to 30.
    gOptions.SetDeal(current < 2 ? 30 : current - 1);
    StartDeal();
}

void kovSolitaireType::RestartGame()
{
    if (gOptions.confirm && !gInterface.Ask(kRestartQuestion, &gScreenWindow))
        return;
    DeleteAutosave();
    // The clock is stopped before it is read, and the value is held across StartDeal so that in
    // climb mode a restart does not win back the time already spent.
    timer->Pause();
    const int32_t kept = timer->tenths;
    StartDeal();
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
    // The history steps its cursor back and hands over the move to reverse; null means there is
    // nothing to undo, and the table stays untouched.
    kovMove* move = moves->Undo();
    if (move == nullptr)
        return;
    UndoMove(*move);
    gAudio.PlayUndo();
    RefreshStateAndWinTest();
    gScreenWindow.Update();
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
    // The move comes from the history itself, so it is only carried out here and not added again,
    // in contrast to Hint.
    DoMove(*move, false);
    RefreshStateAndWinTest();
    gScreenWindow.Update();
}

void kovSolitaireType::SetSnapshot()
{
    if (moves == nullptr)
        return;
    if (snapshot == nullptr)
        snapshot = new (std::nothrow) kovMoveList();
    // An existing snapshot list is reused and overwritten, so there is one snapshot at most. If
    // the allocation failed, the pointer stays null and the command to go back stays disabled.
    if (snapshot != nullptr)
        *snapshot = *moves;
    UpdateCommandState();
}

void kovSolitaireType::BackToSnapshot()
{
    if (snapshot == nullptr || moves == nullptr)
        return;
    *moves = *snapshot;
    // The pause state is kept across Replay and put back afterwards, and the cards are hidden
    // again, so going back to a snapshot cannot be used to look at the table during a pause.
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
        gInterface.ShowHelpAnchor(BaseName());
}

void kovSolitaireType::Hint()
{
    if (paused) {
        gAudio.PlayWarning();
        return;
    }
    // A finished table takes no hinted move: it would grow a history that nothing records.
    if (gOptions.gameOver)
        return;
    kovMove move;
    if (!FindSuggestedMove(move)) {
        gInterface.SetInfoText(" no suggested moves available");
        gAudio.PlayError();
        return;
    }
    // A hint really plays the suggested move: it enters the history before it is carried out, so
    // Undo can take it back. Forced and automatic moves then follow as after a move of the player.
    moves->Add(move);
    DoMove(move, false);
    gScreenWindow.Update();
    gAudio.PlayCard();
    ShowScore();
    DoForce();
    PlayAutomaticMoves();
    RefreshStateAndWinTest();
}

void kovSolitaireType::AutoMove()
{
    if (gInAutoMove || paused)
        return;
    ReentryGuard guard(gInAutoMove);
    // AutoPlay does the work in its call and returns false once it has nothing more to play, which
    // ends the loop.
    while (AutoPlay(true)) {}
    RefreshStateAndWinTest();
}

void kovSolitaireType::TogglePause()
{
    if (paused) {
        ShowCards();
        timer->Resume();
        gInterface.SetInfoText("");
    } else {
        timer->Pause();
        HideCards();
        gInterface.SetInfoText("Game PAUSED - Press <ESC> to resume.");
    }
    // The flag flips before UpdateCommandState, which reads it to enable or disable Undo, Redo,
    // Hint and AutoMove. After resuming, the table is updated and tested for a win.
    paused = !paused;
    UpdateCommandState();
    if (!paused) {
        DoUpdate();
        if (IsGameWon())
            GameWon();
    }
}

bool kovSolitaireType::IsPaused() { return paused; }

void kovSolitaireType::ShowStatistics()
{
    kovStatisticsDialog dialog;
    dialog.SetGame(GameName(), BaseName());
    dialog.SetMode(static_cast<int32_t>(gameInfo->code));
    dialog.SetStatistics(statistics);
    dialog.SetMoves(moves);
    dialog.Show();
}

void kovSolitaireType::ToggleFavorite()
{
    gOptions.favorite = !gOptions.favorite;
    clMenu menu;
    if (menu.Initialize(kGameMenu))
        menu.CheckItem("Include in Favorites", gOptions.favorite);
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
    // Switching the option on plays the available moves at once instead of waiting for the next
    // move.
    if (gOptions.autoplay)
        AutoMove();
    UpdateCommandState();
}

void kovSolitaireType::ChangePlayer(const char* name)
{
    if (name == nullptr)
        return;
    // Everything of the outgoing player must be written before SetPlayerName, since the file names
    // and settings that follow belong to the new name. Climb mode saves the game even with
    // autosave off.
    if (gOptions.autosave || gOptions.climbmode)
        WriteGameFile(GetAutosaveName().c_str());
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
    gScreenWindow.Update();
    statistics->Open(BaseName(), GameName(), 1);
    // The outgoing player's game is saved above; none of it may be resigned, resumed or
    // recorded under the incoming player.
    EmptyHistory();
    ReleaseSnapshot();
    resumed = false;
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
    gScreenWindow.SetTitle(title);
    char number[32];
    clString::Format(number, sizeof(number), "Game #%d", CurrentDeal());
    gInterface.SetGameNumberText(number);
}

void kovSolitaireType::UpdateCommandState()
{
    if (moves == nullptr)
        return;
    // The cursor counts the moves now on the table. With 5 moves in the history and the cursor at
    // 3, both Undo and Redo are enabled; at 5 only Undo is, at 0 only Redo. A pause disables both.
    const bool canUndo = moves->GetCursor() > 0 && !paused;
    const bool canRedo = moves->GetCursor() < moves->GetCount() && !paused;
    const bool canUndoSnap = snapshot != nullptr;
    const bool canAutoMove = CanAutoMove() && !paused;
    const bool autoPlayable = SupportsAutoPlay();
    const bool climb = gOptions.climbmode;

    clMenu game;
    if (game.Initialize(kGameMenu))
        game.CheckItem("Include in Favorites", gOptions.favorite);
    clMenu edit;
    if (edit.Initialize(kEditMenu)) {
        edit.EnableItem("Undo", canUndo);
        edit.EnableItem("Redo", canRedo);
        edit.EnableItem("Back to Snapshot", canUndoSnap);
        edit.EnableItem("Hint", !paused);
        edit.EnableItem("AutoMove", canAutoMove);
        edit.CheckItem("Pause", paused);
    }
    clMenu options;
    if (options.Initialize(kOptionsMenu)) {
        options.EnableItem("AutoPlay", autoPlayable);
        options.CheckItem("AutoPlay", autoPlayable && gOptions.autoplay);
        // Climb mode always saves, so the item is shown checked and locked whatever the autosave
        // option says.
        options.CheckItem("Game Saving", climb || gOptions.autosave);
        options.EnableItem("Game Saving", !climb);
    }
    kovGameToolBar& toolBar = gInterface.GetGameToolBar();
    kovGameTouchBar& touchBar = gInterface.GetGameTouchBar();
    toolBar.EnableUndo(canUndo);
    touchBar.EnableUndo(canUndo);
    toolBar.EnableRedo(canRedo);
    touchBar.EnableRedo(canRedo);
    toolBar.EnableUndoSnap(canUndoSnap);
    touchBar.EnableUndoSnap(canUndoSnap);
    toolBar.EnableAutoMove(canAutoMove);
    touchBar.EnableAutoMove(canAutoMove);
    // In climb mode the player may not pick a deal freely, so New and Select are disabled on both
    // bars.
    toolBar.EnableNew(!climb);
    touchBar.EnableNew(!climb);
    toolBar.EnableSelect(!climb);
    touchBar.EnableSelect(!climb);
    ShowScore();
}
