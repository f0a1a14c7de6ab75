#include "app/QuorvelSolitaireEngine.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QBackingStore>
#include <QHideEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/kovCommandTable.h"
#include "app/kovInterface.h"
#include "app/kovPlayField.h"
#include "app/kovSingleInstance.h"
#include "app/kovSplashScreen.h"
#include "catalogue/kovGameGroupFile.h"
#include "catalogue/view/kovGameList.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "library/clString.h"
#include "library/ui/clMenu.h"
#include "library/ui/clStatusBar.h"
#include "library/ui/clWindow.h"
#include "platform/MainQueue.h"

QuorvelSolitaireEngine* QuorvelSolitaireEngine::Get()
{
    return dynamic_cast<QuorvelSolitaireEngine*>(gAppDelegate);
}

namespace {

// The page a page action reaches, or null before start-up and after shut-down.
kovGame* Page() { return gCurrentGame; }

} // namespace

// --- windows ---------------------------------------------------------------------------------------

void ReleaseHiddenWindowPixels(QWidget* window, QHideEvent* event)
{
    // Only a hide the program asked for (a minimised window comes back as it was). Showing the
    // window again paints it whole into a backing store of its size.
    if (window == nullptr || event == nullptr || event->spontaneous() || !window->isWindow())
        return;
    if (QBackingStore* store = window->backingStore())
        store->resize(QSize(1, 1));
}

GameMenu::GameMenu()
{
    setObjectName(QStringLiteral("GameMenu"));
    setWindowTitle(QStringLiteral("Larkspire"));
    // Room for the outline's columns up to Last Played beside the preview, within the screen.
    QSize size(1180, 660);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);
}

void GameMenu::closeEvent(QCloseEvent* event)
{
    // The program ends with its last window: the quit flow decides.
    QuorvelSolitaireEngine* delegate = QuorvelSolitaireEngine::Get();
    if (delegate != nullptr && !delegate->IsQuitting()) {
        event->ignore();
        delegate->Quit();
        return;
    }
    QMainWindow::closeEvent(event);
}

void GameMenu::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    ReleaseHiddenWindowPixels(this, event);
}

PlayField::PlayField()
{
    setObjectName(QStringLiteral("PlayField"));
    setWindowTitle(QStringLiteral("Larkspire"));
    field = new kovPlayField(this);
    field->setObjectName(QStringLiteral("field"));
    field->setFocusPolicy(Qt::StrongFocus);
    setCentralWidget(field);
    resize(900, 680);
}

void PlayField::closeEvent(QCloseEvent* event)
{
    // A running game gives way to the game list; with the list current the interface closes.
    QuorvelSolitaireEngine* delegate = QuorvelSolitaireEngine::Get();
    const bool closing =
        gCurrentGame != nullptr && (delegate == nullptr || !delegate->IsQuitting());
    // A game whose autosave fails stays, window and all, when the player keeps it.
    if (closing && !gInterface.SaveGameBeforeClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (closing)
        gInterface.ClosePlayWindow();
}

void PlayField::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    ReleaseHiddenWindowPixels(this, event);
}

// --- the delegate ----------------------------------------------------------------------------------

QuorvelSolitaireEngine::QuorvelSolitaireEngine() = default;

QuorvelSolitaireEngine::~QuorvelSolitaireEngine()
{
    if (Get() == this)
        gAppDelegate = nullptr;
    gMainWindow.Release();
    gScreenWindow.Release();
    if (screen != nullptr && gInterface.GetPlayField() == screen->GetField())
        gInterface.BindPlayField(nullptr);
    delete screen.data();
    delete window.data();
}

void QuorvelSolitaireEngine::Connect(QAction* action, QMainWindow* owner)
{
    const QByteArray selector = action->property(clMenu::kSelectorProperty).toString().toUtf8();
    if (selector.isEmpty())
        return;
    QPointer<QMainWindow> from(owner);
    QObject::connect(action, &QAction::triggered, this,
                     [this, selector, from] { Perform(selector.constData(), from.data()); });
}

// Both windows carry the menus of the command table.
void QuorvelSolitaireEngine::BuildMainMenus(QMainWindow* target, bool playWindow)
{
    kovBuildMenus(
        target->menuBar(), playWindow ? kovWindows::play : kovWindows::main,
        [this, target](QAction* action) { Connect(action, target); },
        [this](QMenu* menu) {
            QObject::connect(menu, &QMenu::aboutToShow, this,
                             [this, menu] { MenuNeedsUpdate(menu); });
        });
}

namespace {
// A status area at the foot of the window holding the bar view and its text field; the status
// bar object lays its text and panes out inside the area.
void AddStatusViews(QMainWindow* target, const char* barName, const char* textName,
                    QPointer<QWidget>& bar, QPointer<QLabel>& label, QObject* watcher)
{
    target->setStatusBar(new QStatusBar(target));
    target->statusBar()->setSizeGripEnabled(false);
    auto* area = new QWidget(target);
    area->setObjectName(QString::fromUtf8(barName) + QStringLiteral("Area"));
    area->setMinimumHeight(22);
    target->statusBar()->addWidget(area, 1);
    auto* view = new QWidget(area);
    view->setObjectName(QString::fromUtf8(barName));
    view->setGeometry(0, 0, 400, 22);
    auto* field = new QLabel(view);
    field->setObjectName(QString::fromUtf8(textName));
    field->setGeometry(4, 0, 396, 22);
    area->installEventFilter(watcher);
    bar = view;
    label = field;
}
} // namespace

bool QuorvelSolitaireEngine::eventFilter(QObject* watched, QEvent* event)
{
    // The status bars follow the width of their window.
    if (event->type() == QEvent::Resize) {
        if (info != nullptr && watched == info->parentWidget() && gInterface.GetMainStatusBar())
            gInterface.GetMainStatusBar()->Layout(0, 0);
        if (status != nullptr && watched == status->parentWidget() && gInterface.GetPlayStatusBar())
            gInterface.GetPlayStatusBar()->Layout(0, 0);
    }
    return QObject::eventFilter(watched, event);
}

void QuorvelSolitaireEngine::CreateWindows()
{
    if (window != nullptr)
        return;
    window = new GameMenu();
    auto* central = new QWidget(window);
    auto* column = new QVBoxLayout(central);
    // The start screen's own widgets (search, players, outline, preview) live in the game
    // list's panel; the list's controls reach the current page through it.
    kovGameListPanel* panel = kovGameListPanel::Panel();
    panel->setParent(central);
    column->addWidget(panel, 1);
    filter = panel->Filter();
    players = panel->Players();
    games = panel->Games();
    launch = panel->Preview();
    auto* row = new QHBoxLayout();
    auto* random = new QPushButton(QStringLiteral("Random"), central);
    random->setObjectName(QStringLiteral("random"));
    auto* play = new QPushButton(QStringLiteral("Play"), central);
    play->setObjectName(QStringLiteral("play"));
    row->addStretch(1);
    row->addWidget(random);
    row->addWidget(play);
    column->addLayout(row);
    tour = new QWidget(central);
    tour->setObjectName(QStringLiteral("tour"));
    tour->hide();
    window->setCentralWidget(central);
    AddStatusViews(window, "info", "text", info, text, this);
    BuildMainMenus(window, false);

    // A double click on a game row, the search text and the players pop-up reach the list
    // through the outline and the panel themselves.
    QObject::connect(play, &QPushButton::clicked, this, [this] { LaunchGame(); });
    QObject::connect(random, &QPushButton::clicked, this, [this] { Perform("Random:", window); });
    // Return in the game view starts the selected game.
    auto* start = new QAction(games);
    start->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    start->setShortcutContext(Qt::WidgetShortcut);
    games->addAction(start);
    QObject::connect(start, &QAction::triggered, this, [this] { LaunchGame(); });

    screen = new PlayField();
    AddStatusViews(screen, "status", "hint", status, hint, this);
    BuildMainMenus(screen, true);
    screen->setMouseTracking(true);
}

QAction* QuorvelSolitaireEngine::FindAction(QMainWindow* in, const char* selector) const
{
    if (in == nullptr || selector == nullptr)
        return nullptr;
    const QString wanted = QString::fromUtf8(selector);
    for (QAction* action : in->findChildren<QAction*>()) {
        if (action->property(clMenu::kSelectorProperty).toString() == wanted)
            return action;
    }
    return nullptr;
}

void QuorvelSolitaireEngine::MenuNeedsUpdate(QMenu* menu)
{
    // The game list checks its own items (favourites, views) when one of its menus opens.
    if (!gOptions.gameListActive)
        return;
    if (auto* list = dynamic_cast<kovGameList*>(gCurrentGame))
        list->UpdateMenu(menu);
    // Game saving and automatic play belong to a running game: the list shows the player's
    // settings as the play window would, without offering to change them where no game is.
    for (QAction* action : menu->actions()) {
        const QString selector = action->property(clMenu::kSelectorProperty).toString();
        if (selector == QLatin1String("GameSaving:")) {
            action->setChecked(gOptions.autosave || gOptions.climbmode);
            action->setEnabled(false);
        } else if (selector == QLatin1String("AutoPlay:")) {
            action->setChecked(gOptions.autoplay);
            action->setEnabled(false);
        }
    }
}

void QuorvelSolitaireEngine::ApplicationDidFinishLaunching()
{
    gAppDelegate = this;
    CreateWindows();
    SetMainMenuFrom(gMainWindow);
    gMainWindow.Attach(window);
    gScreenWindow.Attach(screen);
    gInterface.BindPlayField(screen->GetField());
    clMenu::SetMainMenu(window->menuBar());
    kovSplashScreen splash;
    splash.Show(window);
    const bool started = gInterface.Initialize();
    splash.Close();
    if (!started) {
        // Without games or cards there is nothing to play, but the window stays so that the
        // player sees the messages' outcome and can quit the usual way.
        gMainWindow.Activate();
    }
    // The help centre greets the player at start while the player wants it (option "help").
    if (started && gOptions.help)
        gInterface.ShowHelpCenter();
    if (!launchFiles.empty()) {
        std::vector<std::string> files = std::move(launchFiles);
        launchFiles.clear();
        platform::MainQueue::Post([this, files] { OpenFiles(files); });
    }
    // Files a later start handed over meanwhile (during the splash, under the help centre)
    // waited for the list; they open after the command line's, as they came later.
    platform::MainQueue::Post([] { kovSingleInstance::Ready(); });
}

bool QuorvelSolitaireEngine::ApplicationShouldTerminate() { return gInterface.Close(true); }

void QuorvelSolitaireEngine::ApplicationWillTerminate()
{
    if (terminated)
        return;
    terminated = true;
    gInterface.CloseQuickLaunch();
    gInterface.Terminate();
}

void QuorvelSolitaireEngine::Quit()
{
    if (quitting)
        return;
    quitting = true;
    if (!ApplicationShouldTerminate()) {
        quitting = false;
        return;
    }
    ApplicationWillTerminate();
    if (screen != nullptr)
        screen->hide();
    if (window != nullptr)
        window->hide();
    QCoreApplication::quit();
}

bool QuorvelSolitaireEngine::OpenFile(const char* path)
{
    if (path != nullptr)
        gInterface.OpenFile(path);
    return true;
}

void QuorvelSolitaireEngine::OpenFiles(const std::vector<std::string>& paths)
{
    gInterface.OpenFiles(paths);
}

void QuorvelSolitaireEngine::LaunchGame()
{
    // A game row starts that game; without one (or on a group row) a game is chosen at random.
    const auto* list = gOptions.gameListActive ? dynamic_cast<kovGameList*>(gCurrentGame) : nullptr;
    const bool leaf = list != nullptr && list->GetSelection() != nullptr;
    Perform(leaf ? "Play:" : "Random:", window);
}

void QuorvelSolitaireEngine::HandleGameFilter()
{
    if (filter == nullptr)
        return;
    const QByteArray text = filter->text().toUtf8();
    if (!text.isEmpty())
        SetGameFilterText(text.constData());
    else
        gGameFilter = nullptr;
    if (kovGame* page = Page())
        page->HandleGameFilter();
}

void QuorvelSolitaireEngine::CloseWindow(QWidget* sender)
{
    // The window the command came from is the one meant, whichever has the focus.
    QWidget* target = sender != nullptr ? sender->window() : QApplication::activeWindow();
    if (target != nullptr)
        target->close();
}

std::vector<std::string> QuorvelSolitaireEngine::Selectors() { return kovCommandSelectors(); }

bool QuorvelSolitaireEngine::Perform(const char* selector, QObject* senderObject)
{
    QWidget* sender = qobject_cast<QWidget*>(senderObject);
    if (sender == nullptr) {
        if (auto* action = qobject_cast<QAction*>(senderObject))
            sender = qobject_cast<QWidget*>(action->parent());
    }
    const kovCommand* command = kovFindCommand(selector);
    if (command == nullptr)
        return false;
    if (command->page != nullptr) {
        if (kovGame* page = Page())
            (page->*command->page)();
    } else {
        command->handler(*this, sender, *command);
    }
    return true;
}
