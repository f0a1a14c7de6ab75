// kovApplicationPort: everything a running game asks of the application that hosts it. The
// engine calls the installed port; the application's interface object implements it and the
// run function installs it. Without an application (tests, tools) a silent port answers: it
// shows nothing, declines every question and dialog, and reports no key or button held.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/PortSlot.h"

class kovGraphics;
class kovMoveList;
class kovStatistics;

// The enabled and checked states that the menus, the game toolbar and the game touch bar show
// for a running game.
struct kovCommandState {
    bool favorite = false;          // "Include in Favorites" checked
    bool undo = false;              // "Undo" enabled
    bool redo = false;              // "Redo" enabled
    bool backToSnapshot = false;    // "Back to Snapshot" enabled
    bool hint = false;              // "Hint" enabled
    bool autoMove = false;          // "AutoMove" enabled
    bool paused = false;            // "Pause" checked
    bool autoPlayEnabled = false;   // "AutoPlay" enabled
    bool autoPlayChecked = false;   // "AutoPlay" checked
    bool gameSavingEnabled = false; // "Game Saving" enabled
    bool gameSavingChecked = false; // "Game Saving" checked
    bool newAndSelect = false;      // the New and Select items of the game bars enabled

    bool operator==(const kovCommandState&) const = default;
};

// What the dialogs of a running game show about it.
struct kovGameReport {
    const char* name = "";
    const char* base = "";
    int32_t mode = 0; // the game's code
    kovStatistics* statistics = nullptr;
    kovGraphics* graphics = nullptr;
    kovMoveList* moves = nullptr;
};

class kovApplicationPort {
public:
    virtual ~kovApplicationPort() = default;

    // --- status bars -----------------------------------------------------------------------------
    virtual void SetInfoText(const char* text) = 0;
    virtual void ClearStatusPanes() = 0;
    virtual void AddStatusPane(const char* text) = 0;
    virtual void AddTimeField() = 0;
    virtual void SetPaneText(int32_t pane, const char* text) = 0;
    virtual void SetGameNumberText(const char* text) = 0;
    virtual void UpdateStatusBar() = 0;
    virtual void SetCardSize(int32_t mode) = 0;

    // --- windows -----------------------------------------------------------------------------------
    virtual void SetMainTitle(const char* text) = 0;
    virtual void SetPlayTitle(const char* text) = 0;
    // The game list's window goes out of sight when a game starts; the play window comes to
    // the front once the game is up.
    virtual void HideMainWindow() = 0;
    virtual void ActivatePlayWindow() = 0;
    // Marks the play window's client area for the next display pass.
    virtual void InvalidateWindow() = 0;
    // Marks every view of the play window for the next display pass.
    virtual void InvalidatePlayWindow() = 0;
    // Draws at once whatever of the play window is marked.
    virtual void UpdatePlayWindow() = 0;

    // --- command state -------------------------------------------------------------------------------
    // Makes the play window's menus the main menus; the game menu's deal commands are off in
    // climb mode.
    virtual void SetupGameMenus(bool climbMode) = 0;
    virtual void ShowCommandState(const kovCommandState& state) = 0;
    virtual void CheckFavorite(bool favorite) = 0;

    // --- questions and messages ------------------------------------------------------------------------
    // A yes/no question over the play window; true for Yes.
    virtual bool Ask(const char* text) = 0;
    virtual void ShowMessage(const char* text, const char* unused = nullptr) = 0;

    // --- pages -----------------------------------------------------------------------------------------
    virtual void CloseGame() = 0;
    virtual void PostLaunchGame(const char* name, const char* path) = 0;
    virtual void CloseSplashScreen() = 0;

    // --- help ------------------------------------------------------------------------------------------
    virtual void ShowHelp() = 0;
    virtual void ShowHelpAnchor(const char* anchor) = 0;

    // --- the dialogs of a running game -------------------------------------------------------------------
    // Runs the victory dialog (its climb form in climb mode); true when it was left with OK.
    virtual bool RunVictoryDialog(const kovGameReport& report) = 0;
    // Runs the deal selector over the play window, showing the deal; true (and the chosen deal
    // in it) when a deal was confirmed.
    virtual bool RunDealSelector(int32_t& deal) = 0;
    virtual void ShowStatisticsDialog(const kovGameReport& report) = 0;

    // --- the input event being handled --------------------------------------------------------------------
    virtual bool IsControlDown() const = 0;
    virtual bool IsCommandDown() const = 0;
    // True while a right press is passed to the current game.
    virtual bool IsRightButtonDown() const = 0;
};

// Shows nothing; declines every question and dialog; no key or button is held.
class kovSilentApplication : public kovApplicationPort {
public:
    void SetInfoText(const char*) override {}
    void ClearStatusPanes() override {}
    void AddStatusPane(const char*) override {}
    void AddTimeField() override {}
    void SetPaneText(int32_t, const char*) override {}
    void SetGameNumberText(const char*) override {}
    void UpdateStatusBar() override {}
    void SetCardSize(int32_t) override {}
    void SetMainTitle(const char*) override {}
    void SetPlayTitle(const char*) override {}
    void HideMainWindow() override {}
    void ActivatePlayWindow() override {}
    void InvalidateWindow() override {}
    void InvalidatePlayWindow() override {}
    void UpdatePlayWindow() override {}
    void SetupGameMenus(bool) override {}
    void ShowCommandState(const kovCommandState&) override {}
    void CheckFavorite(bool) override {}
    bool Ask(const char*) override { return false; }
    void ShowMessage(const char*, const char* = nullptr) override {}
    void CloseGame() override {}
    void PostLaunchGame(const char*, const char*) override {}
    void CloseSplashScreen() override {}
    void ShowHelp() override {}
    void ShowHelpAnchor(const char*) override {}
    bool RunVictoryDialog(const kovGameReport&) override { return false; }
    bool RunDealSelector(int32_t&) override { return false; }
    void ShowStatisticsDialog(const kovGameReport&) override {}
    bool IsControlDown() const override { return false; }
    bool IsCommandDown() const override { return false; }
    bool IsRightButtonDown() const override { return false; }
};

// Records what the game shows and asks (tests). Questions get the set answer; the deal
// selector and the victory dialog the set outcome; the input state is what the test sets.
class kovRecordingApplication : public kovSilentApplication {
public:
    struct Launch {
        std::string name;
        std::string path;
    };

    void SetInfoText(const char* text) override;
    void ClearStatusPanes() override;
    void AddStatusPane(const char* text) override;
    void AddTimeField() override;
    void SetPaneText(int32_t pane, const char* text) override;
    void SetGameNumberText(const char* text) override;
    void UpdateStatusBar() override { ++statusBarUpdates; }
    void SetCardSize(int32_t mode) override { cardSizes.push_back(mode); }
    void SetMainTitle(const char* text) override;
    void SetPlayTitle(const char* text) override;
    void HideMainWindow() override { mainWindowShown = false; }
    void ActivatePlayWindow() override { playWindowShown = true; }
    void InvalidateWindow() override { ++invalidations; }
    void InvalidatePlayWindow() override { ++invalidations; }
    void UpdatePlayWindow() override { ++updates; }
    void SetupGameMenus(bool climbMode) override;
    void ShowCommandState(const kovCommandState& state) override;
    void CheckFavorite(bool favorite) override { commands.favorite = favorite; }
    bool Ask(const char* text) override;
    void ShowMessage(const char* text, const char* unused = nullptr) override;
    void CloseGame() override { ++closeRequests; }
    void PostLaunchGame(const char* name, const char* path) override;
    void CloseSplashScreen() override { ++splashCloses; }
    void ShowHelp() override { helpAnchors.emplace_back("contents"); }
    void ShowHelpAnchor(const char* anchor) override;
    bool RunVictoryDialog(const kovGameReport& report) override;
    bool RunDealSelector(int32_t& deal) override;
    void ShowStatisticsDialog(const kovGameReport& report) override;
    bool IsControlDown() const override { return controlDown; }
    bool IsCommandDown() const override { return commandDown; }
    bool IsRightButtonDown() const override { return rightButtonDown; }

    // --- the answers -------------------------------------------------------------------------
    bool answer = false;     // to every question
    bool victoryOK = false;  // the victory dialog left with OK
    bool dealChosen = false; // the deal selector confirmed ...
    int32_t chosenDeal = 0;  // ... with this deal
    // Runs while the victory dialog is up (its New, Next and Previous buttons call the game).
    std::function<void()> duringVictory;
    bool controlDown = false;
    bool commandDown = false;
    bool rightButtonDown = false;

    // --- the record ---------------------------------------------------------------------------
    // Status panes as shown: "" for a pane added without text; the time field apart.
    std::vector<std::string> panes;
    std::string timeText;
    bool hasTimeField = false;
    std::string infoText;
    std::string mainTitle;
    std::string playTitle;
    bool mainWindowShown = true;
    bool playWindowShown = false;
    int statusBarUpdates = 0;
    int invalidations = 0;
    int updates = 0;
    std::vector<int32_t> cardSizes;
    // The game menu's deal commands (New, Select, Next, Previous) as the menus show them.
    bool dealCommandsEnabled = true;
    int menuSetups = 0;
    kovCommandState commands;
    int commandUpdates = 0;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    int closeRequests = 0;
    std::vector<Launch> launches;
    int splashCloses = 0;
    std::vector<std::string> helpAnchors;
    std::vector<kovGameReport> victories;
    std::vector<int32_t> dealSelections; // the deal each selector showed
    std::vector<kovGameReport> statistics;
};

// Installs a port (null: the silent default) and returns the one it replaces.
kovApplicationPort* SetApplicationPort(kovApplicationPort* port);
// The installed port, or the silent default.
kovApplicationPort& GetApplicationPort();

// Installs a recording port for the life of the object (tests).
using kovScopedApplication = platform::ScopedPort<kovRecordingApplication, &SetApplicationPort>;
