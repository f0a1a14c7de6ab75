// kovInterface: the application's interface object (gInterface). It holds the two status bars,
// the launch record by which a game is started from a file, and the game toolbar and touch bar,
// and offers the services the pages call: status texts, play-window invalidation, messages and
// yes/no questions, help, closing a game and launching another.
#pragma once

#include <cstdint>

#include "app/kovGameToolBar.h"
#include "app/kovGameTouchBar.h"

class clStatusBar;
class clWindow;
class kovGame;

class kovInterface {
public:
    static constexpr uint32_t kEventCommand = 1u << 20;
    static constexpr uint32_t kEventControl = 1u << 18;

    kovInterface();
    ~kovInterface();

    kovInterface(const kovInterface&) = delete;
    kovInterface& operator=(const kovInterface&) = delete;

    // Makes the status bars of the main and the play window and binds them to their views
    // ("info" and "text" in the main window, "status" and "hint" in the play window); throws
    // "clStatusBar::SetView" when a view is missing.
    void CreateStatusBars();
    void DeleteStatusBars();
    clStatusBar* GetPlayStatusBar() const { return playStatusBar; }
    clStatusBar* GetMainStatusBar() const { return mainStatusBar; }

    // --- pages -----------------------------------------------------------------------------------
    // The game list's page is made by the catalogue; until one is registered, no list can be
    // shown and InitGameList reports false.
    using PageMaker = kovGame* (*)();
    static void SetGameListMaker(PageMaker maker);
    bool InitGameList();
    bool Close(bool force);
    // Asks the application, in a later turn of the main loop, to close the running game and go
    // back to the game list.
    void CloseGame();
    // Copies the name (64) and path (1024) and asks, in a later turn of the main loop, to start
    // that game with that file. Nothing when either is null.
    void PostLaunchGame(const char* name, const char* path);
    void PostLaunchGame();
    void PostLaunchGameName(const char* name);
    void LaunchGameProxy();
    const char* GetLaunchName() const { return launchName; }
    const char* GetLaunchPath() const { return launchPath; }

    // --- status bars -----------------------------------------------------------------------------
    void ClearStatusPanes();
    void AddTimeField();
    void AddStatusPane(const char* text);
    void SetInfoText(const char* text);
    void SetGameNumberText(const char* text);
    void SetTimeText(const char* text);
    void SetPaneText(int32_t pane, const char* text);
    void SetPaneText(uint32_t pane, const char* text);
    void UpdateStatusBar();

    // --- play window -------------------------------------------------------------------------------
    void SetMinWindowSize(int width, int height);
    void GetClientSize(int& width, int& height) const;
    int GetClientHeight() const;
    void InvalidateWindow();
    void InvalidateRect(int left, int top, int width, int height);
    void UpdateScrollBars();
    void UpdateScrollRanges();
    void SetCardSize(int32_t mode);

    // --- modifier keys of the event being handled ---------------------------------------------
    void SetEventModifiers(uint32_t flags) { eventModifiers = flags; }
    bool IsCommandDown() const { return (eventModifiers & kEventCommand) != 0; }
    bool IsControlDown() const { return (eventModifiers & kEventControl) != 0; }

    // --- messages and questions --------------------------------------------------------------------
    void ShowMessage(const char* text, const char* unused = nullptr);
    bool Ask(const char* text, clWindow* window);

    // --- help --------------------------------------------------------------------------------------
    void ShowHelp();
    void ShowHelpAnchor(const char* anchor);

    kovGameToolBar& GetGameToolBar() { return gameToolBar; }
    kovGameTouchBar& GetGameTouchBar() { return gameTouchBar; }

    uint8_t rightButton = 0;

private:
    clStatusBar* mainStatusBar = nullptr;
    clStatusBar* playStatusBar = nullptr;
    char launchName[64] = {};
    char launchPath[1024] = {};
    uint32_t eventModifiers = 0;
    kovGameToolBar gameToolBar;
    kovGameTouchBar gameTouchBar;
};

extern kovInterface gInterface;
