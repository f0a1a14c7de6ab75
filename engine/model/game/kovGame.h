// kovGame: the page that the play field currently hosts (the game list or one running game).
// Every menu command, toolbar item, play-field event and victory-dialog button reaches the page
// as a call of one of these virtual operations; the defaults serve a page that has no use for
// the command.
#pragma once

#include <cstdint>

class clPoint;

class kovGame {
public:
    kovGame();
    virtual ~kovGame();

    kovGame(const kovGame&) = delete;
    kovGame& operator=(const kovGame&) = delete;

    // The slot order below is the order the callers know the operations by; keep it.
    virtual bool Initialize();
    virtual void Close();
    virtual void NewGame();
    virtual void SelectGame();
    virtual void NextGame();
    virtual void PreviousGame();
    virtual void RestartGame();
    virtual void RandomGame();
    virtual void OpenGame();
    virtual void SaveGame();
    virtual void Undo();
    virtual void Redo();
    virtual void SetSnapshot();
    virtual void BackToSnapshot();
    virtual void ShowHelp();
    virtual void Hint();
    virtual void AutoMove();
    virtual void TogglePause();
    virtual bool IsPaused();
    virtual void ShowStatistics();
    virtual void ToggleFavorite();
    virtual void ToggleGameSaving();
    virtual void ToggleAutoPlay();
    virtual void OnMouseDown(const clPoint& point);
    virtual void OnMouseUp(const clPoint& point);
    virtual void OnRightMouseDown(const clPoint& point);
    virtual void OnMouseMoved(const clPoint& point);
    virtual void OnMouseDragged(const clPoint& point);
    virtual void OnKeyDown(int32_t key);
    virtual void OnOptionsChanged();
    virtual void HandlePopupList();
    virtual void ChangePlayer(const char* name);
    virtual void Refresh();
    virtual void HandleGameFilter();
    virtual bool StoreSelection();
    virtual bool PlayGame(const char* name);
    virtual void OpenFile(const char* path);
    virtual void SelectView(int32_t command);
    virtual void Reset();
    virtual void LargeIcons();
    virtual void UpdateTitle();
};

// The current page; exactly one page is current while the application runs. Owned: the page
// is deleted through its virtual destructor when it is replaced.
extern kovGame* gCurrentGame;
