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
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/kovInterface.h"
#include "app/kovPlayField.h"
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
#include "platform/qt/ModalService.h"
#include "platform/qt/QtAlertSink.h"

QuorvelSolitaireEngine* QuorvelSolitaireEngine::Get()
{
    return dynamic_cast<QuorvelSolitaireEngine*>(gAppDelegate);
}

namespace {

// A menu item: "Title|Selector|Shortcut|check" (the last two may be empty); null a separator.
struct ItemSpec {
    QString title;
    QString selector;
    QString shortcut;
    bool checkable = false;
};

ItemSpec ParseItem(const char* text)
{
    const QStringList parts = QString::fromUtf8(text).split(QLatin1Char('|'));
    ItemSpec item;
    item.title = parts.value(0);
    item.selector = parts.value(1);
    item.shortcut = parts.value(2);
    item.checkable = parts.value(3) == QLatin1String("check");
    return item;
}

// The page a page action reaches, or null before start-up and after shut-down.
kovGame* Page() { return gCurrentGame; }

void OnPage(void (kovGame::*operation)())
{
    if (kovGame* page = Page())
        (page->*operation)();
}

void SelectView(int32_t mode)
{
    if (kovGame* page = Page())
        page->SelectView(mode);
}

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
    QMainWindow::closeEvent(event);
    // A running game gives way to the game list; with the list current the interface closes.
    QuorvelSolitaireEngine* delegate = QuorvelSolitaireEngine::Get();
    if (gCurrentGame != nullptr && (delegate == nullptr || !delegate->IsQuitting()))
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

QMenu* QuorvelSolitaireEngine::AddMenu(QMainWindow* target, const char* title,
                                       std::initializer_list<const char*> items)
{
    QMenu* menu = target->menuBar()->addMenu(QString::fromUtf8(title));
    for (const char* text : items) {
        if (text == nullptr) {
            menu->addSeparator();
            continue;
        }
        const ItemSpec spec = ParseItem(text);
        QAction* action = menu->addAction(spec.title);
        action->setProperty("selector", spec.selector);
        if (!spec.shortcut.isEmpty())
            action->setShortcuts(QKeySequence::listFromString(spec.shortcut));
        action->setCheckable(spec.checkable);
        Connect(action, target);
    }
    QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] { MenuNeedsUpdate(menu); });
    return menu;
}

void QuorvelSolitaireEngine::Connect(QAction* action, QMainWindow* owner)
{
    const QByteArray selector = action->property("selector").toString().toUtf8();
    if (selector.isEmpty())
        return;
    QPointer<QMainWindow> from(owner);
    QObject::connect(action, &QAction::triggered, this,
                     [this, selector, from] { Perform(selector.constData(), from.data()); });
}

// Both windows carry the same menus, in the same positions: 0 the application, 1 the game,
// 2 the moves (the search field's edit commands in the main window), 3 the preferences with
// the card sets at item 7 and the card sizes at item 8, 4 online, 5 help.
void QuorvelSolitaireEngine::BuildMainMenus(QMainWindow* target, bool playWindow)
{
    AddMenu(target, "Larkspire",
            {"About Larkspire|About:", nullptr, "Preferences...|Options:|Ctrl+,", nullptr,
             "Quit Larkspire|Quit:|Ctrl+Q"});
    if (playWindow) {
        AddMenu(target, "Game",
                {"New Game|New:|Ctrl+N", "Select Game...|Select:", "Next Game|Next:",
                 "Previous Game|Previous:", "Restart Game|Restart:|Ctrl+R", nullptr,
                 "Open Saved Game...|Open:|Ctrl+O", "Save Game As...|Save:|Ctrl+S", nullptr,
                 "Statistics|Statistics:", "Include in Favorites|Favorites:||check", nullptr,
                 "Close|Close:|Ctrl+W"});
        AddMenu(target, "Move",
                {"Undo|Undo:|Ctrl+Z", "Redo|Redo:|Ctrl+Shift+Z; Ctrl+Y", nullptr,
                 "Snapshot|Snapshot:", "Back to Snapshot|UndoSnap:", nullptr, "Hint|Hint:|Ctrl+H",
                 "AutoMove|AutoMove:|Ctrl+M", nullptr, "Pause|Pause:|Ctrl+P|check"});
    } else {
        AddMenu(target, "Game",
                {"Play|Play:", "Random Game|Random:", "Open Saved Game...|Open:|Ctrl+O", nullptr,
                 "Rules|Rules:", "How to Play This Game|Hint:", "Statistics|Statistics:",
                 "Include in Favorites|Favorites:||check", nullptr, "Backup Statistics|Backup:",
                 "Restore Statistics|Restore:", nullptr, "Close|Close:|Ctrl+W"});
        AddMenu(target, "Edit", {"Find|Find:|Ctrl+F"});
    }
    QMenu* options = AddMenu(target, "Preferences",
                             {"Preferences...|Options:", nullptr, "Climb Mode|ClimbMode:||check",
                              "Game Saving|GameSaving:||check", "AutoPlay|AutoPlay:||check",
                              nullptr, "Card Back...|CardBack:"});
    QMenu* sets = options->addMenu(QStringLiteral("Card Set"));
    sets->addSeparator();
    QAction* more = sets->addAction(QStringLiteral("Get More Card Sets..."));
    more->setProperty("selector", QStringLiteral("CardSets:"));
    Connect(more, target);
    QMenu* sizes = options->addMenu(QStringLiteral("Card Size"));
    for (const char* item :
         {"Automatic|SizeAuto:", "Huge|SizeHuge:", "Large|SizeLarge:", "Medium|SizeMedium:",
          "Small|SizeSmall:", "Tiny|SizeTiny:", "", "Custom...|SizeCustom:"}) {
        if (*item == '\0') {
            sizes->addSeparator();
            continue;
        }
        const ItemSpec spec = ParseItem(item);
        QAction* action = sizes->addAction(spec.title);
        action->setProperty("selector", spec.selector);
        action->setCheckable(true);
        // A custom size needs a table to measure: the start screen has none.
        if (!playWindow && spec.selector == QLatin1String("SizeCustom:"))
            action->setEnabled(false);
        Connect(action, target);
    }
    if (!playWindow) {
        options->addSeparator();
        QMenu* view = options->addMenu(QStringLiteral("View"));
        QObject::connect(view, &QMenu::aboutToShow, this, [this, view] { MenuNeedsUpdate(view); });
        for (const char* item :
             {"Complete|ViewTree:", "All Games|AllGames:", "Favorites|ViewFaves:",
              "Most Popular|MostPopular:", "Most Played|MostPlayed:", "Most Recent|MostRecent:"}) {
            const ItemSpec spec = ParseItem(item);
            QAction* action = view->addAction(spec.title);
            action->setProperty("selector", spec.selector);
            action->setCheckable(true);
            Connect(action, target);
        }
        for (const char* item : {"Large Icons|LargeIcons:||check", "Reset Columns|Reset:"}) {
            const ItemSpec spec = ParseItem(item);
            QAction* action = options->addAction(spec.title);
            action->setProperty("selector", spec.selector);
            action->setCheckable(spec.checkable);
            Connect(action, target);
        }
    }
    AddMenu(
        target, "Online",
        {"Larkspire Web Site|WebSite:", "Download Latest Version|Download:", "Card Sets|CardSets:",
         "Newsletter|Newsletter:", "Customer Support|Support:", "Forum|Forum:", nullptr,
         "Online Scores|ViewScores:", "Online Scores for This Game|GameScores:", nullptr,
         "High Scores...|HighScores:"});
    if (playWindow)
        AddMenu(target, "Help",
                {"Larkspire Help|Help:|F1", "How to Play|Rules:", "Help Center|HelpCenter:"});
    else
        AddMenu(target, "Help", {"Larkspire Help|Help:|F1", "Help Center|HelpCenter:"});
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
        if (action->property("selector").toString() == wanted)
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
        const QString selector = action->property("selector").toString();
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
    for (const std::string& path : paths)
        OpenFile(path.c_str());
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
    OnPage(&kovGame::HandleGameFilter);
}

void QuorvelSolitaireEngine::CloseWindow(QWidget* sender)
{
    // The window the command came from is the one meant, whichever has the focus.
    QWidget* target = sender != nullptr ? sender->window() : QApplication::activeWindow();
    if (target != nullptr)
        target->close();
}

std::vector<std::string> QuorvelSolitaireEngine::Selectors()
{
    return {"New:",
            "Play:",
            "Select:",
            "Next:",
            "Previous:",
            "Restart:",
            "Random:",
            "Open:",
            "Save:",
            "Undo:",
            "Redo:",
            "Snapshot:",
            "Backup:",
            "UndoSnap:",
            "Restore:",
            "Rules:",
            "GameHelp:",
            "Hint:",
            "AutoMove:",
            "Pause:",
            "Statistics:",
            "Favorites:",
            "GameSaving:",
            "AutoPlay:",
            "HandlePopupList:",
            "ViewTree:",
            "AllGames:",
            "ViewFaves:",
            "MostPopular:",
            "MostPlayed:",
            "MostRecent:",
            "Reset:",
            "LargeIcons:",
            "HandleGameFilter:",
            "LaunchGame:",
            "Close:",
            "Quit:",
            "About:",
            "Options:",
            "HighScores:",
            "ClimbMode:",
            "CardBack:",
            "SizeAuto:",
            "SizeHuge:",
            "SizeLarge:",
            "SizeMedium:",
            "SizeSmall:",
            "SizeTiny:",
            "SizeCustom:",
            "CardSet:",
            "WebSite:",
            "Download:",
            "CardSets:",
            "Newsletter:",
            "Support:",
            "Forum:",
            "ViewScores:",
            "GameScores:",
            "Help:",
            "HelpCenter:",
            "Explorer:",
            "QuickLaunch:",
            "Find:"};
}

bool QuorvelSolitaireEngine::Perform(const char* selector, QObject* senderObject)
{
    QWidget* sender = qobject_cast<QWidget*>(senderObject);
    if (sender == nullptr) {
        if (auto* action = qobject_cast<QAction*>(senderObject))
            sender = qobject_cast<QWidget*>(action->parent());
    }
    using Action = std::function<void(QuorvelSolitaireEngine&, QWidget*)>;
    static const std::map<std::string, Action> actions = [] {
        std::map<std::string, Action> table;
        auto page = [&table](const char* name, void (kovGame::*operation)()) {
            table[name] = [operation](QuorvelSolitaireEngine&, QWidget*) { OnPage(operation); };
        };
        page("New:", &kovGame::NewGame);
        page("Play:", &kovGame::NewGame);
        page("Select:", &kovGame::SelectGame);
        page("Next:", &kovGame::NextGame);
        page("Previous:", &kovGame::PreviousGame);
        page("Restart:", &kovGame::RestartGame);
        page("Random:", &kovGame::RandomGame);
        page("Open:", &kovGame::OpenGame);
        page("Save:", &kovGame::SaveGame);
        page("Undo:", &kovGame::Undo);
        page("Redo:", &kovGame::Redo);
        page("Snapshot:", &kovGame::SetSnapshot);
        page("Backup:", &kovGame::SetSnapshot);
        page("UndoSnap:", &kovGame::BackToSnapshot);
        page("Restore:", &kovGame::BackToSnapshot);
        page("Rules:", &kovGame::ShowHelp);
        page("GameHelp:", &kovGame::ShowHelp);
        page("Hint:", &kovGame::Hint);
        page("AutoMove:", &kovGame::AutoMove);
        page("Pause:", &kovGame::TogglePause);
        page("Statistics:", &kovGame::ShowStatistics);
        page("Favorites:", &kovGame::ToggleFavorite);
        page("GameSaving:", &kovGame::ToggleGameSaving);
        page("AutoPlay:", &kovGame::ToggleAutoPlay);
        page("HandlePopupList:", &kovGame::HandlePopupList);
        page("Reset:", &kovGame::Reset);
        page("LargeIcons:", &kovGame::LargeIcons);
        const char* views[] = {
            "ViewTree:", "AllGames:", "ViewFaves:", "MostPopular:", "MostPlayed:", "MostRecent:"};
        for (int32_t mode = 0; mode < 6; ++mode)
            table[views[mode]] = [mode](QuorvelSolitaireEngine&, QWidget*) { SelectView(mode); };
        table["HandleGameFilter:"] = [](QuorvelSolitaireEngine& delegate, QWidget*) {
            delegate.HandleGameFilter();
        };
        table["LaunchGame:"] = [](QuorvelSolitaireEngine& delegate, QWidget*) {
            delegate.LaunchGame();
        };
        table["Close:"] = [](QuorvelSolitaireEngine& delegate, QWidget* from) {
            delegate.CloseWindow(from);
        };
        table["Quit:"] = [](QuorvelSolitaireEngine& delegate, QWidget*) { delegate.Quit(); };
        table["About:"] = [](QuorvelSolitaireEngine&, QWidget* from) {
            // A modal run of the program's own, which the clock and the tests know about.
            QMessageBox about(from != nullptr ? from : platform::MessageOwner());
            about.setObjectName(QStringLiteral("About"));
            about.setWindowTitle(QStringLiteral("About Larkspire"));
            about.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
            about.setTextFormat(Qt::RichText);
            about.setText(QStringLiteral("<h3>Larkspire</h3><p>Version %1</p>"
                                         "<p>A collection of patience games.</p>")
                              .arg(QStringLiteral(LARKSPIRE_VERSION)));
            about.setStandardButtons(QMessageBox::Ok);
            platform::FitMessageBox(about);
            platform::qt::RunModalDialog(about, "About");
        };
        table["Options:"] = [](QuorvelSolitaireEngine&, QWidget*) { gInterface.ShowOptions(); };
        table["HighScores:"] = [](QuorvelSolitaireEngine&, QWidget*) {
            gInterface.ShowHighScores();
        };
        table["ClimbMode:"] = [](QuorvelSolitaireEngine&, QWidget*) {
            gInterface.ToggleClimbMode();
        };
        table["CardBack:"] = [](QuorvelSolitaireEngine&, QWidget*) { gInterface.ChooseCardBack(); };
        const char* sizes[] = {
            "SizeAuto:", "SizeHuge:", "SizeLarge:", "SizeMedium:", "SizeSmall:", "SizeTiny:"};
        for (int32_t mode = 0; mode < 6; ++mode)
            table[sizes[mode]] = [mode](QuorvelSolitaireEngine&, QWidget*) {
                gInterface.SetCardSize(mode);
            };
        table["SizeCustom:"] = [](QuorvelSolitaireEngine&, QWidget*) {
            gInterface.SetCustomCardSize();
        };
        // The card-set items call the interface object with their index themselves.
        table["CardSet:"] = [](QuorvelSolitaireEngine&, QWidget*) {};
        table["WebSite:"] = [](QuorvelSolitaireEngine&, QWidget*) {
            gInterface.OpenWebPage("index");
        };
        table["Download:"] = [](QuorvelSolitaireEngine&, QWidget*) {
            gInterface.OpenWebPage("latest", "320M");
        };
        table["CardSets:"] = [](QuorvelSolitaireEngine&, QWidget*) {
            gInterface.OpenWebPage("cardsets");
        };
        table["Newsletter:"] = [](QuorvelSolitaireEngine&, QWidget*) {
            gInterface.OpenWebPage("newsletter");
        };
        table["Support:"] = [](QuorvelSolitaireEngine&, QWidget*) {
            gInterface.OpenWebPage("customer");
        };
        table["Forum:"] = [](QuorvelSolitaireEngine&, QWidget*) {
            gInterface.OpenWebPage("forum");
        };
        table["ViewScores:"] = [](QuorvelSolitaireEngine&, QWidget*) {
            gInterface.OpenScorePage(gOptions.listingPage);
        };
        table["GameScores:"] = [](QuorvelSolitaireEngine&, QWidget*) {
            const std::string address = gOptions.GetGameScoresPage();
            gInterface.OpenScorePage(address.c_str());
        };
        table["Help:"] = [](QuorvelSolitaireEngine&, QWidget*) { gInterface.ShowHelp(); };
        table["HelpCenter:"] = [](QuorvelSolitaireEngine&, QWidget*) {
            gInterface.ShowHelpCenter();
        };
        table["Explorer:"] = [](QuorvelSolitaireEngine&, QWidget*) {};
        table["QuickLaunch:"] = [](QuorvelSolitaireEngine&, QWidget*) {};
        table["Find:"] = [](QuorvelSolitaireEngine& delegate, QWidget*) {
            if (delegate.filter != nullptr)
                delegate.filter->setFocus();
        };
        return table;
    }();
    if (selector == nullptr)
        return false;
    const auto found = actions.find(selector);
    if (found == actions.end())
        return false;
    found->second(*this, sender);
    return true;
}
