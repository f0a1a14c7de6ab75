/*
 * Runs one solitaire table from setup to close: it deals a numbered game, keeps the moves in a
 * history that can be undone, redone and saved, and books wins and losses. Positions are not
 * stored; a table is rebuilt by seeding the generator with the deal number, shuffling, dealing and
 * carrying out the history. The rules come from overrides of the hooks whose defaults here do
 * nothing or answer no. Initialize must succeed before the commands are used, since it makes the
 * history, clock, statistics and table view they work on. The deal number and the player's choices
 * live in the global options.
 */
#include "engine/model/kovSolitaireType.h"

#include <strings.h>

#include <climits>
#include <new>
#include <utility>

#include "app/kovSelectDialog.h"
#include "app/kovStatisticsDialog.h"
#include "app/kovVictoryDialog.h"
#include "app/kovInterface.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovMove.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovSaveGame.h"
#include "library/clDataFile.h"
#include "library/clPreferences.h"
#include "library/clRandom.h"
#include "library/clString.h"
#include "library/ui/clWindow.h"
#include "platform/RunLoop.h"
#include "table/kovAnimation.h"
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

// Raises a flag for the length of a scope and lowers it on every way out, early returns included.
// It does not test the flag: the caller does that first, because a nested guard would lower the
// flag while the outer work is still going on.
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

// Null is accepted: Initialize then returns false and the names come out empty. The info is not
// released with the game objects.
kovSolitaireType::kovSolitaireType(kovGameInfo* info) : gameInfo(info) {}

kovSolitaireType::~kovSolitaireType()
{
    // Nothing is saved on this path; Close writes the autosave and the settings and has to run
    // before it.
    ReleaseSnapshot();
    ReleaseGameObjects();
}

// Releases what Initialize made, in the order history, statistics, clock, table view, pack.
void kovSolitaireType::ReleaseGameObjects()
{
    // Each pointer is cleared after its delete, so a second call does no harm, as when the
    // destructor follows a failed Initialize.
    delete moves;
    moves = nullptr;
    delete statistics;
    statistics = nullptr;
    if (timer != nullptr) {
        timer->Stop();
        delete timer;
        timer = nullptr;
    }
    delete graphics;
    graphics = nullptr;
    delete deck;
    deck = nullptr;
}

// The options hold the deal in 64 bits; seeding, titles and results take this 32-bit value.
int32_t kovSolitaireType::CurrentDeal() { return static_cast<int32_t>(gOptions.deal); }

const char* kovSolitaireType::GameName() const
{
    // A missing info or name gives an empty string, so callers can format and compare the result
    // without a null test.
    const char* name = gameInfo != nullptr ? gameInfo->name.GetString() : nullptr;
    return name != nullptr ? name : "";
}

const char* kovSolitaireType::BaseName() const
{
    const char* base = gameInfo != nullptr ? gameInfo->base.GetString() : nullptr;
    return base != nullptr ? base : "";
}

std::string kovSolitaireType::GetAutosaveName() const
{
    const char* base = BaseName();
    char name[1024];
    // The extension keeps a climb game and an ordinary game of the same solitaire apart: base
    // "abc" gives "abc.quorvelc" in climb mode and "abc.quorvel" otherwise.
    clString::Format(name, sizeof(name), gOptions.climbmode ? "%s.quorvelc" : "%s.quorvel", base);
    return name;
}

// --- lifecycle ---------------------------------------------------------------------------------

bool kovSolitaireType::Initialize()
{
    if (gameInfo == nullptr)
        return false;
    // A hook that answers false is turned into a throw, so that every failure, allocation
    // included, ends in the one handler that releases what was made so far.
    try {
        ReadTemplate();
        deck = new kovDeck();
        if (!CreateDeck())
            throw "kovSolitaireType::CreateDeck";
        graphics = new kovGraphics();
        timer = new kovTimer();
        if (!timer->Initialize())
            throw "kovTimer::Initialize";
        statistics = new kovStatistics();
        statistics->Open(BaseName(), GameName(), 1);
        moves = new kovMoveList();
    } catch (...) {
        ReleaseGameObjects();
        return false;
    }

    // The main window is closed only after the steps that can fail, so a refused game leaves it as
    // it was.
    gMainWindow.Close();
    gOptions.SetGameName(GameName());
    graphics->deck = deck;
    gDisplay.SetLayoutSize(static_cast<uint32_t>(gameInfo->width),
                           static_cast<uint32_t>(gameInfo->height));
    gDisplay.SelectBack(static_cast<uint32_t>(gOptions.cardback));
    // Comes before the background is drawn and before ResumeOrDeal, since it sets both the
    // background and the stored deal they work from.
    LoadGameSettings();
    gDisplay.DrawBackground();
    gDisplay.Reload();
    graphics->ShowBackground();
    SetupStatusBar();

    // The first deal is made before the play window is activated, so its animation is switched off
    // and the player's choice put back afterwards.
    const bool dealAnimation = gOptions.dealanimation;
    gOptions.dealanimation = false;
    ResumeOrDeal();
    gScreenWindow.Activate();
    gDisplay.SetupContentLayer();
    gOptions.dealanimation = dealAnimation;
    return true;
}

void kovSolitaireType::ResumeOrDeal()
{
    // Climb mode tries its file even when game saving is off, because Close writes one there in
    // any case.
    if ((gOptions.autosave || gOptions.climbmode) && LoadGame(GetAutosaveName().c_str())) {
        Resume();
        return;
    }
    if (gOptions.deal <= 0 && !gOptions.climbmode) {
        NewGame();
        return;
    }
    // A climb without a stored deal begins afresh. The old climb record must go first, as
    // StartDeal takes the level from its count of played levels and not from the deal set here.
    if (gOptions.deal <= 0) {
        statistics->DeleteClimb();
        gOptions.SetDeal(1);
    }
    StartDeal();
}

void kovSolitaireType::LoadGameSettings()
{
    // These values stand when the game has no settings key to open: no deal yet, not a favorite,
    // automatic play on.
    int64_t deal = 0;
    bool favorite = false;
    bool autoplay = true;
    clPreferences key;
    if (gameInfo != nullptr && gOptions.OpenGameKey(key, GameName())) {
        key.GetInt("Deal", &deal);
        key.GetBool("Favorite", &favorite);
        if (SupportsAutoPlay())
            key.GetBool("AutoPlay", &autoplay);
        const int64_t kind = gameInfo->backgroundKind;
        // Kind 0 leaves the background to the stored settings; 1 and 2 use the game's colour, and
        // any other kind uses its image. The option number is not the kind: kind 3 stores 4, and
        // the remaining image kinds store 3.
        if (kind == 0) {
            gOptions.LoadBackground(key, true);
        } else {
            if (kind == 1) {
                gOptions.SetSolidBackground(gameInfo->backgroundColor);
            } else if (kind == 2) {
                gOptions.SetFadeBackground(gameInfo->backgroundColor);
            } else {
                gOptions.SetBackgroundImage(gameInfo->backgroundImage.GetString());
                gOptions.background = kind == 3 ? 4 : 3;
            }
            gOptions.LoadBackground(key, false);
        }
        key.Close();
    }
    // A damaged preference may hold a negative deal: that means "no deal yet", never a seed.
    gOptions.SetDeal(deal > 0 ? deal : 0);
    gOptions.favorite = favorite;
    gOptions.autoplay = autoplay;
}

void kovSolitaireType::SaveGameSettings()
{
    clPreferences key;
    if (gameInfo == nullptr || !gOptions.CreateGameKey(key, GameName()))
        return;
    // ResumeOrDeal deals this number again at the next start when there is no autosave to take up.
    key.SetInt("Deal", gOptions.deal);
    key.SetBool("Favorite", gOptions.favorite);
    // Left out for games without automatic play, just as LoadGameSettings does not read it for
    // them.
    if (SupportsAutoPlay())
        key.SetBool("AutoPlay", gOptions.autoplay);
    gOptions.SaveBackground(key);
    key.Close();
}

void kovSolitaireType::SetupStatusBar()
{
    SetMainMenuFrom(gScreenWindow);
    clMenu menu;
    if (menu.Initialize(kGameMenu)) {
        // The items are addressed by position, so a change to the order of the game menu has to be
        // carried over to these numbers.
        for (int position : {0, 1, 3, 6})
            menu.EnableItemAt(position, !gOptions.climbmode);
    }
    gInterface.ClearStatusPanes();
    // The order of the panes matters: ShowScore writes to pane 1, the second one added. Ten digits
    // are enough for the largest deal, 2147483647.
    gInterface.AddStatusPane("Game #0000000000");
    gInterface.AddStatusPane(" score: 000");
    MeasureStatusText();
    gInterface.AddTimeField();
    gInterface.UpdateStatusBar();
    gInterface.UpdateStatusBar();
    gOptions.BuildCardSetMenu();
    // With equal limits only one card size is possible, so it is applied at once.
    if (gOptions.minsize == gOptions.maxsize)
        gInterface.SetCardSize(static_cast<int32_t>(gOptions.minsize));
    UpdateCommandState();
}

void kovSolitaireType::Resume()
{
    gOptions.gameOver = false;
    paused = false;
    // LoadGame leaves the table as its check dealt it, with undone moves carried out too. Replay
    // deals again and stops at the cursor.
    Replay();
    // A climb has 30 levels; a stored deal of 31 or more means that it is finished.
    if (gOptions.climbmode && CurrentDeal() >= 31) {
        gInterface.CloseGame();
        return;
    }
    UpdateTitle();
    RefreshStateAndWinTest();
    gInterface.UpdateStatusBar();
    // The clock goes on from the tenths that LoadGame put there.
    timer->Resume();
    // Makes the game count as in progress even when its history holds no move.
    resumed = true;
}

void kovSolitaireType::StartDeal()
{
    timer->Pause();
    // The clock is zeroed before the deal, so that a deal won at once is not recorded with
    // the previous game's time.
    timer->tenths = 0;
    EmptyHistory();
    gOptions.gameOver = false;
    paused = false;
    if (gOptions.climbmode) {
        // The level follows from the levels already played: 0 played gives deal 1, 29 give deal
        // 30, and 30 end the climb. A deal chosen by the caller is therefore replaced in climb
        // mode.
        const uint32_t level = statistics->climb.played;
        if (level >= 30) {
            gInterface.CloseGame();
            return;
        }
        gOptions.SetDeal(level + 1);
    }
    // Replay and VerifyMoves repeat this sequence of seed, Shuffle, DealLayout and DoUpdate. A
    // change to it must be made in all three, or a deal number would bring back a different table
    // and saved histories would no longer fit.
    gRandom.SetSeed(CurrentDeal());
    gAudio.PlayShuffle();
    Shuffle();
    DealLayout();
    DoUpdate();
    // The snapshot is a list of moves for the previous deal and would make no sense on this one.
    // It goes before the commands are refreshed, so that Back to Snapshot is disabled.
    ReleaseSnapshot();
    UpdateTitle();
    RefreshStateAndWinTest();
    ShowScore();
    gInterface.UpdateStatusBar();
    timer->Start();
    resumed = false;
}

void kovSolitaireType::Close()
{
    // An untouched new deal is not worth a file: outside climb mode there must be a move in the
    // history, undone ones counted, or a game that was resumed. This runs before the clock is
    // deleted below, because the file records its time.
    if (moves != nullptr &&
        ((gOptions.autosave && (moves->GetCount() > 0 || resumed)) || gOptions.climbmode))
        WriteGameFile(GetAutosaveName().c_str());
    gInterface.ClearStatusPanes();
    SaveGameSettings();
    // The table view lets go of the deck here; both objects live on until ReleaseGameObjects.
    if (graphics != nullptr)
        graphics->deck = nullptr;
    if (timer != nullptr) {
        timer->Close();
        timer->Stop();
        delete timer;
        timer = nullptr;
    }
}

// --- the rules' defaults -----------------------------------------------------------------------

bool kovSolitaireType::CreateDeck() { return false; }
// An override that uses random numbers must draw them from gRandom, which the callers have just
// seeded; otherwise the deal number would not bring the same cards back.
void kovSolitaireType::Shuffle() {}
void kovSolitaireType::DealLayout() {}
void kovSolitaireType::ShowCards() {}
void kovSolitaireType::HideCards() {}
// The answer says whether the move could be carried out. Replay and VerifyMoves stop at the first
// refusal, so with this default a saved game that holds any move is not accepted.
bool kovSolitaireType::ApplyMove(kovMove&) { return false; }
void kovSolitaireType::DoMove(kovMove&, bool) {}
void kovSolitaireType::UndoMove(kovMove&) {}
bool kovSolitaireType::FindSuggestedMove(kovMove&) { return false; }
void kovSolitaireType::DoForce() {}
void kovSolitaireType::DoUpdate() {}

// An override returns true to be called again, as the callers loop until false. With automatic
// play on, this default calls AutoMove, which calls AutoPlay(true) and so comes back here; the
// second AutoMove finds gInAutoMove raised and returns, and the loop ends after one round.
bool kovSolitaireType::AutoPlay(bool)
{
    if (!gOptions.autoplay) {
        UpdateCommandState();
        if (IsGameWon())
            GameWon();
    } else {
        AutoMove();
    }
    return false;
}

int32_t kovSolitaireType::GetScore() { return 0; }
void kovSolitaireType::UpdateStatusText() {}
bool kovSolitaireType::IsGameWon() { return false; }
bool kovSolitaireType::SupportsAutoPlay() { return false; }
bool kovSolitaireType::CanAutoMove() { return false; }
void kovSolitaireType::MeasureStatusText() {}

// --- helpers -------------------------------------------------------------------------------------

void kovSolitaireType::ShowScore()
{
    // The label takes 8 characters and the closing zero one, which leaves 7 for the number.
    char text[16];
    clString::Format(text, sizeof(text), " score: %d", GetScore());
    gInterface.SetPaneText(1, text);
    if (!gOptions.noStatusText)
        UpdateStatusText();
}

void kovSolitaireType::RefreshScore() { ShowScore(); }

void kovSolitaireType::EmptyHistory()
{
    // The list object stays and only its contents are replaced, so pointers to the list itself
    // remain valid.
    if (moves != nullptr)
        *moves = kovMoveList();
}

void kovSolitaireType::ReleaseSnapshot()
{
    // The null left behind is what UpdateCommandState reads as "no snapshot".
    delete snapshot;
    snapshot = nullptr;
}

void kovSolitaireType::PlayAutomaticMoves()
{
    if (!SupportsAutoPlay() || !gOptions.autoplay)
        return;
    // An override that keeps answering true without running out of moves would never let this loop
    // end.
    while (AutoPlay(false)) {}
}

void kovSolitaireType::RefreshStateAndWinTest()
{
    UpdateCommandState();
    if (IsGameWon())
        GameWon();
}

bool kovSolitaireType::IsInProgress() const
{
    // Undone moves count as well, so a game taken back to its first position is still in progress.
    return resumed || (moves != nullptr && moves->GetCount() > 0);
}

// --- move execution and the end of a game --------------------------------------------------------

void kovSolitaireType::PlayMove(kovMove* move, bool shuffleSound)
{
    if (move == nullptr)
        return;
    if (shuffleSound)
        gAudio.PlayShuffle();
    else
        gAudio.PlayCard();
    // The answer is not looked at and the move is recorded either way. The caller must pass a move
    // that applies, since a refused one in the history would stop a later replay at that point.
    ApplyMove(*move);
    RecordMove(*move);
}

void kovSolitaireType::ExecuteMove(kovMove* move, bool flag)
{
    if (move == nullptr)
        return;
    // The flag does two jobs: it is handed to DoMove and it selects the shuffle sound.
    DoMove(*move, flag);
    if (flag)
        gAudio.PlayShuffle();
    else
        gAudio.PlayCard();
    RecordMove(*move);
}

void kovSolitaireType::RecordMove(kovMove& move)
{
    // On a finished table the move is carried out but neither scored nor recorded.
    if (gOptions.gameOver)
        return;
    ShowScore();
    if (moves == nullptr)
        return;
    // The move enters the history before DoForce and the automatic moves, which may add moves of
    // their own: a replay carries the list out in order. The win test comes last, once the table
    // has settled.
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
    // AddToLast takes the place of Add here. Unlike RecordMove, this path skips DoForce and makes
    // no win test of its own.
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
    // Shows each move of an automatic run as it happens instead of only the final table.
    gScreenWindow.Update();
    ShowScore();
    if (moves != nullptr)
        moves->Add(*move);
    // No further automatic move is started and no win is tested here; AutoMove and RecordMove test
    // for it once their loops have ended.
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
        // The cursor goes back to the start and Redo moves it on with each step. With five moves
        // and the cursor at 3, the first three are carried out and the other two stay available to
        // Redo.
        moves->SetCursor(0);
        while (moves->GetCursor() < n) {
            kovMove* next = moves->Redo();
            if (next == nullptr)
                break;
            if (!ApplyMove(*next)) {
                // Steps back over the refused move, so that the cursor counts only moves that are
                // on the table.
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
    // Without animation the cards are hidden but no drag begins; DropCards draws them again in
    // both cases.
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
    // A win with nothing on the clock is not recorded and leaves the game open. That is the case
    // for a deal that is already solved as dealt, since StartDeal tests for a win while the clock
    // stands at 0.
    if (tenths < 1)
        return;
    kovResult result;
    result.SetWon(deal, score, tenths);
    statistics->AppendResult(BaseName(), result);

    // Running card animations are hurried along and waited for before the victory sound and the
    // dialog.
    kovAnimation::SpeedUp();
    platform::RunLoop::SpinWhile([] { return kovAnimation::IsAnimating(); }, 3.0);
    gAudio.PlayVictory();

    // The result is stored by now, so all that could bring the game back is cleared. IsInProgress
    // then answers false, and the next command neither asks about resigning nor books a loss for a
    // won game.
    EmptyHistory();
    resumed = false;
    ReleaseSnapshot();
    DeleteAutosave();
    gOptions.gameOver = true;

    // ConfirmResign and NextGame read this option; it is off while the dialog is open and is put
    // back at the end.
    const bool prompt = gOptions.prompt;
    gOptions.prompt = false;
    {
        kovVictoryDialog dialog;
        dialog.SetGame(GameName(), BaseName());
        dialog.SetMode(static_cast<int32_t>(gameInfo->code));
        dialog.SetStatistics(statistics);
        dialog.SetGraphics(graphics);
        dialog.Show();
        if (dialog.IsClosedWithOK()) {
            const int32_t current = CurrentDeal();
            // The next deal is stored for the following start: 12 becomes 13, and a negative deal
            // becomes 1. The sum is made in 64 bits, so the largest 32-bit deal does not overflow.
            gOptions.deal = current < 0 ? 1 : static_cast<int64_t>(current) + 1;
            // Close deletes the clock, so it is tested again after the dialog has run.
            if (timer != nullptr)
                timer->tenths = 0;
            gInterface.CloseGame();
        }
    }
    gOptions.prompt = prompt;
}

void kovSolitaireType::Resign()
{
    // A loss is due once a move was made. In climb mode it is also due when the level is not yet
    // counted: on deal 4 with 3 levels played the numbers differ, and with 4 played they agree and
    // nothing more is booked.
    const bool due =
        (moves != nullptr && moves->GetCount() > 0) ||
        (gOptions.climbmode && static_cast<int64_t>(statistics->climb.played) != gOptions.deal);
    if (due) {
        timer->Pause();
        kovResult result;
        result.SetLost(CurrentDeal(), GetScore(), timer->tenths);
        statistics->AppendResult(BaseName(), result);
        gAudio.PlayLoss();
    }
    EmptyHistory();
    resumed = false;
    // Without its autosave a resigned game cannot be resumed. The game stays over until StartDeal
    // or Resume clears the flag.
    DeleteAutosave();
    gOptions.gameOver = true;
}

// --- commands --------------------------------------------------------------------------------------

namespace {
// The resign step of the commands that leave a game in progress: false when the player
// declined, so that the command changes nothing.
bool ConfirmResign(kovSolitaireType& game)
{
    if (!game.IsInProgress())
        return true;
    // With the prompt option off the game is resigned without a question.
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
    // The generator only picks the number here; StartDeal seeds it again with that deal before the
    // shuffle.
    gOptions.SetDeal(gRandom.GetRandom(0, 0));
    StartDeal();
}

void kovSolitaireType::SelectGame()
{
    kovSelectDialog dialog;
    dialog.deal = CurrentDeal();
    if (!dialog.Run(&gScreenWindow))
        return;
    // The question comes after the dialog, so cancelling the choice of a deal costs the player
    // nothing.
    if (!ConfirmResign(*this))
        return;
    gOptions.SetDeal(dialog.deal);
    StartDeal();
}

void kovSolitaireType::NextGame()
{
    // In climb mode a level left unplayed is recorded as lost.
    if (gOptions.climbmode) {
        // The question is asked even when no move was made, because Resign can book a loss for an
        // untouched level.
        if (gOptions.prompt && !gInterface.Ask(kResignQuestion, &gScreenWindow))
            return;
        Resign();
    } else if (!ConfirmResign(*this)) {
        return;
    }
    const int32_t current = CurrentDeal();
    const int64_t next = current < 0 ? 1 : static_cast<int64_t>(current) + 1;
    // Leaving level 30 gives 31, which ends the climb: the history and clock are cleared and the
    // game closes without another deal.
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
    // Deal 2 goes back to 1; from deal 1 or below the step wraps round to 30.
    gOptions.SetDeal(current < 2 ? 30 : current - 1);
    StartDeal();
}

void kovSolitaireType::RestartGame()
{
    // A restart has a confirm option of its own and books no loss. In climb mode the level is not
    // counted as played, so StartDeal brings the same deal back.
    if (gOptions.confirm && !gInterface.Ask(kRestartQuestion, &gScreenWindow))
        return;
    DeleteAutosave();
    timer->Pause();
    const int32_t kept = timer->tenths;
    StartDeal();
    // Set after StartDeal, which clears it. A restarted game thus counts as in progress before its
    // first move.
    resumed = true;
    // In climb mode the time already used stays on the clock; elsewhere the restart begins at
    // zero.
    if (gOptions.climbmode)
        timer->tenths = kept;
}

void kovSolitaireType::DeleteAutosave()
{
    // The name follows the current mode, so the file of the other mode is left alone.
    const std::string name = GetAutosaveName();
    const std::string folder = gOptions.PlayerFolder();
    if (clDataFile::Exists(name.c_str(), folder.c_str()))
        clDataFile::Delete(name.c_str(), folder.c_str());
}

void kovSolitaireType::Undo()
{
    // A second call that arrives while the first is still at work is dropped, not queued.
    if (gInUndo || moves == nullptr)
        return;
    ReentryGuard guard(gInUndo);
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
    // Nothing is added to the history: moves->Redo has already moved the cursor past this move.
    DoMove(*move, false);
    RefreshStateAndWinTest();
    gScreenWindow.Update();
}

void kovSolitaireType::SetSnapshot()
{
    if (moves == nullptr)
        return;
    // An existing list is used again. When memory runs out, the nothrow form leaves the game
    // without a snapshot instead of throwing.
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
    // Replay clears the pause, so it is put back and the cards are hidden again. The snapshot
    // itself is kept and can be returned to more than once.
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
    // The hint plays the move it found instead of only showing it. Forced moves, automatic moves
    // and the win test follow as they do in RecordMove.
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
    // The argument lets an override tell this run from the one PlayAutomaticMoves starts after a
    // move, which passes false.
    while (AutoPlay(true)) {}
    RefreshStateAndWinTest();
}

void kovSolitaireType::TogglePause()
{
    // The flag still holds the old state here, so true means the pause is ending. The clock runs
    // only while the cards can be seen: it starts after they are shown and stops before they are
    // hidden.
    if (paused) {
        ShowCards();
        timer->Resume();
        gInterface.SetInfoText("");
    } else {
        timer->Pause();
        HideCards();
        gInterface.SetInfoText("Game PAUSED - Press <ESC> to resume.");
    }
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
    // Switching this off leaves an existing file in place; outside climb mode ResumeOrDeal then
    // passes it over.
    gOptions.autosave = !gOptions.autosave;
    UpdateCommandState();
}

void kovSolitaireType::ToggleAutoPlay()
{
    gOptions.autoplay = !gOptions.autoplay;
    // Switching on plays the moves that are already possible; AutoMove does nothing while the game
    // is paused.
    if (gOptions.autoplay)
        AutoMove();
    UpdateCommandState();
}

void kovSolitaireType::ChangePlayer(const char* name)
{
    if (name == nullptr)
        return;
    // The game, settings and options are written before the name changes, because files go to the
    // current player's folder.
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
    // Reopened before ResumeOrDeal, which may take the climb level from these statistics.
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

void kovSolitaireType::OpenFile(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return;
    if (LoadGame(path))
        Resume();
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
    // With five moves and the cursor at 3 both directions are open; at 5 there is nothing to redo,
    // at 0 nothing to undo.
    const bool canUndo = moves->GetCursor() > 0 && !paused;
    const bool canRedo = moves->GetCursor() < moves->GetCount() && !paused;
    // Stays available during a pause, since BackToSnapshot keeps the pause in force.
    const bool canUndoSnap = snapshot != nullptr;
    const bool canAutoMove = CanAutoMove() && !paused;
    const bool autoPlayable = SupportsAutoPlay();
    const bool climb = gOptions.climbmode;

    clMenu game;
    if (game.Initialize(kGameMenu))
        game.CheckItem("Include in Favorites", gOptions.favorite);
    clMenu edit;
    if (edit.Initialize(kEditMenu)) {
        // The items are found by their text, so these strings must match the menu exactly.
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
        // Climb mode saves in any case, so the item is shown checked and cannot be changed.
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
    toolBar.EnableNew(!climb);
    touchBar.EnableNew(!climb);
    toolBar.EnableSelect(!climb);
    touchBar.EnableSelect(!climb);
    ShowScore();
}

// --- saved games -----------------------------------------------------------------------------------

void kovSolitaireType::WriteGameFile(const char* path)
{
    if (path == nullptr || moves == nullptr || gameInfo == nullptr)
        return;
    kovSaveGame record;
    record.SetName(GameName());
    record.deal = static_cast<uint32_t>(CurrentDeal());
    record.tenths = timer != nullptr ? static_cast<uint32_t>(timer->tenths) : 0;
    record.moves = moves;
    record.snapshot = snapshot;
    kovSaveGame::Save(record, path);
    // The record only borrowed the two lists; they are taken out before it is destroyed and remain
    // the game's own.
    record.moves = nullptr;
    record.snapshot = nullptr;
}

// The file is read into a history of its own and committed only once it is known to belong to
// this game and to replay: a damaged or foreign file leaves the game in progress as it was, so
// that the next close cannot write an empty history over a good autosave.
bool kovSolitaireType::LoadGame(const char* path)
{
    if (path == nullptr || moves == nullptr)
        return false;
    kovMoveList loaded;
    kovSaveGame record;
    record.moves = &loaded;
    if (!kovSaveGame::Load(record, path)) {
        record.moves = nullptr;
        return false;
    }
    record.moves = nullptr;
    // The snapshot changes hands here: from now on each way out must delete it or store it in the
    // game.
    kovMoveList* loadedSnapshot = record.snapshot;
    record.snapshot = nullptr;

    // Names are compared without regard to case. A file of another solitaire is handed to the
    // interface with its name and path, and this table reports that it took nothing.
    if (strcasecmp(record.GetName(), GameName()) != 0) {
        delete loadedSnapshot;
        gInterface.PostLaunchGame(record.GetName(), path);
        return false;
    }

    // A deal the game could not have written (0, or beyond the signed range the deal is
    // seeded with) cannot replay: the file is refused.
    if (record.deal == 0 || record.deal > static_cast<uint32_t>(INT_MAX)) {
        delete loadedSnapshot;
        return false;
    }
    // Verify against the loaded history and its deal; put the game's own back on failure.
    // The two histories trade places, not copies: `loaded` holds the game's own meanwhile.
    std::swap(*moves, loaded);
    // VerifyMoves seeds from the deal in the options, so the file's deal has to be in place before
    // the check.
    const int64_t keptDeal = gOptions.deal;
    gOptions.deal = record.deal;
    if (!VerifyMoves()) {
        std::swap(*moves, loaded);
        gOptions.deal = keptDeal;
        delete loadedSnapshot;
        // Verification dealt the file's game: show the kept one again.
        if (keptDeal > 0)
            Replay();
        return false;
    }
    // Back to Snapshot replays the snapshot untested: one that does not replay is dropped.
    if (loadedSnapshot != nullptr) {
        // VerifyMoves works on the game's history, so the snapshot takes that place for the check
        // and is swapped back whatever the answer. A snapshot that fails does not cost the player
        // the saved game.
        std::swap(*moves, *loadedSnapshot);
        const bool snapshotVerified = VerifyMoves();
        std::swap(*moves, *loadedSnapshot);
        if (!snapshotVerified) {
            delete loadedSnapshot;
            loadedSnapshot = nullptr;
        }
    }
    // The old snapshot is given up only now that the load can no longer fail.
    ReleaseSnapshot();
    snapshot = loadedSnapshot;
    if (timer != nullptr)
        timer->tenths = static_cast<int32_t>(record.tenths);
    return true;
}

// Deals the current number and tries the whole history on the real table. The table is left as the
// check ends, so a caller has to deal again, by Resume or Replay, before play goes on.
bool kovSolitaireType::VerifyMoves()
{
    if (graphics != nullptr)
        graphics->SuspendAnimation();
    bool verified = true;
    try {
        gRandom.SetSeed(CurrentDeal());
        Shuffle();
        DealLayout();
        DoUpdate();
        // Every move is checked, the undone ones too: Redo carries them out untested later.
        const uint32_t cursor = moves->GetCursor();
        const uint32_t n = moves->GetCount();
        moves->SetCursor(0);
        while (moves->GetCursor() < n) {
            kovMove* next = moves->Redo();
            if (next == nullptr || !ApplyMove(*next)) {
                // The cursor is put back on failure as on success, so the list keeps its saved
                // position between done and undone moves.
                moves->SetCursor(cursor);
                throw "kovSolitaireType::VerifyMoves";
            }
        }
        moves->SetCursor(cursor);
    } catch (const char*) {
        verified = false;
    }
    if (graphics != nullptr)
        graphics->ResumeAnimation();
    return verified;
}
