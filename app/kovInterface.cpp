#include "app/kovInterface.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <strings.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovBackupCommands.h"
#include "app/kovCardSetCommands.h"
#include "app/kovCommandTable.h"
#include "app/kovPreferencesHost.h"
#include "app/kovPromptDialog.h"
#include "app/kovSplashScreen.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/view/kovGameList.h"
#include "catalogue/kovOptions.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "engine/model/game/kovGame.h"
#include "engine/model/game/kovSolitaireType.h"
#include "library/clDataFile.h"
#include "library/ui/clMenu.h"
#include "library/ui/clWindow.h"
#include "platform/FilePanels.h"
#include "platform/MainQueue.h"
#include "platform/qt/QtFilePanels.h"
#include "platform/qt/QtWaitCursor.h"
#include "table/kovAudio.h"
#include "catalogue/kovCardSetInfo.h"
#include "table/kovDisplay.h"
#include "table/kovTimer.h"

kovInterface gInterface;

namespace {
// The start screen is the catalogue's game list.
class ListPageMaker : public kovGameListMaker {
public:
    kovGame* MakeGameList() override { return new kovGameList(); }
};

// The Card Size submenu of a window's preferences, or null.
QMenu* CardSizeMenu(clWindow& window)
{
    auto* main = qobject_cast<QMainWindow*>(window.GetWindow());
    return main != nullptr ? kovFindMenu(main->menuBar(), kovMenu::cardSize) : nullptr;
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

void kovInterface::CreateStatusBars() { statusPanes.Create(gMainWindow, gScreenWindow); }

void kovInterface::DeleteStatusBars() { statusPanes.Delete(); }

// --- pages -----------------------------------------------------------------------------------------

kovGameListMaker* kovInterface::SetGameListMaker(kovGameListMaker* maker)
{
    return kovPageSwitcher::SetGameListMaker(maker);
}

kovGame* kovInterface::MakeGame(kovGameInfo* record)
{
    return record != nullptr ? new kovSolitaireGame(record) : nullptr;
}

bool kovInterface::InitGameList() { return pages.InitGameList(); }

bool kovInterface::Close(bool force)
{
    const bool listCurrent = gCurrentGame != nullptr && gCurrentGame->StoreSelection();
    if (!listCurrent && !SaveGameBeforeClose())
        return false;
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

bool kovInterface::SaveGameBeforeClose(const char* replacing)
{
    auto* game = dynamic_cast<kovSolitaireType*>(gCurrentGame);
    if (game == nullptr)
        return true;
    // A game that another takes the place of, with no autosave to keep it, is resigned as New
    // resigns it, the player asked first where the player's option asks.
    if (replacing != nullptr && !game->IsKeptOnClose())
        return game->ConfirmResign();
    std::string reason;
    if (game->WriteAutosaveBeforeClose(reason))
        return true;
    // Closed anyway the game would be lost without a word: the player decides.
    const std::string close = replacing != nullptr && replacing[0] != '\0'
                                  ? std::string("close it now to ") + replacing
                                  : std::string("close it now");
    const std::string question = "The game in progress could not be saved to " + reason +
                                 ". If you " + close +
                                 ", it is lost. Close it without saving, or cancel and keep "
                                 "playing?";
    QWidget* parent = gScreenWindow.GetWindow();
    if (parent == nullptr)
        parent = gMainWindow.GetWindow();
    // Cancel is the answer Return gives: the game is not lost by a key pressed in passing.
    if (!kovPromptDialog::Ask(question.c_str(), parent, "Close Without Saving", "Cancel",
                              kovPromptDialog::Default::No)) {
        gScreenWindow.Activate();
        return false;
    }
    // The program may have ended under the question, the game with it.
    if (gCurrentGame != game)
        return false;
    game->CloseWithoutAutosave();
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
    pages.PostLaunch(name, path);
}

void kovInterface::PostLaunchGame() { pages.PostLaunch(); }

void kovInterface::PostLaunchGameName(const char* name) { pages.PostLaunchName(name); }

void kovInterface::LaunchGameProxy() { pages.Launch(); }

// --- status bars -------------------------------------------------------------------------------------

void kovInterface::ClearStatusPanes() { statusPanes.Clear(); }

void kovInterface::AddTimeField() { statusPanes.AddTimeField(); }

void kovInterface::AddStatusPane(const char* text) { statusPanes.AddPane(text); }

void kovInterface::SetInfoText(const char* text) { statusPanes.SetInfoText(text); }

void kovInterface::SetGameNumberText(const char* text) { SetPaneText(0, text); }

void kovInterface::SetTimeText(const char* text) { statusPanes.SetTimeText(text); }

void kovInterface::SetPaneText(int32_t pane, const char* text)
{
    if (pane < 0)
        return;
    SetPaneText(static_cast<uint32_t>(pane), text);
}

void kovInterface::SetPaneText(uint32_t pane, const char* text)
{
    statusPanes.SetPaneText(pane, text);
}

void kovInterface::UpdateStatusBar()
{
    statusPanes.ShowPlayBar(gOptions.statusbar);
    if (gCurrentGame != nullptr) {
        gCurrentGame->OnOptionsChanged();
        if (!gOptions.gameListActive)
            gCurrentGame->OnOptionsChanged();
    }
}

void kovInterface::SetCardSize(int32_t mode)
{
    gOptions.minsize = mode;
    gOptions.maxsize = mode;
    customCardSize = false;
    // Both windows show the size chosen, the start screen's too: the toolkit checks each item
    // chosen by itself, which left one mark for every size ever chosen there.
    CheckCardSizes();
    if (gOptions.gameListActive)
        return;
    gDisplay.SetAutoSize();
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
    UpdateStatusBar();
}

// --- windows, menus and bars of a running game -------------------------------------------------------

void kovInterface::RefreshCurrentPage()
{
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
}

void kovInterface::SetupGameMenus(bool climbMode)
{
    SetMainMenuFrom(gScreenWindow);
    const QMenuBar* bar = clMenu::GetMainMenu();
    for (const kovCommand& command : kovCommands()) {
        if (command.climbOff) {
            if (QAction* item = kovFindItem(bar, command.menu, command.selector))
                item->setEnabled(!climbMode);
        }
    }
}

void kovInterface::ShowCommandState(const kovCommandState& state)
{
    const QMenuBar* bar = clMenu::GetMainMenu();
    for (const kovCommand& command : kovCommands()) {
        if (!command.Defines())
            continue;
        QAction* item = kovFindItem(bar, command.menu, command.selector);
        if (item != nullptr && command.enabled != nullptr)
            item->setEnabled(state.*command.enabled);
        if (item != nullptr && command.checked != nullptr)
            clMenu::SetItemChecked(item, state.*command.checked);
        bool kovCommandState::*bars =
            command.barsEnabled != nullptr ? command.barsEnabled : command.enabled;
        if (bars != nullptr && command.bar.suffix != nullptr) {
            gameToolBar.EnableCommand(command, state.*bars);
            gameTouchBar.EnableCommand(command, state.*bars);
        }
    }
}

void kovInterface::CheckFavorite(bool favorite)
{
    clMenu::SetItemChecked(kovFindItem(clMenu::GetMainMenu(), kovMenu::game, "Favorites:"),
                           favorite);
}

void kovInterface::CloseSplashScreen() { ::CloseSplashScreen(); }

// --- the clock's display -----------------------------------------------------------------------------

bool kovInterface::IsShown() const { return gOptions.showtimer; }
void kovInterface::ShowTime(const char* text) { SetTimeText(text); }

// --- the play field ----------------------------------------------------------------------------------

void kovInterface::BindPlayField(kovPlayField* field) { input.Bind(field); }

clPoint kovInterface::ToFieldPoint(double x, double y) const { return input.ToFieldPoint(x, y); }

void kovInterface::MouseDown(double x, double y) { input.MouseDown(x, y); }

void kovInterface::MouseUp(double x, double y) { input.MouseUp(x, y); }

void kovInterface::MouseDragged(double x, double y)
{
    int width = 0;
    int height = 0;
    GetClientSize(width, height);
    input.MouseDragged(x, y, width, height);
}

void kovInterface::RightMouseDown(double x, double y) { input.RightMouseDown(x, y); }

void kovInterface::MouseMoved(double x, double y)
{
    int width = 0;
    int height = 0;
    GetClientSize(width, height);
    input.MouseMoved(x, y, width, height);
}

void kovInterface::StartScrollTimer(int dx, int dy) { input.StartScrollTimer(dx, dy); }

void kovInterface::KeyDown(signed char c) { input.KeyDown(c); }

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
    CheckCardSizes();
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
    gAudio.ReleaseAll();
    // A custom size is this run's choice, never stored: a run after this one starts without.
    customCardSize = false;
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
        }
    }
    // A play window left zoomed comes back zoomed, over the frame it had before.
    gScreenWindow.SetZoomed(!playFrame || gOptions.gameZoomed);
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
        gScreenWindow.GetNormalFrame(frame);
        gOptions.SetGameWindowFrame(frame);
        gOptions.gameZoomed = gScreenWindow.IsZoomed();
    }
}

// --- files handed to the application ---------------------------------------------------------------

void kovInterface::OpenFile(const char* path)
{
    if (path == nullptr)
        return;
    OpenFiles({path});
}

void kovInterface::OpenFiles(const std::vector<std::string>& paths)
{
    // The saved games join the launch queue together, so that those that cannot be opened are
    // told in one message.
    for (const std::string& path : paths) {
        if (kovCardSetCommands::IsCardSetFile(path.c_str()))
            InstallCardSet(path.c_str());
        else
            pages.QueueFile(path.c_str());
    }
    LaunchGameProxy();
}

void kovInterface::InstallCardSet(const char* path)
{
    if (kovCardSetCommands::Install(path))
        FillCardSetMenus();
}

// --- view and options ------------------------------------------------------------------------------

void kovInterface::ToggleClimbMode()
{
    gOptions.climbmode = !gOptions.climbmode;
    clMenu::SetItemChecked(kovFindItem(clMenu::GetMainMenu(), kovMenu::preferences, "ClimbMode:"),
                           gOptions.climbmode);
    mainToolBar.UpdateClimbMode();
    mainTouchBar.UpdateClimbMode();
}

void kovInterface::SetCustomCardSize()
{
    if (gOptions.gameListActive)
        return;
    customCardSize = true;
    CheckCardSizes();
    if (gCurrentGame != nullptr)
        gCurrentGame->Refresh();
    UpdateStatusBar();
}

void kovInterface::SetCardSet(int32_t index)
{
    if (!kovCardSetCommands::Choose(index))
        return;
    UpdateStatusBar();
    // Both windows' menus: the list's too, or its check mark would stay on the old set.
    FillCardSetMenus();
}

int32_t kovInterface::CurrentCardSize() const
{
    if (customCardSize || gOptions.minsize != gOptions.maxsize || gOptions.minsize < 0 ||
        gOptions.minsize > kovCardSize::Tiny)
        return -1;
    return static_cast<int32_t>(gOptions.minsize);
}

void kovInterface::CheckCardSizes()
{
    const int32_t mode = CurrentCardSize();
    for (clWindow* window : {&gMainWindow, &gScreenWindow}) {
        QMenu* menu = CardSizeMenu(*window);
        if (menu == nullptr)
            continue;
        for (const kovCommand& command : kovCommands()) {
            if (command.menu == kovMenu::cardSize && command.selector != nullptr)
                clMenu::SetItemChecked(kovFindItem(menu, command.selector), command.mode == mode);
        }
        // The Graphics page changes the size too: the menu shows the option whenever it opens.
        if (!menu->property("checksSizes").toBool()) {
            menu->setProperty("checksSizes", true);
            QObject::connect(menu, &QMenu::aboutToShow, menu, [] { gInterface.CheckCardSizes(); });
        }
    }
}

namespace {
// The card-set submenu of a window's preferences.
QMenu* CardSetMenu(clWindow& window)
{
    auto* main = qobject_cast<QMainWindow*>(window.GetWindow());
    return main != nullptr ? kovFindMenu(main->menuBar(), kovMenu::cardSet) : nullptr;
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
            auto* action =
                new QAction(QString::fromUtf8(description != nullptr && *description
                                                  ? description
                                                  : kovCardSetCommands::BaseName(entry->GetPath())),
                            menu);
            action->setProperty("cardSet", true);
            action->setProperty(clMenu::kSelectorProperty, QStringLiteral("CardSet:"));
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

// --- statistics backup -------------------------------------------------------------------------------

void kovInterface::BackupStatistics() { kovBackupCommands::Backup(); }

void kovInterface::RestoreStatistics() { kovBackupCommands::Restore(); }