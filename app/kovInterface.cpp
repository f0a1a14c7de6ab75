#include "app/kovInterface.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <strings.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QUrl>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QWidget>

#include "app/kovCardBacksDialog.h"
#include "app/QuorvelSolitaireEngine.h"
#include "app/kovHelpCenter.h"
#include "app/kovMessageBox.h"
#include "app/kovPlayField.h"
#include "app/kovPreferencesDialog.h"
#include "app/kovPreferencesHost.h"
#include "app/kovQuickLaunch.h"
#include "app/kovPromptDialog.h"
#include "app/kovSelectDialog.h"
#include "app/kovSplashScreen.h"
#include "app/kovHighScoresDialog.h"
#include "app/kovStatisticsDialog.h"
#include "app/kovVictoryDialog.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "library/clError.h"
#include "library/clFileFind.h"
#include "library/clRandom.h"
#include "catalogue/view/kovGameList.h"
#include "catalogue/kovStatistics.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovGame.h"
#include "library/clDataFile.h"
#include "library/clString.h"
#include "library/ui/clMenu.h"
#include "library/ui/clStatusBar.h"
#include "library/ui/clWindow.h"
#include "platform/FilePanels.h"
#include "platform/MainQueue.h"
#include "platform/WebBrowser.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/ModalService.h"
#include "platform/qt/QtFilePanels.h"
#include "platform/qt/QtWaitCursor.h"
#include "table/kovAudio.h"
#include "catalogue/kovCardSetInfo.h"
#include "table/kovDisplay.h"
#include "table/kovTimer.h"

kovInterface gInterface;

namespace {
platform::PortSlot<kovGameListMaker>& GameListMaker()
{
    static kovSilentGameListMaker silent;
    static platform::PortSlot<kovGameListMaker> slot(silent);
    return slot;
}

// The start screen is the catalogue's game list.
class ListPageMaker : public kovGameListMaker {
public:
    kovGame* MakeGameList() override { return new kovGameList(); }
};

// Menu positions of the play window's main menu (0 is the application menu).
constexpr int kGameMenu = 1;
constexpr int kEditMenu = 2;
constexpr int kOptionsMenu = 3;

constexpr const char* kCardSizeItems[] = {"Automatic", "Huge", "Large", "Medium", "Small", "Tiny"};

clStatusBar* MakeStatusBar(clWindow& window, const char* barName, const char* textName)
{
    QWidget* root = window.GetWindow();
    if (root == nullptr)
        throw "clStatusBar::SetView";
    auto* bar = new clStatusBar(window);
    if (!bar->SetView(root->findChild<QWidget*>(barName), root->findChild<QLabel*>(textName))) {
        delete bar;
        throw "clStatusBar::SetView";
    }
    return bar;
}
} // namespace

kovInterface::kovInterface() = default;

kovInterface::~kovInterface()
{
    DeleteStatusBars();
    delete startupPage;
    startupPage = nullptr;
    // A panel outliving the application object cannot be freed any more: the program is
    // ending, and freeing it would crash.
    if (filePanels != nullptr && QCoreApplication::instance() == nullptr)
        (void)filePanels.release();
}

void kovInterface::InstallPorts()
{
    SetApplicationPort(this);
    SetPlayWindowPort(this);
    SetGameListHost(this);
    static kovApplicationPreferencesHost preferencesHost;
    SetPreferencesHost(&preferencesHost);
    static ListPageMaker listMaker;
    SetGameListMaker(&listMaker);
    kovTimer::SetDisplay(this);
    static platform::qt::QtWaitCursor waitCursor;
    platform::SetWaitCursor(&waitCursor);
    if (filePanels == nullptr) {
        filePanels = std::make_unique<platform::qt::QtFilePanels>(
            [] { return FrontWindow(); },
            [] {
                char path[1024];
                return clDataFile::GetPath(path, sizeof path, "") ? std::string(path)
                                                                  : std::string();
            });
    }
    platform::SetFilePanels(filePanels.get());
}

QWidget* kovInterface::FrontWindow()
{
    QWidget* play = gScreenWindow.GetWindow();
    QWidget* main = gMainWindow.GetWindow();
    if (gOptions.gameListActive || play == nullptr)
        return main != nullptr ? main : play;
    return play;
}

void kovInterface::ReleaseFilePanels()
{
    if (filePanels == nullptr)
        return;
    if (&platform::GetFilePanels() == filePanels.get())
        platform::SetFilePanels(nullptr);
    filePanels.reset();
}

void kovInterface::CreateStatusBars()
{
    DeleteStatusBars();
    mainStatusBar = MakeStatusBar(gMainWindow, "info", "text");
    try {
        playStatusBar = MakeStatusBar(gScreenWindow, "status", "hint");
    } catch (...) {
        DeleteStatusBars();
        throw;
    }
    mainStatusBar->Layout(0, 0);
    playStatusBar->Layout(0, 0);
}

void kovInterface::DeleteStatusBars()
{
    delete playStatusBar;
    playStatusBar = nullptr;
    delete mainStatusBar;
    mainStatusBar = nullptr;
}

// --- pages -----------------------------------------------------------------------------------------

kovGameListMaker* kovInterface::SetGameListMaker(kovGameListMaker* maker)
{
    return GameListMaker().Install(maker);
}

kovGame* kovInterface::MakeGame(kovGameInfo* record)
{
    return record != nullptr ? new kovSolitaireGame(record) : nullptr;
}

kovGame* kovRecordingGameListMaker::MakeGameList()
{
    ++made;
    return new kovGame();
}

bool kovInterface::InitGameList()
{
    if (gCurrentGame != nullptr) {
        gCurrentGame->Close();
        delete gCurrentGame;
        gCurrentGame = nullptr;
    }
    kovGame* list = GameListMaker().Get().MakeGameList();
    if (list == nullptr)
        return false;
    gCurrentGame = list;
    if (!list->Initialize()) {
        delete list;
        gCurrentGame = nullptr;
        return false;
    }
    gScreenWindow.Hide();
    return true;
}

bool kovInterface::Close(bool force)
{
    const bool listCurrent = gCurrentGame != nullptr && gCurrentGame->StoreSelection();
    if (gCurrentGame != nullptr && !listCurrent && !force) {
        if (InitGameList()) {
            gMainWindow.Activate();
            return false;
        }
    }
    SaveWindowFrames();
    gMainWindow.Hide();
    DeleteStatusBars();
    if (gCurrentGame != nullptr) {
        gCurrentGame->Close();
        delete gCurrentGame;
        gCurrentGame = nullptr;
    }
    gMainWindow.Release();
    return true;
}

// The play window closes in a later turn: the caller runs inside the page that closing deletes.
void kovInterface::CloseGame()
{
    platform::MainQueue::Post([] { gInterface.ClosePlayWindow(); });
}

void kovInterface::ClosePlayWindow()
{
    if (!Close(false))
        return;
    // No list could come back: with no window left the program ends, the usual way.
    if (QuorvelSolitaireEngine* delegate = QuorvelSolitaireEngine::Get())
        delegate->Quit();
    else
        QCoreApplication::quit();
}

void kovInterface::PostLaunchGame(const char* name, const char* path)
{
    if (name == nullptr || path == nullptr)
        return;
    clString::Copy(launchName, sizeof(launchName), name);
    clString::Copy(launchPath, sizeof(launchPath), path);
    PostLaunchGame();
}

void kovInterface::PostLaunchGame()
{
    platform::MainQueue::Post([] { gInterface.LaunchGameProxy(); });
}

void kovInterface::PostLaunchGameName(const char* name)
{
    if (name == nullptr)
        return;
    clString::Copy(launchName, sizeof(launchName), name);
    launchPath[0] = '\0';
    PostLaunchGame();
}

void kovInterface::LaunchGameProxy()
{
    if (gCurrentGame == nullptr)
        return;
    if (!gCurrentGame->StoreSelection()) {
        // A running game gives way to the game list, which starts the launched game.
        gCurrentGame->Close();
        delete gCurrentGame;
        gCurrentGame = GameListMaker().Get().MakeGameList();
        if (gCurrentGame == nullptr)
            return;
    }
    if (launchName[0] != '\0') {
        if (!gCurrentGame->PlayGame(launchName)) {
            gCurrentGame->Initialize();
            // A saved game of a game this list does not hold (or that cannot start) is not
            // silently dropped: the player learns which file and game it was.
            if (launchPath[0] != '\0') {
                char message[1400];
                clString::Format(message, sizeof(message),
                                 "The saved game \"%s\" belongs to the game \"%s\", which "
                                 "cannot be started here. The file is left as it is.",
                                 launchPath, launchName);
                ShowMessage(message);
            }
            return;
        }
        gCurrentGame->OpenFile(launchPath);
        return;
    }
    gCurrentGame->OpenFile(launchPath);
}

// --- status bars -------------------------------------------------------------------------------------

void kovInterface::ClearStatusPanes()
{
    if (playStatusBar != nullptr)
        playStatusBar->Destroy();
}

void kovInterface::AddTimeField()
{
    if (playStatusBar != nullptr)
        playStatusBar->SetTrailingField(" 00:00.0");
    SetTimeText(" 00:00.0");
}

void kovInterface::AddStatusPane(const char* text)
{
    if (playStatusBar == nullptr || text == nullptr)
        return;
    const uint32_t pane = playStatusBar->GetFieldCount();
    playStatusBar->AddField(text);
    playStatusBar->SetFieldText(pane, text);
}

void kovInterface::SetInfoText(const char* text)
{
    if (text == nullptr)
        return;
    if (mainStatusBar != nullptr)
        mainStatusBar->SetText(text);
    if (playStatusBar != nullptr)
        playStatusBar->SetText(text);
}

void kovInterface::SetGameNumberText(const char* text) { SetPaneText(0, text); }

void kovInterface::SetTimeText(const char* text)
{
    if (playStatusBar != nullptr)
        playStatusBar->SetTrailingText(text);
}

void kovInterface::SetPaneText(int32_t pane, const char* text)
{
    if (pane < 0)
        return;
    SetPaneText(static_cast<uint32_t>(pane), text);
}

void kovInterface::SetPaneText(uint32_t pane, const char* text)
{
    if (playStatusBar == nullptr || text == nullptr || pane >= playStatusBar->GetFieldCount())
        return;
    playStatusBar->SetFieldText(pane, text);
}

void kovInterface::UpdateStatusBar()
{
    if (playStatusBar != nullptr) {
        playStatusBar->Layout(0, 0);
        if (gOptions.statusbar)
            playStatusBar->Show();
        else
            playStatusBar->Hide();
    }
    if (gCurrentGame != nullptr) {
        gCurrentGame->OnOptionsChanged();
        if (!gOptions.gameListActive)
            gCurrentGame->OnOptionsChanged();
    }
}

// --- play window -----------------------------------------------------------------------------------

void kovInterface::SetMinWindowSize(int width, int height)
{
    if (width >= 1 && height >= 1)
        gScreenWindow.SetMinSize(width, height);
}

void kovInterface::ReadClientSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (playField != nullptr) {
        width = playField->width();
        height = playField->height();
    } else {
        gScreenWindow.GetClientSize(width, height);
    }
}

void kovInterface::GetClientSize(int& width, int& height) const
{
    int w = 0;
    int h = 0;
    ReadClientSize(w, h);
    width = w < 0 ? 0 : w;
    height = h < 0 ? 0 : h;
}

void kovInterface::GetClientSize16(int& width, int& height) const
{
    int w = 0;
    int h = 0;
    ReadClientSize(w, h);
    width = static_cast<int16_t>(w);
    height = static_cast<int16_t>(h);
}

int kovInterface::GetClientHeight() const
{
    int width = 0;
    int height = 0;
    GetClientSize(width, height);
    return height;
}

void kovInterface::InvalidateWindow()
{
    int width = 0;
    int height = 0;
    GetClientSize(width, height);
    InvalidateRect(0, 0, width, height);
}

void kovInterface::InvalidateFrame(const clRect& rect)
{
    InvalidateRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

clRect kovInterface::GetClientRect() const
{
    int width = 0;
    int height = 0;
    GetClientSize16(width, height);
    return clRect(0, 0, width, height);
}

void kovInterface::InvalidateRect(int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    int clientWidth = 0;
    int clientHeight = 0;
    GetClientSize(clientWidth, clientHeight);
    int right = left + width;
    int bottom = top + height;
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (right > clientWidth)
        right = clientWidth;
    if (bottom > clientHeight)
        bottom = clientHeight;
    if (right <= left || bottom <= top)
        return;
    gScreenWindow.Invalidate(left, top, right - left, bottom - top);
}

// The play field has no scroll bars on this system: it scrolls at its edges.
void kovInterface::UpdateScrollBars() { gScreenWindow.InvalidateAll(); }
void kovInterface::UpdateScrollRanges()
{
    if (playField != nullptr)
        playField->ScrollTo(playField->ScrollX(), playField->ScrollY());
}
void kovInterface::ResetScrollPosition()
{
    if (playField != nullptr)
        playField->ScrollTo(0, 0);
}

void kovInterface::SetCardSize(int32_t mode)
{
    gOptions.minsize = mode;
    gOptions.maxsize = mode;
    if (gOptions.gameListActive)
        return;
    clMenu sizes;
    clMenu preferences;
    if (preferences.Initialize("Preferences")) {
        QAction* item = preferences.FindItem("Card Size");
        if (item != nullptr && item->menu() != nullptr) {
            sizes.Initialize(item->menu());
            for (int item = 0; item < 6; ++item)
                sizes.CheckItem(kCardSizeItems[item], item == mode);
            sizes.CheckItem("Custom...", false);
        }
    }
    gDisplay.SetAutoSize();
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
    UpdateStatusBar();
}

// --- messages and questions ------------------------------------------------------------------------

void kovInterface::ShowMessage(const char* text, const char*)
{
    if (text == nullptr)
        return;
    // Over the play window while it is up, else over the window in front (the main window at
    // start-up), so that a message is never lost for want of a parent.
    QWidget* parent = gScreenWindow.GetWindow();
    if (parent == nullptr || !parent->isVisible())
        parent = gMainWindow.IsVisible() ? gMainWindow.GetWindow() : parent;
    if (parent == nullptr)
        parent = gMainWindow.GetWindow();
    if (parent == nullptr) {
        platform::qt::ShowMessage(text, nullptr);
        return;
    }
    MessageBox(text, parent);
}

bool kovInterface::Ask(const char* text, clWindow* window)
{
    if (text == nullptr || window == nullptr || !window->IsAttached())
        return false;
    return kovPromptDialog::Ask(text, window->GetWindow());
}

bool kovInterface::AskWindow(const char* text, QWidget* window)
{
    if (text == nullptr || window == nullptr)
        return false;
    return kovPromptDialog::Ask(text, window);
}

bool kovInterface::AskController(const char* text, KOVDialog* controller)
{
    if (text == nullptr || controller == nullptr || controller->GetRoot() == nullptr)
        return false;
    return kovPromptDialog::Ask(text, controller->GetRoot());
}

// --- help ------------------------------------------------------------------------------------------

void kovInterface::ShowHelp() { ShowHelpAnchor("contents"); }

void kovInterface::ShowHelpAnchor(const char* anchor)
{
    if (anchor != nullptr)
        platform::qt::HelpViewer::ShowAnchor(anchor);
}

bool kovInterface::Ask(const char* text) { return Ask(text, &gScreenWindow); }

// --- windows, menus and bars of a running game -------------------------------------------------------

void kovInterface::SetMainTitle(const char* text) { gMainWindow.SetTitle(text); }
void kovInterface::SetPlayTitle(const char* text) { gScreenWindow.SetTitle(text); }
void kovInterface::HideMainWindow() { gMainWindow.Close(); }
void kovInterface::ActivatePlayWindow() { gScreenWindow.Activate(); }
void kovInterface::InvalidatePlayWindow()
{
    gScreenWindow.InvalidateAll();
    if (playField != nullptr)
        playField->update();
}
void kovInterface::UpdatePlayWindow() { gScreenWindow.Update(); }
bool kovInterface::HasPlayWindow() const { return gScreenWindow.IsAttached(); }

void kovInterface::RefreshCurrentPage()
{
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
}

void kovInterface::SetupGameMenus(bool climbMode)
{
    SetMainMenuFrom(gScreenWindow);
    clMenu menu;
    if (menu.Initialize(kGameMenu)) {
        for (int position : {0, 1, 3, 6})
            menu.EnableItemAt(position, !climbMode);
    }
}

void kovInterface::ShowCommandState(const kovCommandState& state)
{
    clMenu game;
    if (game.Initialize(kGameMenu))
        game.CheckItem("Include in Favorites", state.favorite);
    clMenu edit;
    if (edit.Initialize(kEditMenu)) {
        edit.EnableItem("Undo", state.undo);
        edit.EnableItem("Redo", state.redo);
        edit.EnableItem("Back to Snapshot", state.backToSnapshot);
        edit.EnableItem("Hint", state.hint);
        edit.EnableItem("AutoMove", state.autoMove);
        edit.CheckItem("Pause", state.paused);
    }
    clMenu options;
    if (options.Initialize(kOptionsMenu)) {
        options.EnableItem("AutoPlay", state.autoPlayEnabled);
        options.CheckItem("AutoPlay", state.autoPlayChecked);
        options.CheckItem("Game Saving", state.gameSavingChecked);
        options.EnableItem("Game Saving", state.gameSavingEnabled);
    }
    gameToolBar.EnableUndo(state.undo);
    gameTouchBar.EnableUndo(state.undo);
    gameToolBar.EnableRedo(state.redo);
    gameTouchBar.EnableRedo(state.redo);
    gameToolBar.EnableUndoSnap(state.backToSnapshot);
    gameTouchBar.EnableUndoSnap(state.backToSnapshot);
    gameToolBar.EnableAutoMove(state.autoMove);
    gameTouchBar.EnableAutoMove(state.autoMove);
    gameToolBar.EnableNew(state.newAndSelect);
    gameTouchBar.EnableNew(state.newAndSelect);
    gameToolBar.EnableSelect(state.newAndSelect);
    gameTouchBar.EnableSelect(state.newAndSelect);
}

void kovInterface::CheckFavorite(bool favorite)
{
    clMenu menu;
    if (menu.Initialize(kGameMenu))
        menu.CheckItem("Include in Favorites", favorite);
}

void kovInterface::CloseSplashScreen() { ::CloseSplashScreen(); }

// --- the dialogs of a running game ---------------------------------------------------------------------

bool kovInterface::RunVictoryDialog(const kovGameReport& report)
{
    kovVictoryDialog dialog;
    dialog.SetGame(report.name, report.base);
    dialog.SetMode(report.mode);
    dialog.SetStatistics(report.statistics);
    dialog.SetGraphics(report.graphics);
    dialog.Show();
    return dialog.IsClosedWithOK();
}

bool kovInterface::RunDealSelector(int32_t& deal)
{
    kovSelectDialog dialog;
    dialog.deal = deal;
    if (!dialog.Run(&gScreenWindow))
        return false;
    deal = dialog.deal;
    return true;
}

void kovInterface::ShowStatisticsDialog(const kovGameReport& report)
{
    kovStatisticsDialog dialog;
    dialog.SetGame(report.name, report.base);
    dialog.SetMode(report.mode);
    dialog.SetStatistics(report.statistics);
    dialog.SetMoves(report.moves);
    dialog.Show();
}

void kovInterface::ShowHighScores()
{
    kovHighScoresDialog dialog;
    dialog.Show();
}

// --- the clock's display -----------------------------------------------------------------------------

bool kovInterface::IsShown() const { return gOptions.showtimer; }
void kovInterface::ShowTime(const char* text) { SetTimeText(text); }

// --- the play field ----------------------------------------------------------------------------------

namespace {
bool PageTakesInput() { return gCurrentGame != nullptr && !gCurrentGame->IsPaused(); }
} // namespace

void kovInterface::BindPlayField(kovPlayField* field)
{
    playField = field;
    // A timer armed for the widget that goes dies with it.
    scrollTimerRunning = 0;
}

clPoint kovInterface::ToFieldPoint(double x, double y) const
{
    const int scrollX = playField != nullptr ? playField->ScrollX() : 0;
    const int scrollY = playField != nullptr ? playField->ScrollY() : 0;
    clPoint point;
    point.Set(static_cast<int16_t>(static_cast<int>(x) + scrollX),
              static_cast<int16_t>(static_cast<int>(y) + scrollY));
    return point;
}

void kovInterface::MouseDown(double x, double y)
{
    if (!PageTakesInput())
        return;
    const clPoint point = ToFieldPoint(x, y);
    if (point.h >= 0 && point.v >= 0)
        gCurrentGame->OnMouseDown(point);
}

void kovInterface::MouseUp(double x, double y)
{
    if (PageTakesInput())
        gCurrentGame->OnMouseUp(ToFieldPoint(x, y));
}

void kovInterface::MouseDragged(double x, double y)
{
    if (PageTakesInput())
        gCurrentGame->OnMouseDragged(ToFieldPoint(x, y));
}

void kovInterface::RightMouseDown(double x, double y)
{
    if (!PageTakesInput())
        return;
    const clPoint point = ToFieldPoint(x, y);
    if (point.h < 0 || point.v < 0)
        return;
    rightButton = 1;
    gCurrentGame->OnRightMouseDown(point);
    rightButton = 0;
}

void kovInterface::MouseMoved(double x, double y)
{
    if (!PageTakesInput())
        return;
    int width = 0;
    int height = 0;
    GetClientSize(width, height);
    const double w = static_cast<int16_t>(width);
    const double h = static_cast<int16_t>(height);
    // Left, right, top, bottom: the first edge near the pointer arms the timer.
    const struct {
        double distance;
        int dx, dy;
    } edges[] = {{x, -kEdgeScrollStep, 0},
                 {w - x, kEdgeScrollStep, 0},
                 {y, 0, -kEdgeScrollStep},
                 {h - y, 0, kEdgeScrollStep}};
    for (const auto& edge : edges) {
        if (edge.distance >= 0.0 && edge.distance < kEdgeDistance)
            StartScrollTimer(edge.dx, edge.dy);
    }
    gCurrentGame->OnMouseMoved(ToFieldPoint(x, y));
}

void kovInterface::StartScrollTimer(int dx, int dy)
{
    if (scrollTimerRunning != 0 || !gOptions.fieldScroll || !gOptions.autoscroll ||
        playField == nullptr)
        return;
    scrollTimerRunning = 1;
    QTimer::singleShot(kEdgeScrollMilliseconds, playField, [this, dx, dy] {
        scrollTimerRunning = 0;
        if (playField != nullptr)
            playField->ScrollBy(dx, dy);
    });
}

void kovInterface::KeyDown(signed char c)
{
    if (c == 27) {
        if (gCurrentGame != nullptr && !gOptions.gameListActive)
            gCurrentGame->TogglePause();
        return;
    }
    // The first byte of a character outside ASCII is negative as a signed char; the pages
    // look keys up by their ASCII code, so such a byte reaches no page.
    if (c <= 0)
        return;
    if (PageTakesInput())
        gCurrentGame->OnKeyDown(static_cast<int32_t>(c));
}

// --- bring-up and shut-down ----------------------------------------------------------------------

bool kovInterface::Initialize()
{
    if (!kovGameInfo::LoadAll(kBuiltInGames, kCustomGames))
        return false;
    try {
        delete startupPage;
        startupPage = new kovGame();
        if (!startupPage->Initialize())
            throw "kovGame::Initialize";
        CreateStatusBars();
        // The card images and the card-size groups take the play window's size: its frame
        // comes first, laid out while the window is still hidden.
        RestoreWindowFrames();
        LayOutPlayWindow();
        if (!gDisplay.Initialize())
            throw "kovDisplay::Initialize";
        if (!gAudio.Initialize())
            throw "kovAudio::Initialize";
        if (!InitGameList())
            throw "kovInterface::InitGameList";
    } catch (const char*) {
        DeleteStatusBars();
        delete startupPage;
        startupPage = nullptr;
        return false;
    }
    FillCardSetMenus();
    gMainWindow.Activate();
    QGuiApplication::restoreOverrideCursor();
    // Milliseconds within the current minute, as the standard generator's seed.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    std::srand(static_cast<unsigned>(ms % 60000));
    return true;
}

void kovInterface::Terminate()
{
    if (gCurrentGame != nullptr) {
        gCurrentGame->Close();
        delete gCurrentGame;
        gCurrentGame = nullptr;
    }
    if (startupPage != nullptr) {
        startupPage->Close();
        delete startupPage;
        startupPage = nullptr;
    }
    kovGameInfo::FreeAll();
    gOptions.Save();
}

void kovInterface::RestoreWindowFrames()
{
    clRect frame;
    if (gOptions.GetMainWindowFrame(&frame)) {
        gMainWindow.SetFrame(frame);
        gMainWindow.KeepOnScreen();
    }
    const bool playFrame = gOptions.GetGameWindowFrame(&frame);
    if (playFrame) {
        gScreenWindow.SetFrame(frame);
        gScreenWindow.KeepOnScreen();
    }
    mainToolBar.Create();
    gameToolBar.Create();
    mainTouchBar.Create();
    gameTouchBar.Create();
    if (!playFrame) {
        // A first game fills the screen it is shown on, as a zoomed window does: maximised, so
        // that the window manager fits the title bar in, over a normal frame inside the screen.
        if (QWidget* window = gScreenWindow.GetWindow()) {
            if (QScreen* screen = window->screen()) {
                const QRect area = screen->availableGeometry();
                gScreenWindow.SetFrame(area.x() + area.width() / 10, area.y() + area.height() / 10,
                                       area.width() * 4 / 5, area.height() * 4 / 5);
            }
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
        }
    }
}

void kovInterface::LayOutPlayWindow()
{
    QWidget* window = gScreenWindow.GetWindow();
    if (window == nullptr || window->isVisible() || window->layout() == nullptr)
        return;
    window->layout()->invalidate();
    window->layout()->activate();
}

void kovInterface::SaveWindowFrames()
{
    if (!gMainWindow.IsAttached() || !gScreenWindow.IsAttached())
        return;
    mainToolBar.Store();
    gameToolBar.Store();
    mainTouchBar.Store();
    gameTouchBar.Store();
    clRect frame;
    gMainWindow.GetFrame(frame);
    gOptions.SetMainWindowFrame(frame);
    // A play window that no game has shown keeps the frame it was given (none at the first
    // start, so that the first game opens zoomed).
    if (gScreenWindow.WasShown()) {
        gScreenWindow.GetFrame(frame);
        gOptions.SetGameWindowFrame(frame);
    }
}

// --- files handed to the application ---------------------------------------------------------------

namespace {
bool HasCardSetExtension(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    return dot != nullptr && strcasecmp(dot, ".cards") == 0;
}

const char* BaseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}
} // namespace

void kovInterface::OpenFile(const char* path)
{
    if (path == nullptr)
        return;
    if (HasCardSetExtension(path)) {
        InstallCardSet(path);
        return;
    }
    if (gOptions.climbmode)
        ToggleClimbMode();
    clString::Copy(launchPath, sizeof(launchPath), path);
    // The game is read from the file: a name left from an earlier launch would open the file
    // in that game instead.
    launchName[0] = '\0';
    LaunchGameProxy();
}

void kovInterface::InstallCardSet(const char* path)
{
    if (path == nullptr)
        return;
    // A damaged or foreign file is refused before anything changes.
    kovCardSetInfo check;
    if (!check.Read(path)) {
        char text[1400];
        clString::Format(text, sizeof text, "Unable to install the card set %s. %s\n", path,
                         check.GetError().empty() ? "It is not a card set file."
                                                  : check.GetError().c_str());
        ErrorMessage(text);
        return;
    }
    char folder[1024];
    if (!clDataFile::GetAppFolderPath(folder, sizeof folder) || !clDataFile::CreateAppFolder())
        return;
    char target[1024];
    clString::Format(target, sizeof target, "%s/%s", folder, BaseName(path));
    const QString from = QString::fromUtf8(path);
    const QString to = QString::fromUtf8(target);
    if (from != to) {
        // A card set installed again replaces the copy made before.
        if (QFile::exists(from))
            QFile::remove(to);
        if (!QFile::copy(from, to))
            SetSystemErrorCode(ENOENT);
    }
    gOptions.ScanCardSets();
    if (FileExists(target)) {
        gOptions.SetCardSetName(target);
        gOptions.SetCardSymbolsName(target);
    }
    if (gDisplay.GetFaceSet() != nullptr) {
        gDisplay.Reload();
        if (gCurrentGame != nullptr)
            gCurrentGame->Refresh();
    }
    FillCardSetMenus();
}

// --- view and options ------------------------------------------------------------------------------

void kovInterface::ToggleClimbMode()
{
    gOptions.climbmode = !gOptions.climbmode;
    clMenu options;
    if (options.Initialize("Preferences"))
        options.CheckItem("Climb Mode", gOptions.climbmode);
    mainToolBar.UpdateClimbMode();
    mainTouchBar.UpdateClimbMode();
}

void kovInterface::SetCustomCardSize()
{
    if (gOptions.gameListActive)
        return;
    clMenu preferences;
    if (preferences.Initialize(kOptionsMenu)) {
        clMenu sizes;
        QAction* item = preferences.GetItemAt(8);
        if (item != nullptr && item->menu() != nullptr && sizes.Initialize(item->menu())) {
            sizes.CheckItem("Custom...", true);
            for (const char* size : kCardSizeItems)
                sizes.CheckItem(size, false);
        }
    }
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
    UpdateStatusBar();
}

void kovInterface::SetCardSet(int32_t index)
{
    if (index < 0 || index >= gOptions.GetCardSetCount())
        return;
    kovCardSetInfo* entry = gOptions.GetCardSetEntry(index);
    if (entry == nullptr || entry->GetPath() == nullptr)
        return;
    const std::string chosen = entry->GetPath();
    gOptions.SetCardSetName(chosen.c_str());
    gOptions.SetCardSymbolsName(chosen.c_str());
    gDisplay.Reload();
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
    UpdateStatusBar();
    // Both windows' menus: the list's too, or its check mark would stay on the old set.
    FillCardSetMenus();
}

namespace {
// The card-set submenu of a window's Preferences menu.
QMenu* CardSetMenu(clWindow& window)
{
    auto* main = qobject_cast<QMainWindow*>(window.GetWindow());
    if (main == nullptr || main->menuBar() == nullptr)
        return nullptr;
    const QList<QAction*> menus = main->menuBar()->actions();
    if (menus.size() <= kOptionsMenu || menus[kOptionsMenu]->menu() == nullptr)
        return nullptr;
    const QList<QAction*> items = menus[kOptionsMenu]->menu()->actions();
    if (items.size() <= 7)
        return nullptr;
    return items[7]->menu();
}
} // namespace

void kovInterface::FillCardSetMenus()
{
    for (clWindow* window : {&gMainWindow, &gScreenWindow}) {
        QMenu* menu = CardSetMenu(*window);
        if (menu == nullptr)
            continue;
        // The sets stand first, in the order of the card-set list; what follows them is the
        // menu's own.
        for (QAction* action : menu->actions()) {
            if (action->property("cardSet").toBool())
                delete action;
        }
        QAction* before = menu->actions().isEmpty() ? nullptr : menu->actions().first();
        const int64_t count = gOptions.GetCardSetCount();
        const kovCardSetInfo* current = gOptions.GetCardSet();
        for (int64_t i = 0; i < count; ++i) {
            kovCardSetInfo* entry = gOptions.GetCardSetEntry(i);
            if (entry == nullptr || entry->GetPath() == nullptr)
                continue;
            const char* description = entry->GetDescription();
            auto* action = new QAction(QString::fromUtf8(description != nullptr && *description
                                                             ? description
                                                             : BaseName(entry->GetPath())),
                                       menu);
            action->setProperty("cardSet", true);
            action->setProperty("selector", QStringLiteral("CardSet:"));
            action->setCheckable(true);
            action->setChecked(current != nullptr && current->GetPath() != nullptr &&
                               strcasecmp(current->GetPath(), entry->GetPath()) == 0);
            const auto index = static_cast<int32_t>(i);
            QObject::connect(action, &QAction::triggered,
                             [index] { gInterface.SetCardSet(index); });
            menu->insertAction(before, action);
        }
    }
}

void kovInterface::ChooseCardBack()
{
    if (!kovCardBacksDialog::Run())
        return;
    UpdateStatusBar();
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
}
void kovInterface::ShowOptions()
{
    kovPreferencesDialog dialog;
    dialog.Show(gOptions.gameListActive ? gMainWindow : gScreenWindow);
}
void kovInterface::ShowHelpCenter()
{
    kovHelpCenter helpCenter;
    helpCenter.Show();
}

void kovInterface::CloseQuickLaunch()
{
    if (gQuickLaunch == nullptr)
        return;
    kovQuickLaunch* panel = gQuickLaunch;
    gQuickLaunch = nullptr;
    panel->Close();
    delete panel;
}

// --- statistics backup -------------------------------------------------------------------------------

void kovInterface::BackupStatistics()
{
    // The backup is a folder, one subfolder per player; the save panel names it.
    platform::SavePanel panel;
    panel.fileName = "Larkspire Statistics";
    std::string path;
    if (!platform::RunSavePanel(panel, path) || path.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (!std::filesystem::is_directory(path, error)) {
        char text[1200];
        clString::Format(text, sizeof text, "The folder %s could not be created.", path.c_str());
        ErrorMessage(text);
        return;
    }
    kovStatistics::Backup(path.c_str());
}

void kovInterface::RestoreStatistics()
{
    // The open panel picks a file; the backup is the folder that holds the players' folders.
    std::string path;
    if (!platform::RunOpenPanel(path) || path.empty())
        return;
    std::error_code error;
    std::filesystem::path source(path);
    if (!std::filesystem::is_directory(source, error)) {
        source = source.parent_path();
        int selected = -1;
        const std::string folder = source.filename().string();
        for (const std::string& player : gOptions.PlayerNames(&selected)) {
            if (player == folder) {
                source = source.parent_path();
                break;
            }
        }
    }
    kovStatistics::Restore(source.string().c_str());
}

// --- web pages ---------------------------------------------------------------------------------------

namespace {
// Without a browser a web button would do nothing visible: the player is told, with the
// address to open by hand.
void ReportNoBrowser(const std::string& address)
{
    const std::string text = "No web browser could be started to show the page\n" + address +
                             "\n\nOpen this address in a web browser to see it.";
    SetSystemErrorCode(EIO);
    SetSystemError(text.c_str(), "Web Page");
    SystemError();
}
} // namespace

void kovInterface::OpenWebPage(const char* name, const char* suffix)
{
    // The site, the page's form and the browser seam live in one place.
    if (name == nullptr)
        return;
    const bool opened = platform::OpenWebPage(name, suffix);
    SetSystemErrorCode(opened ? 0 : EIO);
    if (!opened && name[0] != '\0')
        ReportNoBrowser(platform::WebPageAddress(name, suffix));
}

void kovInterface::OpenScorePage(const char* address)
{
    if (address == nullptr)
        return;
    char text[512];
    clString::Format(text, sizeof text, "%s?%s", address, platform::kWebPageQuery);
    OpenURL(text);
}

void kovInterface::OpenURL(const char* text)
{
    if (text == nullptr)
        return;
    const bool opened = platform::OpenURL(text);
    SetSystemErrorCode(opened ? 0 : EIO);
    if (!opened && text[0] != '\0')
        ReportNoBrowser(text);
}
