// The application delegate: it builds the main window (the game list's window, with the start
// screen) and the play window with their menus, brings the interface up at launch, turns every
// menu action and key shortcut into a call on the current page or on the interface object,
// opens the files handed to the program and takes the interface down when the program quits.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QObject>
#include <QPointer>

#include "library/ui/clActionTarget.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeView;
class kovPlayField;

class QHideEvent;

// A hidden main window keeps no picture of itself: its backing store (a whole window of pixels)
// is shrunk when the program hides it and made again, and repainted, when it is shown.
void ReleaseHiddenWindowPixels(QWidget* window, QHideEvent* event);

// The main window: closing it quits the program.
class GameMenu : public QMainWindow {
public:
    GameMenu();
    // No menu of the toolkit's own on a right click: it would hide the toolbar behind the
    // back of the program, which stores the toolbar's state itself.
    QMenu* createPopupMenu() override { return nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// The play window: closing it ends the running game and brings the game list back.
class PlayField : public QMainWindow {
public:
    PlayField();
    QMenu* createPopupMenu() override { return nullptr; }
    kovPlayField* GetField() const { return field; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    kovPlayField* field = nullptr;
};

class QuorvelSolitaireEngine : public QObject, public clActionTarget {
public:
    QuorvelSolitaireEngine();
    ~QuorvelSolitaireEngine() override;

    // The outlets.
    QPointer<GameMenu> window;
    QPointer<PlayField> screen;
    QPointer<QWidget> tour;
    QPointer<QTreeView> games;
    QPointer<QLabel> launch;
    QPointer<QLineEdit> filter;
    QPointer<QComboBox> players;
    QPointer<QWidget> info;
    QPointer<QLabel> text;
    QPointer<QWidget> status;
    QPointer<QLabel> hint;

    // Builds the two windows with their menus, status bars and outlets (once).
    void CreateWindows();

    // The launch: windows attached, splash, interface up, start screen shown; the files
    // handed to the program open afterwards in a later turn, then those a later start handed
    // over while the program was starting.
    void ApplicationDidFinishLaunching();
    // The program quits when the interface closes (always, with force).
    bool ApplicationShouldTerminate();
    void ApplicationWillTerminate();
    // A file handed to the program: a saved game to open or a card set to install.
    bool OpenFile(const char* path);
    void OpenFiles(const std::vector<std::string>& paths);
    void SetLaunchFiles(std::vector<std::string> paths) { launchFiles = std::move(paths); }

    // Runs the action of the selector ("New:", "Quit:"); false for an unknown selector. The
    // sender is the window the action came from (null: the active window).
    bool Perform(const char* selector, QObject* sender = nullptr) override;
    // The delegate that gAppDelegate holds, or null.
    static QuorvelSolitaireEngine* Get();
    static std::vector<std::string> Selectors();
    // The first menu action of the window with the selector; null when none.
    QAction* FindAction(QMainWindow* in, const char* selector) const;

    // The quit flow, as the Quit: action and the main window's close box run it.
    void Quit();
    bool IsQuitting() const { return quitting; }
    // The program has ended: its pages are closed and freed.
    bool HasTerminated() const { return terminated; }

    // The start screen's commands: the selected game starts (a random one without a game row),
    // the search text filters the list.
    void LaunchGame();
    void HandleGameFilter();
    // Closes the window the command came from (null: the active window).
    void CloseWindow(QWidget* sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMainMenus(QMainWindow* target, bool playWindow);
    void Connect(QAction* action, QMainWindow* owner);
    void MenuNeedsUpdate(QMenu* menu);

    std::vector<std::string> launchFiles;
    bool quitting = false;
    bool terminated = false;
};
