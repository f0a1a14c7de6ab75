// Commands as the running program serves them: the real delegate, interface object, preferences
// host, game list and windows, offscreen, with the modal runs (file panels included) answered by
// the modal responder. Each case drives a command that once passed its own tests while doing
// nothing, or the wrong thing, in the program itself.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QKeyEvent>
#include <QTimer>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeView>

#include "app/QuorvelSolitaireEngine.h"
#include "app/kovCommandTable.h"
#include "app/kovInterface.h"
#include "app/kovPlayField.h"
#include "app/kovPreferencesDialog.h"
#include "app/kovPreferencesHost.h"
#include "app/kovRunApplication.h"
#include "app/kovSplashScreen.h"
#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/view/kovGameList.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "engine/behaviours/kovSolitaireGame.h"
#include "library/clDataFile.h"
#include "library/clString.h"
#include "library/clPreferences.h"
#include "library/ui/clDialog.h"
#include "library/ui/clMenu.h"
#include "library/ui/clWindow.h"
#include "platform/Alert.h"
#include "platform/FilePanels.h"
#include "platform/Folders.h"
#include "platform/MainQueue.h"
#include "platform/ModalResponder.h"
#include "platform/PortSlot.h"
#include "platform/PreferenceStore.h"
#include "platform/WebBrowser.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/QtFilePanels.h"
#include "platform/qt/QtMainQueue.h"
#include "table/kovAnimation.h"
#include "catalogue/kovCardSetInfo.h"

#include "support/QtApplication.h"
#include "support/ScopedHome.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::ModalAnswer;
using platform::ModalKind;
using platform::ModalResponder;

using testsupport::WaitFor;

// Answers the next file panel with the path; check sees the panel first.
void AnswerPanel(const std::string& path, std::function<void(QFileDialog*)> check = {})
{
    ModalResponder::Push({ModalKind::FilePanel, true, path, [check](void* panel) {
                              if (check)
                                  check(static_cast<QFileDialog*>(panel));
                          }});
}

class RealCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureApplication();
        char here[1024];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        savedFolder = here;
        ModalResponder::Install();
        kovSplashScreen::GetTiming().minimum = 0.0;
        kovSplashScreen::GetTiming().spinFor = 0.0;
        // The program's files and preferences of these cases stay in a folder of their own:
        // what the process held before is written out now and read back afterwards.
        platform::PreferenceStore::Application().Synchronize();
        home.emplace(temp);
        ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
        // A player who has played before: no name is asked, no help centre greets.
        gOptions.SetPlayerName("Tester");
        gOptions.WritePlayerDefaults("Tester");
        savedHelp = gOptions.help;
        gOptions.help = false;
        gOptions.SaveAppKeys();
    }

    void TearDown() override
    {
        if (delegate != nullptr)
            delegate->Quit();
        delegate.reset();
        kovAnimation::Clear();
        gInterface.ReleaseFilePanels();
        platform::MainQueue::Discard();
        platform::QtMainQueue::Uninstall();
        ModalResponder::Uninstall();
        kovSplashScreen::ResetTiming();
        gOptions.climbmode = false;
        gOptions.help = savedHelp;
        kovGameGroupFile::FreeGroups();
        home.reset();
        ASSERT_EQ(chdir(savedFolder.c_str()), 0);
    }

    // What the run function does before its event loop, then the launch.
    void Start()
    {
        InstallApplicationPorts();
        ASSERT_TRUE(InitApplication(platform::ProgramPath().c_str()));
        gOptions.animation = false;
        gOptions.dealanimation = false;
        gOptions.climbmode = false;
        delegate = std::make_unique<QuorvelSolitaireEngine>();
        delegate->ApplicationDidFinishLaunching();
        ASSERT_NE(List(), nullptr) << "the start screen is up";
    }

    void PlayFreeCell()
    {
        ASSERT_TRUE(List()->PlayGame("FreeCell"));
        ASSERT_NE(Game(), nullptr);
    }

    void CloseGame()
    {
        ASSERT_TRUE(delegate->Perform("Close:", delegate->screen));
        ASSERT_TRUE(WaitFor([this] { return List() != nullptr; }));
    }

    kovGameList* List() const { return dynamic_cast<kovGameList*>(gCurrentGame); }
    kovSolitaireGame* Game() const { return dynamic_cast<kovSolitaireGame*>(gCurrentGame); }
    QAction* Item(QMainWindow* window, const char* selector) const
    {
        return delegate->FindAction(window, selector);
    }

    // The names of the outline's top rows.
    std::vector<std::string> TopRows() const
    {
        std::vector<std::string> names;
        QAbstractItemModel* model = delegate->games->model();
        for (int r = 0; r < model->rowCount(); ++r)
            names.push_back(model->index(r, 1).data().toString().toStdString());
        return names;
    }

    std::unique_ptr<QuorvelSolitaireEngine> delegate;
    std::string savedFolder;
    bool savedHelp = true;
    testsupport::TempFolder temp;
    std::optional<testsupport::ScopedHome> home;
};

TEST_F(RealCommands, SavedGamesOpenFromTheListWithClimbModeOffAndSaveAsAsksOnce)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    const std::string saved = (fs::path(temp.Path()) / "freecell.quorvel").string();
    const int64_t deal = gOptions.deal;
    // Save As: the panel offers the saved-game type by a readable name and leaves the question
    // about an existing file to the program.
    bool checked = false;
    AnswerPanel(saved, [&checked](QFileDialog* panel) {
        checked = true;
        EXPECT_TRUE(panel->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_TRUE(panel->testOption(QFileDialog::HideNameFilterDetails));
        EXPECT_TRUE(panel->nameFilters().value(0).startsWith("quorvel files ("))
            << panel->nameFilters().value(0).toStdString();
    });
    ASSERT_TRUE(delegate->Perform("Save:", delegate->screen));
    EXPECT_TRUE(checked);
    ASSERT_TRUE(fs::exists(saved));
    // Saved again over the same file: one question, the program's own.
    AnswerPanel(saved);
    ModalResponder::PushQuestion(true);
    ASSERT_TRUE(delegate->Perform("Save:", delegate->screen));
    EXPECT_EQ(ModalResponder::Pending(), 0u);
    ASSERT_NO_FATAL_FAILURE(CloseGame());

    // The statistics backup shares the save panel: it must not take the saved game's type.
    const fs::path backup = fs::path(temp.Path()) / "Larkspire Statistics";
    AnswerPanel(backup.string(), [](QFileDialog* panel) {
        EXPECT_EQ(panel->nameFilters().value(0), "All Files (*)");
        EXPECT_TRUE(panel->defaultSuffix().isEmpty());
    });
    ASSERT_TRUE(delegate->Perform("Backup:", delegate->window));
    EXPECT_TRUE(fs::is_directory(backup));
    EXPECT_FALSE(fs::exists(backup.string() + ".quorvel"));

    // Open Saved Game on the start screen, in climb mode: climb mode goes off, the game opens.
    // Its panel lists the saved games alone, as Save As does (not the groups file beside them).
    int offered = 0;
    const auto savedGamesOnly = [&offered](QFileDialog* panel) {
        ++offered;
        ASSERT_EQ(panel->nameFilters().size(), 1);
        const QString filter = panel->nameFilters()[0];
        const QString patterns = filter.mid(filter.indexOf('(') + 1).chopped(1);
        EXPECT_TRUE(QDir::match(patterns, "freecell.quorvel")) << filter.toStdString();
        EXPECT_FALSE(QDir::match(patterns, "groups.xml"));
    };
    ASSERT_TRUE(delegate->Perform("ClimbMode:", delegate->window));
    ASSERT_TRUE(gOptions.climbmode);
    AnswerPanel(saved, savedGamesOnly);
    ASSERT_TRUE(delegate->Perform("Open:", delegate->window));
    EXPECT_FALSE(gOptions.climbmode);
    ASSERT_TRUE(WaitFor([this] { return Game() != nullptr; })) << "the saved game opens";
    EXPECT_STREQ(gOptions.game, "FreeCell");
    EXPECT_EQ(gOptions.deal, deal);
    // The play window's Open Saved Game offers the same.
    ModalResponder::Push({ModalKind::FilePanel, false, {}, [&](void* panel) {
                              savedGamesOnly(static_cast<QFileDialog*>(panel));
                          }});
    ASSERT_TRUE(delegate->Perform("Open:", delegate->screen));
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(ModalResponder::Unanswered(), 0u);
}

TEST_F(RealCommands, BackAtTheListItsOwnMenuIsTheMainMenu)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(clMenu::GetMainMenu(), delegate->window->menuBar());
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    EXPECT_EQ(clMenu::GetMainMenu(), delegate->screen->menuBar());
    ASSERT_NO_FATAL_FAILURE(CloseGame());
    EXPECT_EQ(clMenu::GetMainMenu(), delegate->window->menuBar());
    // The climb-mode check follows the option in the window the player sees.
    ASSERT_TRUE(delegate->Perform("ClimbMode:", delegate->window));
    EXPECT_TRUE(Item(delegate->window, "ClimbMode:")->isChecked());
    ASSERT_TRUE(delegate->Perform("ClimbMode:", delegate->window));
    EXPECT_FALSE(Item(delegate->window, "ClimbMode:")->isChecked());
}

// The list marks the items of the window's own menus, found by the commands they send.
TEST_F(RealCommands, TheListMarksItsMenuItemsInTheRealMenus)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    QMainWindow* window = delegate->window;
    const char* views[] = {
        "ViewTree:", "AllGames:", "ViewFaves:", "MostPopular:", "MostPlayed:", "MostRecent:"};
    for (const char* chosen : views) {
        ASSERT_TRUE(delegate->Perform(chosen, window)) << chosen;
        for (const char* view : views) {
            ASSERT_NE(Item(window, view), nullptr) << view;
            EXPECT_EQ(Item(window, view)->isChecked(), view == chosen) << chosen << " " << view;
        }
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(delegate->Perform("LargeIcons:", window));
        EXPECT_EQ(Item(window, "LargeIcons:")->isChecked(), gOptions.large);
    }
    // A game chosen, or none: the commands on the chosen game follow.
    for (const bool chosen : {false, true}) {
        ASSERT_TRUE(delegate->Perform(chosen ? "AllGames:" : "ViewTree:", window));
        List()->GetView().SelectNode({0});
        EXPECT_EQ(List()->GetSelection() != nullptr, chosen);
        for (const char* command : {"Play:", "Rules:", "Statistics:"})
            EXPECT_EQ(Item(window, command)->isEnabled(), chosen) << command;
    }
    // Back from a game whose climb mode changed, the list's own item shows it.
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    gOptions.climbmode = true;
    ASSERT_NO_FATAL_FAILURE(CloseGame());
    EXPECT_TRUE(Item(window, "ClimbMode:")->isChecked());
}

TEST_F(RealCommands, TheRealPreferencesHostReachesTheGameList)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    kovPreferencesHost& host = GetPreferencesHost();
    ASSERT_NE(dynamic_cast<kovApplicationPreferencesHost*>(&host), nullptr);

    // The groups file changes as the group editor saves it: a group goes, one comes.
    {
        kovGameGroupFile groups;
        ASSERT_TRUE(groups.Open());
        groups.RemoveGroup("Most Recent");
        groups.AddGroup("Evening Games");
        ASSERT_TRUE(groups.SelectGroup("Evening Games"));
        groups.AddGame("Klondike");
        groups.Save();
        groups.Close();
    }
    host.ReloadGroups();
    std::vector<std::string> rows = TopRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Evening Games"), rows.end());
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "Most Recent"), rows.end());
    // Every view still finds its group, or none, without reading past the table.
    for (const char* view :
         {"AllGames:", "ViewFaves:", "MostPopular:", "MostPlayed:", "MostRecent:", "ViewTree:"})
        ASSERT_TRUE(delegate->Perform(view, delegate->window)) << view;

    // A favourite set from the preferences marks the list's own entry.
    kovGameEntry* entry = List()->GetEntry(0);
    ASSERT_NE(entry, nullptr);
    const bool was = entry->favorite;
    host.SetListFavorite(0, !was);
    EXPECT_EQ(List()->GetEntry(0)->favorite, !was);
}

TEST_F(RealCommands, CardSizeGroupsJudgeGamesByThePlayWindow)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // A layout of one pixel fits any window of real size "huge"; with no window size known
    // every game would count as tiny.
    kovGameInfo small;
    small.width = 1;
    small.height = 1;
    EXPECT_EQ(kovGameGroupFile::GetCardSizeClass(&small), 1u);
    kovGameInfo wide;
    wide.width = 100000;
    wide.height = 1;
    EXPECT_EQ(kovGameGroupFile::GetCardSizeClass(&wide), 5u);
    // The size is the play window's as restored at start-up, not that of a window never laid
    // out: a layout just fitting it is huge, one pixel wider is not.
    const int width = delegate->screen->GetField()->width();
    const int height = delegate->screen->GetField()->height();
    ASSERT_GT(width, 400);
    ASSERT_GT(height, 300);
    kovGameInfo fits;
    fits.width = width / 151;
    fits.height = height / 201;
    EXPECT_EQ(kovGameGroupFile::GetCardSizeClass(&fits), 1u);
}

TEST_F(RealCommands, ListDialogsAreModalForTheListAndHighScoresFollowItsView)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // Two played games, one of them a favourite.
    for (const char* game : {"FreeCell", "Klondike"}) {
        kovGameInfo* record = nullptr;
        for (uint32_t i = 0; i < gGameInfoCount; ++i) {
            if (std::string(gGameInfoTable[i].name.GetString()) == game)
                record = &gGameInfoTable[i];
        }
        ASSERT_NE(record, nullptr);
        kovStatistics store;
        store.Open(record->base.GetString(), record->name.GetString(), false);
        kovResult result;
        result.SetWon(1, 100, 600);
        ASSERT_TRUE(store.AppendResult(record->base.GetString(), result));
        clPreferences key;
        ASSERT_TRUE(gOptions.CreateGameKey(key, game));
        key.SetBool("Favorite", std::string(game) == "Klondike");
        key.Close();
    }
    ASSERT_TRUE(delegate->Perform("ViewFaves:", delegate->window));
    List()->Rebuild();
    std::vector<std::string> games;
    QWidget* parent = nullptr;
    ModalResponder::PushDialog(true, [&](void* object) {
        auto* dialog = static_cast<QDialog*>(object);
        parent = dialog->parentWidget();
        QAbstractItemModel* model = dialog->findChild<QTableView*>("scores")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            games.push_back(model->index(row, 0).data().toString().toStdString());
    });
    ASSERT_TRUE(delegate->Perform("HighScores:", delegate->window));
    EXPECT_EQ(parent, delegate->window.data()) << "modal for the list, not the hidden play window";
    EXPECT_EQ(games, std::vector<std::string>{"Klondike"}) << "only the favourites";

    // The statistics of the selected game, over the list too.
    ASSERT_TRUE(List()->PlayGame("Klondike"));
    ASSERT_NO_FATAL_FAILURE(CloseGame());
    ASSERT_NE(List()->GetSelection(), nullptr);
    parent = nullptr;
    ModalResponder::PushDialog(
        true, [&parent](void* object) { parent = static_cast<QDialog*>(object)->parentWidget(); });
    ASSERT_TRUE(delegate->Perform("Statistics:", delegate->window));
    EXPECT_EQ(parent, delegate->window.data());
}

// Every score page asks first whether a score server is set: where none is, the player is told
// so and no page opens; with one set, the pages open (the menu's and the high scores dialog's one
// page alike).
TEST_F(RealCommands, ScoreCommandsSayWhenNoScoreServerIsSet)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Pages {
        char listing[kovOptions::kPageSize], base[kovOptions::kPageSize];
    } saved;
    std::memcpy(saved.listing, gOptions.listingPage, sizeof saved.listing);
    std::memcpy(saved.base, gOptions.scorePagesBase, sizeof saved.base);
    struct Command {
        const char* selector;
        const char* button; // pressed in the dialog the command opens
    } commands[] = {{"ViewScores:", nullptr}, {"HighScores:", "view"}};
    std::vector<std::string> opened;
    for (const bool serverSet : {false, true}) {
        // The program's own pages name no server; a test before may have set one.
        const kovOptions defaults;
        clString::Copy(gOptions.listingPage, sizeof gOptions.listingPage,
                       serverSet ? "https://scores.example.org/tpx/listing_kov.html"
                                 : defaults.listingPage);
        clString::Copy(gOptions.scorePagesBase, sizeof gOptions.scorePagesBase,
                       serverSet ? "https://scores.example.org/tpx" : defaults.scorePagesBase);
        for (const Command& c : commands) {
            SCOPED_TRACE(std::string(c.selector) + (c.button != nullptr ? c.button : "") +
                         (serverSet ? " with a server" : " without a server"));
            platform::ScopedWebBrowser browser;
            ModalResponder::ClearRuns();
            if (c.button != nullptr) {
                ModalResponder::PushDialog(true, [&c, serverSet](void* object) {
                    auto* d = static_cast<QDialog*>(object);
                    if (!serverSet)
                        ModalResponder::PushMessage();
                    d->findChild<QAbstractButton*>(c.button)->click();
                });
            } else if (!serverSet) {
                ModalResponder::PushMessage();
            }
            ASSERT_TRUE(delegate->Perform(c.selector, delegate->window));
            bool told = false;
            for (const platform::ModalRun& run : ModalResponder::Runs())
                told = told || (run.kind == platform::ModalKind::Message &&
                                run.text == "Online scores are not available here.");
            EXPECT_EQ(told, !serverSet);
            EXPECT_EQ(browser.Addresses().size(), serverSet ? 1u : 0u);
            if (serverSet && !browser.Addresses().empty())
                opened.push_back(browser.Addresses()[0]);
        }
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], opened[1]);
    std::memcpy(gOptions.listingPage, saved.listing, sizeof saved.listing);
    std::memcpy(gOptions.scorePagesBase, saved.base, sizeof saved.base);
}

namespace {

// A key typed as the desktop delivers it: to the focus widget of the window that has the
// keyboard, through the shortcuts first.
void Type(int key)
{
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr)
        target = QApplication::activeWindow();
    if (target == nullptr)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    if (QApplication::focusWidget() != nullptr) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
}

// Runs the step once the window that `up` finds is up (polled from inside the modal run that
// shows it); the step runs anyway after twenty seconds, for the checks to say what was missing.
void WhenUp(const std::function<QWidget*()>& up, const std::function<void(QWidget*)>& step)
{
    auto* poll = new QTimer;
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, up, step] {
        QWidget* window = up();
        // A loaded machine may take seconds to show a window; the wait ends as soon as it does.
        if (window == nullptr && waited->elapsed() < 20000)
            return;
        poll->stop();
        poll->deleteLater();
        delete waited;
        step(window);
    });
    poll->start(10);
}

} // namespace

// A dialog takes the keyboard when it opens. High Scores opened from the list has the focus;
// the box its View Online button brings stacks over it (not beside it over the list) and has
// the focus in turn, so that Return closes the box and never reaches the list behind both,
// where Return starts the selected game.
TEST_F(RealCommands, ADialogOpenedFromTheListTakesTheKeyboardAndReturnStaysInIt)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const kovOptions defaults;
    clString::Copy(gOptions.listingPage, sizeof gOptions.listingPage, defaults.listingPage);
    clString::Copy(gOptions.scorePagesBase, sizeof gOptions.scorePagesBase,
                   defaults.scorePagesBase);
    QMainWindow* list = delegate->window;
    list->show();
    list->activateWindow();
    List()->SelectView(1);
    List()->GetView().SelectNode({0});
    ASSERT_NE(List()->GetSelection(), nullptr);
    delegate->games->setFocus();
    ASSERT_TRUE(WaitFor([list] { return QApplication::activeWindow() == list; }));
    // The modal runs are real ones from here on.
    ModalResponder::Uninstall();
    QPointer<QWidget> scores, box;
    bool scoresHadKeys = false, boxHadKeys = false, boxOverScores = false, returnClosedBox = false;
    // Whatever the keys did, each window is closed in the end: the run must not hang.
    // Through the close box, which ends a dialog's own run as it ends a plain dialog's exec (a
    // rejected window of the toolkit's dialogs is only hidden, its run left waiting).
    const auto closeLeft = [](QWidget* window) {
        if (window != nullptr && window->isVisible())
            window->close();
    };
    const auto activeOtherThan = [](const QPointer<QWidget>& other) {
        QWidget* active = QApplication::activeWindow();
        return active != nullptr && active != other ? active : nullptr;
    };
    const QPointer<QWidget> listWindow(list);
    WhenUp([&] { return activeOtherThan(listWindow); },
           [&](QWidget* shown) {
               scores = QApplication::activeModalWidget();
               scoresHadKeys = shown != nullptr && shown == scores;
               WhenUp([&] { return activeOtherThan(scores); },
                      [&](QWidget* shownBox) {
                          box = QApplication::activeModalWidget();
                          boxHadKeys = shownBox != nullptr && shownBox == box;
                          boxOverScores = box != nullptr && box->parentWidget() == scores;
                          Type(Qt::Key_Return);
                          WhenUp(
                              [&] {
                                  return box == nullptr || !box->isVisible() ? scores.data()
                                                                             : nullptr;
                              },
                              [&](QWidget*) {
                                  returnClosedBox = box == nullptr || !box->isVisible();
                                  closeLeft(box);
                                  // Without a window manager nothing gives the keyboard
                                  // back to High Scores: it is closed here.
                                  closeLeft(scores);
                              });
                      });
               if (scores != nullptr && scores != list)
                   scores->findChild<QAbstractButton*>("view")->click();
               else
                   closeLeft(QApplication::activeModalWidget());
           });
    ASSERT_TRUE(delegate->Perform("HighScores:", delegate->window));
    ModalResponder::Install();
    EXPECT_TRUE(scoresHadKeys) << "High Scores has the keyboard";
    EXPECT_TRUE(boxHadKeys) << "the box has the keyboard";
    EXPECT_TRUE(boxOverScores) << "the box is over High Scores";
    EXPECT_TRUE(returnClosedBox) << "Return closed the box";
    EXPECT_NE(List(), nullptr) << "Return did not start the list's game";
    EXPECT_EQ(Game(), nullptr);
}

// Edit > Find puts the keyboard in the search field with the old search selected, so that what
// the player types replaces it; from the list as from the field itself.
TEST_F(RealCommands, FindSelectsTheOldSearchText)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    QMainWindow* list = delegate->window;
    list->show();
    list->activateWindow();
    ASSERT_TRUE(WaitFor([list] { return QApplication::activeWindow() == list; }));
    QLineEdit* field = delegate->filter;
    field->setText("putt");
    for (const bool fromField : {false, true}) {
        SCOPED_TRACE(fromField ? "from the field" : "from the list");
        if (fromField) {
            field->setFocus();
            field->deselect();
            field->end(false);
        } else {
            delegate->games->setFocus();
        }
        ASSERT_TRUE(delegate->Perform("Find:", delegate->window));
        EXPECT_EQ(field->selectedText().toStdString(), "putt");
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
    field->clear();
}

// With nothing to open them, a web page and the support address each say what failed in their
// own words: a mail address is not a page to show in a browser.
TEST_F(RealCommands, WithoutAHandlerTheHelpCentreSaysWhatCouldNotBeOpened)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    platform::ScopedPort<platform::SilentWebBrowser, &platform::SetWebBrowser> nothing;
    const struct {
        const char* button;
        const char* says;
        const char* never;
    } cases[] = {{"support", "No mail program could be started to write to\nsupport@", "browser"},
                 {"website", "No web browser could be started to show the page\nhttp", "mail"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        platform::ScopedAlertSink alerts;
        ModalResponder::PushDialog(true, [&](void* object) {
            QWidget* centre = static_cast<clDialog*>(object)->GetWindow();
            centre->findChild<QAbstractButton*>(c.button)->click();
        });
        ASSERT_TRUE(delegate->Perform("HelpCenter:", delegate->window));
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        const std::string text = alerts.Alerts()[0].message + "\n" + alerts.Alerts()[0].informative;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find(c.never), std::string::npos) << text;
    }
}

TEST_F(RealCommands, PreferencesAfterAPlayerSwitchWriteNothingOfTheOldPlayer)
{
    // Ann keeps her games automatically; Tester does not.
    gOptions.WritePlayerDefaults("Ann");
    {
        clPreferences key;
        ASSERT_TRUE(gOptions.CreatePlayerKey(key, "Tester"));
        key.SetBool("autosave", false);
        key.Close();
    }
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_FALSE(gOptions.autosave);
    ModalResponder::PushDialog(true, [](void* object) {
        auto& dialog = *static_cast<kovPreferencesDialog*>(static_cast<clDialog*>(object));
        auto* tabs = qobject_cast<QTabWidget*>(dialog.Outlet("pages"));
        tabs->setCurrentIndex(0); // the General page, loaded for Tester
        tabs->setCurrentIndex(5);
        auto* players = qobject_cast<QTableView*>(dialog.Outlet("player"));
        ASSERT_NE(players, nullptr);
        QAbstractItemModel* model = players->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == "Ann")
                players->selectRow(row);
        }
        auto* apply = qobject_cast<QAbstractButton*>(dialog.Outlet("apply"));
        apply->setEnabled(true);
        apply->click();
        ASSERT_STREQ(gOptions.player, "Ann");
        // Apply once more, and OK: the General page still shows Tester's options.
        apply->setEnabled(true);
        apply->click();
    });
    ASSERT_TRUE(delegate->Perform("Options:", delegate->window));
    EXPECT_STREQ(gOptions.player, "Ann");
    EXPECT_TRUE(gOptions.autosave) << "Ann's own option, not Tester's";
}

TEST_F(RealCommands, APlayerWhoseCardSetIsGoneGetsTheFirstSetNotThePreviousPlayers)
{
    {
        clPreferences key;
        ASSERT_TRUE(gOptions.CreatePlayerKey(key, "Ann"));
        key.SetString("cardset", "/gone/Other.cards");
        key.Close();
    }
    ASSERT_NO_FATAL_FAILURE(Start());
    // Tester installs and plays with a set of his own.
    const std::string mine = temp / "Mine.cards";
    fs::copy_file(platform::ResourceFolder() + "/quorvel.cards", mine);
    delegate->OpenFiles({mine});
    ASSERT_NE(gOptions.GetCardSet(), nullptr);
    ASSERT_NE(std::string(gOptions.GetCardSet()->GetPath()).find("Mine.cards"), std::string::npos);
    ASSERT_NE(gOptions.GetCardSet(), gOptions.GetCardSetEntry(0)) << "not the first set";
    // Ann is chosen in the players pop-up of the start screen.
    const int row = delegate->players->findText("Ann");
    ASSERT_GE(row, 0);
    delegate->players->setCurrentIndex(row);
    Q_EMIT delegate->players->activated(row);
    ASSERT_STREQ(gOptions.player, "Ann");
    EXPECT_EQ(gOptions.GetCardSet(), gOptions.GetCardSetEntry(0));
}

TEST_F(RealCommands, BrowsersOfferOnlyPicturesAndSounds)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const struct {
        int tab;
        const char* button;
        const char* type;
    } browsers[] = {{3, "browsebutton", "png"}, {4, "browse", "wav"}};
    for (const auto& b : browsers) {
        QStringList filters;
        ModalResponder::PushDialog(false, [&b, &filters](void* object) {
            auto& dialog = *static_cast<kovPreferencesDialog*>(static_cast<clDialog*>(object));
            qobject_cast<QTabWidget*>(dialog.Outlet("pages"))->setCurrentIndex(b.tab);
            ModalResponder::Push({ModalKind::FilePanel, false, {}, [&filters](void* panel) {
                                      filters = static_cast<QFileDialog*>(panel)->nameFilters();
                                  }});
            auto* button = qobject_cast<QAbstractButton*>(dialog.Outlet(b.button));
            ASSERT_NE(button, nullptr) << b.button;
            button->setEnabled(true);
            button->click();
        });
        ASSERT_TRUE(delegate->Perform("Options:", delegate->window));
        ASSERT_EQ(filters.size(), 1) << b.button;
        EXPECT_TRUE(filters[0].contains(b.type)) << filters[0].toStdString();
        EXPECT_FALSE(filters[0].contains("(*)")) << "not every file";
    }
}

TEST_F(RealCommands, ARightClickOnTheMenuBarOpensNoMenuOfTheToolkit)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    for (QMainWindow* window : {static_cast<QMainWindow*>(delegate->window.data()),
                                static_cast<QMainWindow*>(delegate->screen.data())}) {
        EXPECT_EQ(window->createPopupMenu(), nullptr);
        QMenuBar* bar = window->menuBar();
        const QPoint at(bar->width() - 5, bar->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &event);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(RealCommands, WithNoListToComeBackClosingTheGameQuitsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    kovSilentGameListMaker none;
    kovGameListMaker* previous = kovInterface::SetGameListMaker(&none);
    ASSERT_TRUE(delegate->Perform("Close:", delegate->screen));
    WaitFor([this] { return delegate->IsQuitting(); });
    kovInterface::SetGameListMaker(previous);
    EXPECT_TRUE(delegate->IsQuitting());
    EXPECT_EQ(gCurrentGame, nullptr);
}

TEST_F(RealCommands, EveryPortIsServedOnceTheProgramIsUp)
{
    // The process entry installs the browser before the run function.
    platform::ScopedWebBrowser browser;
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(platform::UninstalledPorts(), std::vector<std::string>{});
    EXPECT_EQ(ReportSilentPorts(), 0u);
}

TEST_F(RealCommands, TheSavePanelGoesBeforeTheApplicationObject)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ModalResponder::Push({ModalKind::FilePanel, false, {}, {}});
    ASSERT_TRUE(delegate->Perform("Backup:", delegate->window));
    auto* panels = dynamic_cast<platform::qt::QtFilePanels*>(&platform::GetFilePanels());
    ASSERT_NE(panels, nullptr);
    QPointer<QFileDialog> panel = panels->GetSaveDialog();
    ASSERT_NE(panel, nullptr);
    gInterface.ReleaseFilePanels();
    EXPECT_EQ(panel, nullptr) << "freed while the application object exists";
    EXPECT_EQ(dynamic_cast<platform::qt::QtFilePanels*>(&platform::GetFilePanels()), nullptr);
}

TEST_F(RealCommands, TurningTheStatusBarOffGivesItsRoomToTheTable)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    PlayField* play = delegate->screen;
    kovPlayField* field = play->GetField();
    ASSERT_TRUE(play->isVisible());
    // The window takes its kept size on a later turn of the loop.
    QApplication::processEvents();
    const auto footOfTable = [&] { return field->mapTo(play, QPoint(0, field->height())).y(); };
    ASSERT_LT(footOfTable(), play->height()) << "the status bar lies below the table";
    const int withBar = field->height();

    gOptions.statusbar = false;
    gInterface.UpdateStatusBar();
    QApplication::processEvents();
    EXPECT_GT(field->height(), withBar);
    EXPECT_EQ(footOfTable(), play->height()) << "no strip is left below the table";
    // The window's last row of pixels is the table's.
    const QImage window = play->grab().toImage();
    const QImage table = field->Frame();
    const QPoint foot = field->mapTo(play, QPoint(field->width() / 2, field->height() - 1));
    EXPECT_EQ(window.pixel(foot.x(), window.height() - 1),
              table.pixel(field->width() / 2, table.height() - 1));

    gOptions.statusbar = true;
    gInterface.UpdateStatusBar();
    QApplication::processEvents();
    EXPECT_EQ(field->height(), withBar);
}

TEST_F(RealCommands, TheCardSizeMenusOfBothWindowsCheckTheCurrentSizeAlone)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const char* const names[] = {"Automatic", "Huge", "Large", "Medium", "Small", "Tiny"};
    const auto checked = [](QMainWindow* window) {
        std::vector<std::string> titles;
        for (QAction* item : kovFindMenu(window->menuBar(), kovMenu::cardSize)->actions()) {
            if (item->isChecked())
                titles.push_back(item->text().toStdString());
        }
        return titles;
    };
    using Titles = std::vector<std::string>;
    ASSERT_EQ(gOptions.minsize, gOptions.maxsize);
    EXPECT_EQ(checked(delegate->window), Titles{names[gOptions.minsize]}) << "one mark at once";
    // Chosen on the start screen, again and again: one mark, in both windows.
    for (const char* selector : {"SizeLarge:", "SizeHuge:", "SizeHuge:", "SizeTiny:"}) {
        SCOPED_TRACE(selector);
        Item(delegate->window, selector)->trigger();
        const Titles shown{names[gOptions.minsize]};
        EXPECT_EQ(checked(delegate->window), shown);
        EXPECT_EQ(checked(delegate->screen), shown);
    }
    EXPECT_EQ(gOptions.minsize, kovCardSize::Tiny);
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    EXPECT_EQ(checked(delegate->screen), Titles{"Tiny"});
    Item(delegate->screen, "SizeSmall:")->trigger();
    EXPECT_EQ(checked(delegate->screen), Titles{"Small"});
    Item(delegate->screen, "SizeCustom:")->trigger();
    EXPECT_EQ(checked(delegate->screen), Titles{"Custom..."});
    // A size stored by the Graphics page shows when the menu opens.
    Item(delegate->screen, "SizeSmall:")->trigger();
    gOptions.minsize = gOptions.maxsize = kovCardSize::Medium;
    QMenu* sizes = kovFindMenu(delegate->screen->menuBar(), kovMenu::cardSize);
    Q_EMIT sizes->aboutToShow();
    EXPECT_EQ(checked(delegate->screen), Titles{"Medium"});
}

namespace {
// The help viewer on the screen, or null.
QTextBrowser* HelpWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* browser = qobject_cast<QTextBrowser*>(widget); browser && browser->isVisible())
            return browser;
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* browser = qobject_cast<QTextBrowser*>(widget);
            browser && browser->isWindow() && browser->isVisible())
            return browser;
    }
    return nullptr;
}
} // namespace

TEST_F(RealCommands, TheHelpWindowLeavesThePlayWindowsMenusAndStaysOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(PlayFreeCell());
    PlayField* play = delegate->screen;
    const QRect area = play->screen()->availableGeometry();
    // The play window fills the screen, as a first game's does.
    play->setGeometry(area);
    QApplication::processEvents();
    QRect menus(play->menuBar()->mapToGlobal(QPoint()), play->menuBar()->size());
    for (QToolBar* bar : play->findChildren<QToolBar*>()) {
        if (bar->isVisible())
            menus |= QRect(bar->mapToGlobal(QPoint()), bar->size());
    }
    ASSERT_TRUE(delegate->Perform("Rules:", play));
    QApplication::processEvents();
    QTextBrowser* viewer = HelpWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(area.contains(viewer->frameGeometry()));
    EXPECT_FALSE(viewer->frameGeometry().intersects(menus))
        << "menus " << menus.top() << "-" << menus.bottom() << ", help from "
        << viewer->frameGeometry().top();
    // Ctrl+W closes it as Escape does: one shortcut alone holds each key, for the toolkit
    // ignores a key that two of them hold.
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)}) {
        int holders = 0;
        for (QAction* action : viewer->findChildren<QAction*>())
            holders += int(action->shortcuts().count(key));
        EXPECT_EQ(holders, 1) << key.toString().toStdString();
    }
    platform::qt::HelpViewer::Shutdown();

    // From the help centre the page opens within the screen and, where the screen has room for
    // a page of 400 pixels or more on one side, beside the centre (as wide as the room allows
    // up to its own width), never over its buttons; with less room, over one side of it, never
    // over its Play button. The
    // centre lies at the screen's right edge, at its left edge, midway with 20 pixels more
    // room on the right than on the left, and centred.
    enum Place { Right, Left, Middle, Centred };
    for (const Place where : {Right, Left, Middle, Centred}) {
        SCOPED_TRACE(where);
        bool opened = false;
        ModalResponder::PushDialog(true, [&](void* object) {
            QWidget* centre = static_cast<clDialog*>(object)->GetWindow();
            centre->setWindowModality(Qt::ApplicationModal);
            centre->show();
            const int width = centre->frameGeometry().width();
            const int left = where == Right    ? area.width() - width
                             : where == Left   ? 0
                             : where == Middle ? (area.width() - width) / 2 - 10
                                               : (area.width() - width) / 2;
            // Centred, as the window manager puts it, the whole centre is on the screen.
            const int top =
                where == Centred
                    ? area.top() + (area.height() - centre->frameGeometry().height()) / 2
                    : area.bottom() - 220;
            centre->move(area.left() + left, top);
            QApplication::processEvents();
            const int room = std::max(left, area.width() - left - width);
            centre->findChild<QAbstractButton*>("rules")->click();
            QApplication::processEvents();
            QTextBrowser* page = HelpWindow();
            ASSERT_NE(page, nullptr);
            opened = true;
            EXPECT_TRUE(area.contains(page->frameGeometry()));
            const bool beside = room >= 400;
            EXPECT_EQ(page->frameGeometry().intersects(centre->frameGeometry()), !beside)
                << "room " << room << " on a screen " << area.width() << " wide";
            // Play, which closes the centre, stays in view: a click there must not land in
            // the page.
            const QWidget* play = centre->findChild<QAbstractButton*>("play");
            ASSERT_NE(play, nullptr);
            EXPECT_FALSE(
                page->frameGeometry().intersects(QRect(play->mapToGlobal(QPoint()), play->size())));
            if (beside) {
                const int frame = page->frameGeometry().width() - page->width();
                EXPECT_EQ(page->frameGeometry().width(), std::min(room, 720 + frame));
            }
            centre->hide();
        });
        ASSERT_TRUE(delegate->Perform("HelpCenter:", delegate->window));
        EXPECT_TRUE(opened);
        platform::qt::HelpViewer::Shutdown();
    }
}

} // namespace
