/*
 * Builds, starts, resumes and closes one running solitaire game, leaving the rules to overridable
 * methods whose bodies here do nothing. Initialize makes the pack, table view, clock, results
 * store and history, loads the settings, then lets ResumeOrDeal replay the autosave or go to
 * StartDeal, directly or through NewGame. The deal number in gOptions passes through the random
 * seed into Shuffle and DealLayout, so it must be set before StartDeal runs. Close writes the
 * autosave and settings while the history and clock still exist; the destructor frees what is
 * left.
 */
#include "engine/model/game/kovSolitaireType.h"

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/kovDeck.h"
#include "engine/model/kovMoveList.h"
#include "engine/model/kovOverride.h"
#include "library/clPreferences.h"
#include "library/clRandom.h"
#include "library/clString.h"
#include "table/kovAudio.h"
#include "table/kovDisplay.h"
#include "table/kovGraphics.h"
#include "table/kovPlayWindowPort.h"
#include "table/kovTimer.h"

kovSolitaireType::kovSolitaireType(kovGameInfo* info) : gameInfo(info) {}

kovSolitaireType::~kovSolitaireType()
{
    // The snapshot is made by SetSnapshot and not by Initialize, so ReleaseGameObjects leaves it
    // alone and it needs its own release here.
    ReleaseSnapshot();
    ReleaseGameObjects();
}

// Releases what Initialize made, in the order history, statistics, clock, table view, pack.
void kovSolitaireType::ReleaseGameObjects()
{
    // Each pointer is nulled after its delete because this can run twice: once when Initialize
    // fails and again from the destructor.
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

// Values beyond 32 bits wrap: a stored 4294967297 reads as 1, and 2147483648 reads as a negative
// number, so callers that step the number must allow for negatives.
int32_t kovSolitaireType::CurrentDeal() { return static_cast<int32_t>(gOptions.deal); }

const char* kovSolitaireType::GameName() const
{
    const char* name = gameInfo != nullptr ? gameInfo->name.GetString() : nullptr;
    return name != nullptr ? name : "";
}

const char* kovSolitaireType::BaseName() const
{
    const char* base = gameInfo != nullptr ? gameInfo->base.GetString() : nullptr;
    return base != nullptr ? base : "";
}

kovGameReport kovSolitaireType::Report() const
{
    kovGameReport report;
    report.name = GameName();
    report.base = BaseName();
    report.mode = gameInfo != nullptr ? static_cast<int32_t>(gameInfo->code) : 0;
    // The report borrows these three objects; the game still owns them, so the report must not be
    // used after they are released.
    report.statistics = statistics;
    report.graphics = graphics;
    report.moves = moves;
    return report;
}

std::string kovSolitaireType::GetAutosaveName() const
{
    const char* base = BaseName();
    char name[1024];
    // The two suffixes keep a climb game and an ordinary game of the same base name apart: neither
    // mode resumes or overwrites the other's autosave.
    clString::Format(name, sizeof(name), gOptions.climbmode ? "%s.quorvelc" : "%s.quorvel", base);
    return name;
}

// --- lifecycle ---------------------------------------------------------------------------------

bool kovSolitaireType::Initialize()
{
    if (gameInfo == nullptr)
        return false;
    // Any failure in this block, a false result turned into a throw or an exception from a call,
    // ends in the one catch below. The pointers not yet reached are still null there, so a
    // half-built game is released by the same code as a whole one.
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

    // The window and the options are touched only from here on, once every object exists; a game
    // that fails to build leaves them as they were.
    GetApplicationPort().HideMainWindow();
    gOptions.SetGameName(GameName());
    graphics->deck = deck;
    gDisplay.SetLayoutSize(static_cast<uint32_t>(gameInfo->width),
                           static_cast<uint32_t>(gameInfo->height));
    gDisplay.SelectBack(static_cast<uint32_t>(gOptions.cardback));
    LoadGameSettings();
    gDisplay.DrawBackground();
    gDisplay.Reload();
    graphics->ShowBackground();
    SetupStatusBar();

    // The object lives to the end of this function, so the opening deal or replay runs with the
    // deal animation switched off.
    const kovOverride<bool> quietDeal(gOptions.dealanimation, false);
    ResumeOrDeal();
    GetApplicationPort().ActivatePlayWindow();
    gDisplay.SetupContentLayer();
    return true;
}

void kovSolitaireType::ResumeOrDeal()
{
    // The autosave is tried first, and climb mode tries it even when the autosave option is off.
    // If none loads, the stored deal number decides: 0 in ordinary play draws a new number through
    // NewGame, a positive one is dealt again.
    if ((gOptions.autosave || gOptions.climbmode) && LoadAutosave()) {
        Resume();
        return;
    }
    if (gOptions.deal <= 0 && !gOptions.climbmode) {
        NewGame();
        return;
    }
    // Climb mode without a deal number begins afresh. The climb record has to go first, because
    // StartDeal takes the level from it and not from the number set here.
    if (gOptions.deal <= 0) {
        statistics->DeleteClimb();
        gOptions.SetDeal(1);
    }
    StartDeal();
}

void kovSolitaireType::LoadGameSettings()
{
    // These defaults stand when the game has no stored key or a value is absent from it: no deal
    // yet, not a favorite, automatic play on.
    int64_t deal = 0;
    bool favorite = false;
    bool autoplay = true;
    clPreferences key;
    if (gameInfo != nullptr && gOptions.OpenGameKey(key, GameName())) {
        key.GetInt("Deal", &deal);
        key.GetBool("Favorite", &favorite);
        if (SupportsAutoPlay())
            key.GetBool("AutoPlay", &autoplay);
        const kovBackground::Kind kind = kovBackground::OfRecord(gameInfo->backgroundKind);
        // A background named by the game's record is put into the options before LoadBackground
        // reads the key, so the order of the two steps matters. The flag tells LoadBackground
        // which of the two cases it is in.
        if (kind == kovBackground::Default) {
            gOptions.LoadBackground(key, true);
        } else {
            if (kind == kovBackground::Solid) {
                gOptions.SetSolidBackground(gameInfo->backgroundColor);
            } else if (kind == kovBackground::Faded) {
                gOptions.SetFadeBackground(gameInfo->backgroundColor);
            } else {
                gOptions.SetBackgroundImage(gameInfo->backgroundImage.GetString());
                gOptions.background = kind;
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
    key.SetInt("Deal", gOptions.deal);
    key.SetBool("Favorite", gOptions.favorite);
    // A game without automatic play writes no value, matching LoadGameSettings, which reads none
    // for it and leaves the option on.
    if (SupportsAutoPlay())
        key.SetBool("AutoPlay", gOptions.autoplay);
    gOptions.SaveBackground(key);
    key.Close();
}

void kovSolitaireType::SetupStatusBar()
{
    kovApplicationPort& application = GetApplicationPort();
    application.SetupGameMenus(gOptions.climbmode);
    application.ClearStatusPanes();
    // The order of the panes fixes their index: the score is added second, and ShowScore writes to
    // pane 1.
    application.AddStatusPane("Game #0000000000");
    application.AddStatusPane(" score: 000");
    MeasureStatusText();
    application.AddTimeField();
    application.UpdateStatusBar();
    application.UpdateStatusBar();
    gOptions.BuildCardSetMenu();
    if (gOptions.minsize == gOptions.maxsize)
        application.SetCardSize(static_cast<int32_t>(gOptions.minsize));
    UpdateCommandState();
}

void kovSolitaireType::Resume()
{
    gOptions.gameOver = false;
    paused = false;
    // Replay rebuilds the table from the loaded history, so the title, command state and win test
    // must follow it.
    Replay();
    // Climb mode has levels 1 to 30. A number of 31 or more means the climb is over, and the game
    // closes before the clock is started again.
    if (gOptions.climbmode && CurrentDeal() >= 31) {
        GetApplicationPort().CloseGame();
        return;
    }
    UpdateTitle();
    RefreshStateAndWinTest();
    GetApplicationPort().UpdateStatusBar();
    timer->Resume();
    // Marks the game as in progress even if its history is empty, so that leaving it goes through
    // the resign step.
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
        // The level comes from the number of climb games played, whatever deal number the caller
        // set: 0 played deals level 1, 29 played deals level 30, and 30 played closes the game.
        const uint32_t level = statistics->climb.played;
        if (level >= 30) {
            GetApplicationPort().CloseGame();
            return;
        }
        gOptions.SetDeal(level + 1);
    }
    // A new deal is shown from the top left, as a new game is: its first row may lie above
    // where the last deal was scrolled to.
    GetPlayWindowPort().ResetScrollPosition();
    // What the info text said about the last deal (no move left, the pause) is over with it.
    GetApplicationPort().SetInfoText("");
    // Seeding just before Shuffle makes the layout depend on the deal number alone; a random draw
    // placed between the two would change the layouts of known numbers.
    gRandom.SetSeed(CurrentDeal());
    gAudio.PlayShuffle();
    Shuffle();
    DealLayout();
    DoUpdate();
    // The old snapshot belongs to another layout. It goes before the command state is refreshed,
    // since that enables the return command whenever a snapshot exists.
    ReleaseSnapshot();
    UpdateTitle();
    RefreshStateAndWinTest();
    ShowScore();
    GetApplicationPort().UpdateStatusBar();
    timer->Start();
    resumed = false;
}

void kovSolitaireType::Close()
{
    if (!autosaveDoneForClose && AutosaveDue())
        WriteGameFile(GetAutosaveName().c_str());
    GetApplicationPort().ClearStatusPanes();
    SaveGameSettings();
    // The view lets go of the pack here, while both objects stay alive until the destructor.
    if (graphics != nullptr)
        graphics->deck = nullptr;
    if (timer != nullptr) {
        timer->Close();
        timer->Stop();
        delete timer;
        // Nulled so that ReleaseGameObjects does not stop and delete the clock a second time.
        timer = nullptr;
    }
}

// --- the rules' defaults -----------------------------------------------------------------------

bool kovSolitaireType::CreateDeck() { return false; }
void kovSolitaireType::Shuffle() {}
void kovSolitaireType::DealLayout() {}
void kovSolitaireType::ShowCards() {}
void kovSolitaireType::HideCards() {}
bool kovSolitaireType::ApplyMove(kovMove&) { return false; }
void kovSolitaireType::DoMove(kovMove&, bool) {}
void kovSolitaireType::UndoMove(kovMove&) {}
bool kovSolitaireType::FindSuggestedMove(kovMove&) { return false; }
bool kovSolitaireType::PointAtStock() { return false; }
void kovSolitaireType::DoForce() {}
void kovSolitaireType::DoUpdate() {}

// Giving false ends the callers' loops after one pass. With the option on, a call from AutoMove
// comes back into AutoMove, whose guard returns at once, so the two do not recurse without end.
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
    char text[16];
    clString::Format(text, sizeof(text), " score: %d", GetScore());
    GetApplicationPort().SetPaneText(1, text);
    if (!gOptions.noStatusText)
        UpdateStatusText();
}

void kovSolitaireType::RefreshScore() { ShowScore(); }

void kovSolitaireType::EmptyHistory()
{
    // The list is overwritten in place, so pointers handed out by GetMoves stay valid.
    if (moves != nullptr)
        *moves = kovMoveList();
}

void kovSolitaireType::ReleaseSnapshot()
{
    delete snapshot;
    snapshot = nullptr;
}

void kovSolitaireType::PlayAutomaticMoves()
{
    if (!SupportsAutoPlay() || !gOptions.autoplay)
        return;
    // Each automatic move puts one more card on a foundation, so a game cannot make more of
    // them than its pack has cards; the bound keeps a faulty rule from hanging the program.
    const int32_t limit = deck != nullptr ? deck->GetCount() + 1 : 0;
    // With 52 cards the limit is 53: room for 52 moves and the last call that finds none. Without
    // a pack the limit is 0 and nothing is tried.
    for (int32_t n = 0; n < limit && AutoPlay(false); ++n) {}
}

void kovSolitaireType::RefreshStateAndWinTest()
{
    UpdateCommandState();
    if (IsGameWon())
        GameWon();
}

bool kovSolitaireType::IsInProgress() const
{
    // The count includes undone moves that can still be redone, so a game undone back to its first
    // position is still in progress.
    return resumed || (moves != nullptr && moves->GetCount() > 0);
}
