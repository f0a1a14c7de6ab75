// kovSolitaireType: the solitaire layer of the page. It owns the objects of one running game
// (pack, table view, clock, results store, history and snapshot), builds them when the game
// starts, resumes the autosaved game or deals a new one, keeps the per-game settings and takes
// everything down again when the game closes. The layers above it supply the rules.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/model/game/kovApplicationPort.h"
#include "engine/model/game/kovGame.h"

class kovDeck;
class kovGameInfo;
class kovGraphics;
class kovGroup;
class kovMove;
class kovMoveList;
class kovStatistics;
class kovTimer;

class kovSolitaireType : public kovGame {
public:
    explicit kovSolitaireType(kovGameInfo* info);
    ~kovSolitaireType() override;

    // --- page operations served by a running game -----------------------------------------
    bool Initialize() override;
    void Close() override;
    void NewGame() override;
    void SelectGame() override;
    void NextGame() override;
    void PreviousGame() override;
    void RestartGame() override;
    void OpenGame() override;
    void SaveGame() override;
    void Undo() override;
    void Redo() override;
    void SetSnapshot() override;
    void BackToSnapshot() override;
    void ShowHelp() override;
    void Hint() override;
    void AutoMove() override;
    void TogglePause() override;
    bool IsPaused() override;
    void ShowStatistics() override;
    void ToggleFavorite() override;
    void ToggleGameSaving() override;
    void ToggleAutoPlay() override;
    void ChangePlayer(const char* name) override;
    void Refresh() override;
    void OpenFile(const char* path) override;
    void UpdateTitle() override;

    // --- operations the rules supply (slot order continues the page's) ----------------------
    // Supplied by the rule layers: the definition reader, the pack and deal, the pile input
    // and the generic move rules. The bodies here are inert (no pack, no move), so that the
    // definition reader can also run on its own (the games-file checker).
    virtual void ReadTemplate() = 0;
    virtual bool CreateDeck();
    virtual void Shuffle();
    virtual void DealLayout();
    virtual void DoForce();
    virtual void DoUpdate();
    virtual bool AutoPlay(bool all);
    virtual int32_t GetScore();
    virtual void UpdateStatusText();
    virtual bool IsGameWon();
    virtual void ShowCards();
    virtual void HideCards();
    virtual bool ApplyMove(kovMove& move);
    virtual void DoMove(kovMove& move, bool flag);
    virtual void UndoMove(kovMove& move);
    virtual bool FindSuggestedMove(kovMove& move);
    // When no move is left but the stock can still be dealt or turned over: shows the player
    // the stock and says so in the info text, and gives true. Nothing is played.
    virtual bool PointAtStock();
    virtual bool SupportsAutoPlay();
    virtual bool CanAutoMove();
    virtual void MeasureStatusText();

    // --- lifecycle -------------------------------------------------------------------------
    void Resume();
    void StartDeal();
    void LoadGameSettings();
    void SaveGameSettings();
    void SetupStatusBar();

    // --- move execution and the end of a game ------------------------------------------------
    void PlayMove(kovMove* move, bool shuffleSound);
    void ExecuteMove(kovMove* move, bool flag);
    void ExecuteMergedMove(kovMove* move, bool withAutoPlay);
    void ExecuteAutoPlayMove(kovMove* move);
    void RecordMove(kovMove& move);
    void RefreshScore();
    void Replay();
    void LiftCards(kovGroup* group);
    void DropCards(kovGroup* group);
    void GameWon();
    void Resign();
    // A table that can no longer be won: the game ends as a resigned one (the clock stops,
    // the loss is recorded, the autosave goes), so that it is neither timed on nor resumed.
    void GameLost();

    // --- commands' helpers -------------------------------------------------------------------
    void UpdateCommandState();
    void DeleteAutosave();
    bool IsInProgress() const;
    // The resign step of the commands that leave a game in progress, New's own: the game is
    // resigned (its loss recorded), asking first when the player's option asks. False, with
    // nothing changed, when the player keeps the game; true at once for a game not in progress.
    bool ConfirmResign();
    // The resign step's question alone: true when a game in progress may be resigned (asked
    // where the player's option asks); true at once for a game not in progress.
    bool MayResign();
    // Whether resigning the game now records a result.
    bool ResultDue() const;
    // Whether closing the game keeps it: its autosave is written at the close.
    bool IsKeptOnClose() const { return AutosaveDue(); }

    // --- saved games ---------------------------------------------------------------------------
    // Asks for a path with the save panel and writes the game there; an existing file is
    // overwritten only when the player agrees.
    void SaveGameAs();
    // Writes the game to path; a file that could not be written is reported to the player,
    // naming it and the reason (the game in progress and any earlier file there are kept).
    // False then.
    bool WriteGameFile(const char* path);
    // The autosave that closing the game writes, written now, before the close: true when it
    // was written or none is due, and the close then writes nothing more. False when it could
    // not be written, with the quoted file and why (as WriteQuietly), and nothing shown: the
    // caller asks the player whether to close without it (CloseWithoutAutosave) or to keep the
    // game open.
    bool WriteAutosaveBeforeClose(std::string& reason);
    // The close that follows writes no autosave: the player chose to close without one.
    void CloseWithoutAutosave() { autosaveDoneForClose = true; }
    // Loads a saved game the player chose; one that cannot be used is reported and the game
    // in progress stays as it was.
    bool LoadGame(const char* path);
    // A saved game of this game takes the place of the one on the table as New's deal does: for
    // a game in progress the player is asked first (MayResign), and once the file has loaded the
    // game is recorded as lost, as Resign records it. False, with nothing opened, when the
    // player keeps the game. A file that does not load leaves the game as it was, unrecorded;
    // one of another game is handed on (LoadGame).
    bool OpenSavedGame(const char* path);
    // Loads this game's autosave. A missing one is no failure to report; one that cannot be
    // used is set aside ("<name>.bad", ...) with a message, so that the next autosave does not
    // write over it.
    bool LoadAutosave();
    // What a check of a saved game found.
    enum class FileCheck {
        Opens,       // the file would open, or the check cannot be made here
        Refused,     // the file cannot be used: why says so
        Unlisted,    // the game it names is not one the game list starts
        CannotStart, // the game itself does not start (its definition does not read): why is
                     // the fault as the start would tell it, empty when it names none
    };
    struct SavedGameCheck {
        FileCheck verdict = FileCheck::Opens;
        std::string game; // the game the file names; "" when it cannot be read
        std::string why;  // Refused: "holds moves that do not replay", "is damaged", ...
    };
    // The one check of a saved game before it opens (the hand-over and Open, Restore): the file
    // read, the game it names found by its name or base name, and the file checked whole in a
    // game object of that game made with make and never started (CheckGameFile), as the
    // game's own load reads and replays it. Nothing is shown, played or drawn. Opens when no
    // such object can be made here (the start then says so). With autosaveOf, the file is that
    // game's autosave, which its start alone reads: a file of another game is refused.
    static SavedGameCheck CheckSavedGame(const char* path,
                                         const std::function<kovGame*(kovGameInfo*)>& make,
                                         const kovGameInfo* autosaveOf = nullptr);
    // Whether a saved game of this kind opens: read and replayed by LoadGame's own steps on a
    // pack and a table view of this object's own, off the table, before the object is started:
    // nothing of the running game (its table, window, deal number, random draws or sounds) is
    // touched and nothing is shown or played. Refused with why in words when it cannot; Opens
    // also when the check cannot be made here (a started object, a file naming another game),
    // the start then reporting it as it does. The object serves that one check and is then
    // deleted, never started.
    FileCheck CheckGameFile(const char* path, std::string& why);
    bool VerifyMoves();
    // Verifies again under what the deal took from outside the deal number (the calendar
    // year of the year deal) when the file was made in another year; false when nothing else
    // is worth a try.
    virtual bool VerifyMovesOfAnotherYear() { return false; }
    // "%s.quorvel", or "%s.quorvelc" in climb mode, with the game's base name.
    std::string GetAutosaveName() const;

    // --- access ----------------------------------------------------------------------------------
    kovGameInfo* GetGameInfo() const { return gameInfo; }
    kovDeck* GetDeck() const { return deck; }
    kovGraphics* GetGraphics() const { return graphics; }
    kovTimer* GetTimer() const { return timer; }
    kovStatistics* GetStatistics() const { return statistics; }
    kovMoveList* GetMoves() const { return moves; }
    kovMoveList* GetSnapshot() const { return snapshot; }
    bool IsResumed() const { return resumed; }

protected:
    // The deal number as the deal uses it: the low 32 bits of the stored value.
    static int32_t CurrentDeal();
    // The record's names; "" without a record or a name.
    const char* GameName() const;
    const char* BaseName() const;
    void ShowScore();
    // What the victory and statistics dialogs show about this game.
    kovGameReport Report() const;
    // The game's automatic moves, when it has them and the player's setting is on.
    void PlayAutomaticMoves();
    // The command state, then the win test.
    void RefreshStateAndWinTest();
    void EmptyHistory();
    void ReleaseSnapshot();
    void ReleaseGameObjects();
    // Steps shared by the start of a game and a change of player: resume the autosave of the
    // current player, or deal.
    void ResumeOrDeal();

    kovDeck* deck = nullptr;
    kovGraphics* graphics = nullptr;
    kovTimer* timer = nullptr;
    kovStatistics* statistics = nullptr;
    kovMoveList* moves = nullptr;
    kovMoveList* snapshot = nullptr;
    bool paused = true;
    bool resumed = false;
    // The close writes no autosave: written just before it, or given up by the player.
    bool autosaveDoneForClose = false;

private:
    // Whether closing the game writes its autosave.
    bool AutosaveDue() const;
    // Whether a saved game naming this game (by its name or its base name, as the game list
    // starts games) is this game's.
    bool IsOwnGameName(const char* name) const;
    // Writes the game to path without a word; false when it could not be written, with the
    // quoted file and why: "\"<path>\" (<reason>)" or "\"<path>\": the player folder ...".
    bool WriteQuietly(const char* path, std::string& reason);

    // Why a saved game could not be used, for the message the player gets.
    enum class LoadFailure { None, Unreadable, Oversized, Damaged, NoReplay, OtherGame };
    // False with the failure and, for a file that cannot be read, the system's error number.
    // A file is this game's when it names the game by its name or by its base name, as the
    // game list starts games. A file of another game is handed on to the application to start
    // that game (failure None), but for an autosave, which only this game writes: that one is
    // OtherGame.
    bool LoadGameFile(const char* path, LoadFailure& failure, int& error, bool autosave);
    // Why a saved game that kovSaveGame::Load refused failed: what the system would not give
    // (a folder, no regular file, over the limit, a read that fails) is no damage; only a file
    // read to its end can be damaged.
    static LoadFailure ReadFailure(const char* path, int& error);
    // "cannot be read (reason)", "is damaged", ...: the failure in words.
    static std::string DescribeFailure(LoadFailure failure, int error);

    // The game's record, not owned; the layers above reach it through GetGameInfo.
    kovGameInfo* gameInfo;
    // Expires when the game is deleted: a modal panel the game ran may return after its page
    // was closed under it, and must then touch nothing of the game.
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};
