// kovInterface: the application's interface object (gInterface). It holds the two status bars,
// the launch record by which a game is started from a file, and the game toolbar and touch bar,
// and offers the services the pages call: status texts, play-window invalidation, messages and
// yes/no questions, help, closing a game and launching another.
//
// Its operations are the entry points; the work of each concern is done by a piece of its own:
// the status bars (kovStatusPanes), the play field's input and edge scroll (kovInputRouter), the
// current page and the launch record (kovPageSwitcher), the card-set commands
// (kovCardSetCommands) and the statistics backup (kovBackupCommands). Its dialogs, messages,
// help and web pages are in kovInterfaceDialogs.cpp, the play window's geometry in
// kovInterfacePlayWindow.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/kovGameToolBar.h"
#include "app/kovGameTouchBar.h"
#include "app/kovInputRouter.h"
#include "app/kovMainToolBar.h"
#include "app/kovMainTouchBar.h"
#include "app/kovPageSwitcher.h"
#include "app/kovStatusPanes.h"
#include "catalogue/view/kovGameListHost.h"
#include "engine/model/game/kovApplicationPort.h"
#include "library/clPoint.h"
#include "library/clRect.h"
#include "platform/PortSlot.h"
#include "table/kovPlayWindowPort.h"
#include "table/kovTimer.h"
#include "platform/WebBrowser.h"

namespace platform::qt {
class QtFilePanels;
}

class KOVDialog;
class QWidget;
class clStatusBar;
class clWindow;
class kovGame;
class kovPlayField;

// The interface object is the application's side of the engine's and the table's ports: the
// run function installs it (InstallPorts) as the application, the play window and the clock's
// display.
class kovInterface : public kovApplicationPort,
                     public kovPlayWindowPort,
                     public kovTimerDisplay,
                     public kovGameListHost {
public:
    static constexpr uint32_t kEventCommand = kovInputRouter::kEventCommand;
    static constexpr uint32_t kEventControl = kovInputRouter::kEventControl;

    kovInterface();
    ~kovInterface() override;

    // Installs this object as the application port, the play window port and the clock's
    // display, and the toolkit's file panels.
    void InstallPorts();
    // Takes the toolkit's file panels out and frees them. The run function calls it before the
    // application object goes: a panel freed after it would crash the program on quitting.
    void ReleaseFilePanels();
    // The window the player works in, which dialogs are modal for: the play window while a
    // game runs, else the main window (null before the windows are attached).
    static QWidget* FrontWindow();

    kovInterface(const kovInterface&) = delete;
    kovInterface& operator=(const kovInterface&) = delete;

    // Makes the status bars of the main and the play window and binds them to their views
    // ("info" and "text" in the main window, "status" and "hint" in the play window); throws
    // "clStatusBar::SetView" when a view is missing.
    void CreateStatusBars();
    void DeleteStatusBars();
    clStatusBar* GetPlayStatusBar() const { return statusPanes.GetPlay(); }
    clStatusBar* GetMainStatusBar() const { return statusPanes.GetMain(); }

    // --- bring-up and shut-down ------------------------------------------------------------------
    // Loads the games files and the groups, the card set (through the start-up page), binds the
    // status bars, readies the card images and the sounds, makes the game list current,
    // restores the window frames and shows the main window. False, with everything it built
    // taken down again, when a step fails; the failing step shows its own message.
    bool Initialize();
    // Frees the pages, the games list and the groups and saves the options.
    void Terminate();
    void RestoreWindowFrames();
    // Sizes the hidden play window's widgets to its frame, as showing it would.
    void LayOutPlayWindow();
    void SaveWindowFrames();
    kovGame* GetStartupPage() const { return startupPage; }
    // The games files Initialize reads: the built-in file in the resource folder and the
    // player's file in the data folder.
    static constexpr const char* kBuiltInGames = "lark1.kovgames";
    static constexpr const char* kCustomGames = "custom.kovgames";

    // --- files handed to the application -------------------------------------------------------
    // A card set ("*.cards", any case) is installed; any other file is opened as a saved game,
    // after those that came before it (climb mode off once the running game gave way).
    void OpenFile(const char* path);
    // The files in their order, as OpenFile opens each.
    void OpenFiles(const std::vector<std::string>& paths);
    // Copies the card set into the data folder (replacing an older copy), rescans the card
    // sets and makes it the face and symbol set.
    void InstallCardSet(const char* path);

    // --- view and options ----------------------------------------------------------------------
    void ToggleClimbMode() override;
    // The custom size checked in both windows' card sizes (nothing on the start screen, which
    // has no table to measure).
    void SetCustomCardSize();
    // The card size the menus show: a mode (kovCardSize), or -1 for the custom size (chosen
    // from the menu, or a range of sizes from the stored options).
    int32_t CurrentCardSize() const;
    // Checks the current card size, and no other, in the Card Size submenu of both windows.
    void CheckCardSizes();
    void SetCardSet(int32_t index);
    // Fills the card-set submenu (item 7 of the Preferences menu) of both windows, one item a
    // card set, the current one checked.
    void FillCardSetMenus();
    void ChooseCardBack();
    void ShowOptions();
    void ShowHighScores();
    void ShowHelpCenter();
    void CloseQuickLaunch() override;

    // --- web pages -------------------------------------------------------------------------------
    static constexpr const char* kSiteAddress = platform::kWebSiteAddress;
    // "<site><name><suffix>.html?<query>"; nothing for a null name.
    void OpenWebPage(const char* name, const char* suffix = nullptr);
    // "<address>?<query>"; nothing for a null address. Where no score server is set the player
    // is told that online scores are not available instead.
    void OpenScorePage(const char* address);
    // True when the address names a score server; otherwise tells the player, over the window
    // in front, that online scores are not available here. Every score command asks this first.
    bool ScoresAvailable(const char* address);
    // Opens the address in the user's browser; the result becomes the pending system error
    // code (0 when it opened). Nothing for null.
    void OpenURL(const char* text);

    // --- pages -----------------------------------------------------------------------------------
    // The game list's page is made by the catalogue; until a maker is installed, no list can
    // be shown and InitGameList reports false. Returns the maker it replaces.
    static kovGameListMaker* SetGameListMaker(kovGameListMaker* maker);
    bool InitGameList();
    // False, with nothing closed, when the running game's autosave fails and the player keeps
    // the game open (SaveGameBeforeClose).
    bool Close(bool force);
    // The gate every close or replacement of the running game goes through (the close box,
    // Close, Quit, a game launched from a file or by name, a change of player): the game's
    // autosave is written before the game closes. When it cannot be written the player is told
    // why and chooses: close without saving (true) or keep the game open (false, the default
    // answer). True when no game runs or nothing needs saving. What replaces the game, when
    // something does ("open \"a.quorvel\""), is named in the question; a game something
    // replaces that no autosave keeps is resigned as New resigns it instead (the player asked
    // "Do you want to resign the current game?" where the player's option asks; false when the
    // player keeps it).
    bool SaveGameBeforeClose(const char* replacing = nullptr);
    // Asks the application, in a later turn of the main loop, to close the running game and go
    // back to the game list.
    void CloseGame() override;
    // Close (false) for the play window that closes; when no game list can come back the
    // program quits instead of running on without a window.
    void ClosePlayWindow();
    // Copies the name (64) and path (1024) and asks, in a later turn of the main loop, to start
    // that game with that file. Nothing when either is null.
    void PostLaunchGame(const char* name, const char* path) override;
    void PostLaunchGame();
    void PostLaunchGameName(const char* name);
    void LaunchGameProxy();
    const char* GetLaunchName() const { return pages.GetLaunchName(); }
    // The saved games handed to the program that it ends before opening or telling, taken.
    std::vector<std::string> TakeUnopenedFiles() { return pages.TakeUnopened(); }
    const char* GetLaunchPath() const { return pages.GetLaunchPath(); }

    // --- status bars -----------------------------------------------------------------------------
    void ClearStatusPanes() override;
    void AddTimeField() override;
    void AddStatusPane(const char* text) override;
    void SetInfoText(const char* text) override;
    void SetGameNumberText(const char* text) override;
    void SetTimeText(const char* text);
    void SetPaneText(int32_t pane, const char* text) override;
    void SetPaneText(uint32_t pane, const char* text);
    void UpdateStatusBar() override;

    // --- play window -------------------------------------------------------------------------------
    void SetMinWindowSize(int width, int height) override;
    void GetClientSize(int& width, int& height) const override;
    // The client height alone. Nothing in the program asks for it: it stays with the other
    // play-window sizes the pages may ask for.
    int GetClientHeight() const;
    // The same sizes as signed 16-bit values, unclamped; GetClientRect is made from them.
    void GetClientSize16(int& width, int& height) const;
    void InvalidateWindow() override;
    void InvalidateRect(int left, int top, int width, int height);
    // The same for a rectangle given by its edges.
    void InvalidateFrame(const clRect& rect);
    // The client area as a 16-bit rectangle from (0, 0).
    clRect GetClientRect() const;
    void UpdateScrollBars() override;
    void UpdateScrollRanges() override;
    void ResetScrollPosition() override;
    void SetCardSize(int32_t mode) override;

    // --- modifier keys of the event being handled ---------------------------------------------
    void SetEventModifiers(uint32_t flags) { input.SetEventModifiers(flags); }
    bool IsCommandDown() const override { return input.IsCommandDown(); }
    bool IsControlDown() const override { return input.IsControlDown(); }
    bool IsRightButtonDown() const override { return input.IsRightButtonDown(); }

    // --- messages and questions --------------------------------------------------------------------
    void ShowMessage(const char* text, const char* unused = nullptr) override;
    bool Ask(const char* text, clWindow* window);
    // The same over a bare window, and over a dialog controller's window (false when it has
    // none). The dialogs ask over their window wrappers (above) and nothing calls these two;
    // they stay as the forms of the question for a window that has no wrapper.
    bool AskWindow(const char* text, QWidget* window);
    bool AskController(const char* text, KOVDialog* controller);
    // Over the play window.
    bool Ask(const char* text) override;

    // --- windows, menus and bars of a running game ----------------------------------------------
    void SetMainTitle(const char* text) override;
    void SetPlayTitle(const char* text) override;
    void HideMainWindow() override;
    void ActivatePlayWindow() override;
    void InvalidatePlayWindow() override;
    void UpdatePlayWindow() override;
    bool HasPlayWindow() const override;
    void RefreshCurrentPage() override;
    void SetupGameMenus(bool climbMode) override;
    void ShowCommandState(const kovCommandState& state) override;
    void CheckFavorite(bool favorite) override;
    void CloseSplashScreen() override;

    // --- the dialogs of a running game ------------------------------------------------------------
    bool RunVictoryDialog(const kovGameReport& report) override;
    bool RunDealSelector(int32_t& deal) override;
    void ShowStatisticsDialog(const kovGameReport& report) override;
    // The high-scores command: every game's scores, submittable.

    // --- the clock's display: the play window's time field, when the player wants it -----------
    bool IsShown() const override;
    void ShowTime(const char* text) override;

    // --- help --------------------------------------------------------------------------------------
    void ShowHelp() override;
    void ShowHelpAnchor(const char* anchor) override;

    // --- the play field: its widget's events, at widget pixels (y from the top) ------------------
    // The widget that shows the table; its size is the play window's client size. Null: none.
    void BindPlayField(kovPlayField* field);
    kovPlayField* GetPlayField() const { return input.GetPlayField(); }
    // Each reaches the current page at the play-field point, unless there is none or it is
    // paused; a press outside the field (a negative coordinate) reaches no page.
    void MouseDown(double x, double y);
    void MouseUp(double x, double y);
    void RightMouseDown(double x, double y);
    // Each arms the edge scroll near an edge of a field larger than the widget, then reaches the
    // page; a drag held at an edge scrolls on (kovInputRouter).
    void MouseDragged(double x, double y);
    void MouseMoved(double x, double y);
    void PointerLeft() { input.PointerLeft(); }
    // The wheel scrolls the field by (dx, dy) pixels (kovInputRouter::Wheel).
    void Wheel(int dx, int dy) { input.Wheel(dx, dy); }
    // Escape pauses or resumes a running game; any other key reaches a page that is not paused.
    void KeyDown(signed char c);
    // The play-field point of a widget point: the scroll position added, each part 16 bits.
    clPoint ToFieldPoint(double x, double y) const;
    // Within this distance of an edge the pointer scrolls the field.
    static constexpr double kEdgeDistance = kovInputRouter::kEdgeDistance;
    // Pixels the field scrolls at each firing of the edge timer, which fires once, 0.02 s after
    // it is armed.
    static constexpr int kEdgeScrollStep = kovInputRouter::kEdgeScrollStep;
    static constexpr int kEdgeScrollMilliseconds = kovInputRouter::kEdgeScrollMilliseconds;
    static constexpr int kWheelLineStep = kovInputRouter::kWheelLineStep;
    // Arms the edge timer to scroll by (dx, dy) when no timer runs, the field is larger than
    // the widget and the player wants it (option "autoscroll").
    void StartScrollTimer(int dx, int dy);
    bool IsScrollTimerRunning() const { return input.IsScrollTimerRunning(); }

    // --- the game list's host: the running game a chosen game becomes ---------------------------
    kovGame* MakeGame(kovGameInfo* record) override;
    // Backup: the save panel names a folder that receives every player's files. Restore: the
    // backup folder chosen with the folder panel.
    void BackupStatistics() override;
    void RestoreStatistics() override;

    kovGameToolBar& GetGameToolBar() { return gameToolBar; }
    kovGameTouchBar& GetGameTouchBar() { return gameTouchBar; }
    kovMainToolBar& GetMainToolBar() { return mainToolBar; }
    kovMainTouchBar& GetMainTouchBar() { return mainTouchBar; }

private:
    // The play field's size, or the screen window's while there is no play field.
    void ReadClientSize(int& width, int& height) const;

    kovGame* startupPage = nullptr;
    bool customCardSize = false; // "Custom..." chosen since the last size
    std::unique_ptr<platform::qt::QtFilePanels> filePanels;
    kovStatusPanes statusPanes;
    kovInputRouter input;
    kovPageSwitcher pages{*this};
    kovGameToolBar gameToolBar;
    kovGameTouchBar gameTouchBar;
    kovMainToolBar mainToolBar;
    kovMainTouchBar mainTouchBar;
};

extern kovInterface gInterface;

// Installs a recording maker for the life of the object (tests).
using kovScopedGameListMaker =
    platform::ScopedPort<kovRecordingGameListMaker, &kovInterface::SetGameListMaker>;
