// The dialogs that report on one game: the statistics dialog and the end-of-game dialog, filled
// from a game's logs and driven by their controls; and the deal selector's random deal.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

#include "app/kovSelectDialog.h"
#include "app/kovStatisticsDialog.h"
#include "app/kovVictoryDialog.h"
#include "catalogue/kovHighScore.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "engine/model/game/kovGame.h"
#include "engine/model/kovMoveList.h"
#include "library/clRandom.h"
#include "library/clString.h"
#include "library/ui/clWindow.h"
#include "platform/ModalResponder.h"
#include "platform/WebBrowser.h"
#include "support/AppHarness.h"
#include "support/LoopbackServer.h"

namespace {

using platform::ModalResponder;

// QLineEdit::setText emits textChanged but not textEdited, which Qt keeps for edits by the user.
// The signal is therefore sent by hand, so slots that listen for typing run as well. The text is
// read back from the field because a slot on textChanged may already have altered it.
void Type(QLineEdit* field, const char* text)
{
    field->setText(QString::fromUtf8(text));
    Q_EMIT field->textEdited(field->text());
}

// Finds a control by object name and type. A wrong name or type is recorded as a failure and null
// is returned. EXPECT is used because ASSERT cannot return from a function with a result, so the
// test goes on and callers use the pointer unchecked.
template <class T>
T* Outlet(QDialog* dialog, const char* name)
{
    T* control = dialog->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Asks the view for its model on each call, so the count follows a change of tab or a clearing
// made just before.
int Rows(QDialog* dialog, const char* table = "results")
{
    return Outlet<QTableView>(dialog, table)->model()->rowCount();
}

// A current page that records the deal commands it gets, with the options at that moment.
struct RecordingPage : kovGame {
    void NewGame() override { calls.push_back("new"); }
    void NextGame() override { Record("next"); }
    void PreviousGame() override { Record("previous"); }
    // Writes the command, the deal stored at that moment and a mark when prompting is on: deal 2
    // gives "next 2 prompt" or "next 2". Tests can thus see option values that hold only during
    // the call.
    void Record(const char* what)
    {
        calls.push_back(std::string(what) + " " + std::to_string(gOptions.deal) +
                        (gOptions.prompt ? " prompt" : ""));
    }
    // Entries pile up in call order. A test that drives several dialogs with one page has to clear
    // the list between them.
    std::vector<std::string> calls;
};

// Each test starts with the same five results on disk, a store opened on them and a browser that
// records addresses. The expected counts, sums and averages in the tests derive from the numbers
// added in SetUp.
class ReportDialogs : public testsupport::AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        gOptions.gameListActive = false;
        gOptions.climbmode = false;
        gOptions.datetime = true;
        // Three ordinary games (two won) and two climb levels.
        Add(false, 4, 120, 900, true);
        // A lost game with a negative score, so totals and averages have to cope with both.
        Add(false, 5, -20, 1500, false);
        Add(false, 6, 200, 700, true);
        Add(true, 1, 52, 800, true);
        Add(true, 2, 30, 1200, true);
        // Add leaves the option at the mode of its last result, here climb. It goes back to
        // ordinary play so that dialogs open on the ordinary view unless a test chooses otherwise.
        gOptions.climbmode = false;
        store.Open("acesup", "Aces Up!", false);
        // Forgets the dialogs recorded so far, so that Runs() holds what the test itself brings
        // up.
        ModalResponder::ClearRuns();
        previousBrowser = platform::SetWebBrowser(&browser);
    }
    // The page and the browser are members of the fixture and die with it, so the globals that
    // point to them are put back first.
    void TearDown() override
    {
        platform::SetWebBrowser(previousBrowser);
        if (gCurrentGame == &page)
            gCurrentGame = nullptr;
        AppHarness::TearDown();
    }
    // AppendResult is given no mode, so the climb option decides which of the two logs takes the
    // result. The option stays changed afterwards, and callers that need the other mode must set
    // it again before opening a store or a dialog.
    void Add(bool climb, uint32_t number, int32_t score, int32_t time, bool won)
    {
        gOptions.climbmode = climb;
        kovResult result;
        if (won)
            result.SetWon(number, score, time);
        else
            result.SetLost(number, score, time);
        // ASSERT leaves just this helper, not the test that called it; the failure is still
        // recorded.
        ASSERT_TRUE(store.AppendResult("acesup", result));
    }
    // A template, so that the statistics and victory dialogs get the same game, mode and store.
    // The store is passed by address and outlives the dialogs, which are locals of the tests.
    template <class Dialog>
    void Prepare(Dialog& dialog)
    {
        dialog.SetGame("Aces Up!", "acesup");
        dialog.SetMode(7);
        dialog.SetStatistics(&store);
    }
    // Looks at the disk rather than at the store, so a set dropped from memory alone would not
    // pass for a deleted log.
    bool LogExists(const char* name) const { return std::filesystem::exists(PlayerFile(name)); }

    kovStatistics store;
    RecordingPage page;
    platform::RecordingWebBrowser browser;
    platform::WebBrowser* previousBrowser = nullptr;
};

TEST_F(ReportDialogs, StatisticsShowTheModeOfTheGameAndSwitchViewsByTab)
{
    kovStatisticsDialog dialog;
    Prepare(dialog);
    EXPECT_EQ(dialog.GetDisplayMode(), kovReportDialog::kNormalResults);
    // The handler has to be queued before Show, which runs modally and returns after the handler
    // has acted on the dialog. Checks placed inside it would be skipped silently if it did not
    // run, hence the check of Pending() afterwards.
    ModalResponder::PushDialog(true, [](void* object) {
        auto* d = static_cast<QDialog*>(object);
        EXPECT_EQ(d->windowTitle(), "Statistics for Aces Up!");
        auto* tabs = Outlet<QTabWidget>(d, "mode");
        EXPECT_EQ(tabs->tabText(0), "Aces Up!");
        // The statistics dialog has three views: 0 holds both kinds of game, 1 the climb and 2
        // ordinary games. With five results stored, they show 5, 2 and 3 rows.
        EXPECT_EQ(tabs->currentIndex(), 2);
        EXPECT_EQ(Rows(d), 3);
        // Newest first: the deal number and score of the last game lead.
        QAbstractItemModel* model = Outlet<QTableView>(d, "results")->model();
        EXPECT_EQ(model->index(0, 3).data().toString(), "6");
        EXPECT_EQ(model->index(0, 1).data().toString(), "200");
        // Times are stored in tenths of a second: 700 is 70.0 seconds, shown as 01:10.0.
        EXPECT_EQ(model->index(0, 2).data().toString(), "01:10.0");
        EXPECT_NE(Outlet<QLabel>(d, "stats")->text().indexOf("Games: 3, W/L: 2 - 1"), -1);
        EXPECT_TRUE(Outlet<QPushButton>(d, "clear")->isEnabled());
        // No ranks yet: the rank lines stay hidden.
        EXPECT_TRUE(Outlet<QLabel>(d, "rank")->isHidden());
        EXPECT_TRUE(Outlet<QLabel>(d, "best")->isHidden());
        tabs->setCurrentIndex(1);
        EXPECT_EQ(Rows(d), 2);
        // The two climb levels scored 52 and 30, which makes 82.
        EXPECT_NE(Outlet<QLabel>(d, "stats")->text().indexOf("Total Score: 82"), -1);
        tabs->setCurrentIndex(0);
        EXPECT_EQ(Rows(d), 5);
        Outlet<QPushButton>(d, "done")->click();
    });
    dialog.Show();
    EXPECT_EQ(ModalResponder::Pending(), 0u);

    // Opened from the game list, the dialog starts on the game's own tab; a player who does
    // not want dates shown gets no date column.
    gOptions.gameListActive = true;
    gOptions.datetime = false;
    kovStatisticsDialog fromList;
    Prepare(fromList);
    ModalResponder::PushDialog(true, [](void* object) {
        auto* d = static_cast<QDialog*>(object);
        EXPECT_EQ(Outlet<QTabWidget>(d, "mode")->currentIndex(), 0);
        EXPECT_EQ(Rows(d), 5);
        EXPECT_TRUE(Outlet<QTableView>(d, "results")->isColumnHidden(4));
    });
    fromList.Show();
}

TEST_F(ReportDialogs, TheWinMarkLiesWholeWithinItsCell)
{
    kovStatisticsDialog dialog;
    Prepare(dialog);
    int marks = 0;
    ModalResponder::PushDialog(true, [&marks](void* object) {
        auto* d = static_cast<QDialog*>(object);
        // The table needs a real layout before visualRect gives usable cell sizes, so the dialog
        // is shown and the pending events are processed first.
        d->show();
        QApplication::processEvents();
        auto* table = Outlet<QTableView>(d, "results");
        // Saves a picture of the dialog when the environment variable names a directory. The
        // checks below do not depend on it.
        if (const char* shots = std::getenv("LARKSPIRE_SHOTS"))
            d->grab().save(QString::fromUtf8(shots) + "/statistics.png");
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QModelIndex cell = table->model()->index(row, 0);
            const QImage mark = cell.data(Qt::DecorationRole).value<QImage>();
            // A lost game has no picture in its first column; of the three rows here, that is deal
            // 5.
            if (mark.isNull())
                continue;
            ++marks;
            // The delegate draws a picture at its own size from the cell's left edge, centred
            // in its height: it must leave a margin on every side.
            const QRect area = table->visualRect(cell);
            // Strictly less: a mark as large as its cell would touch the edges.
            EXPECT_LT(mark.width(), area.width()) << row;
            EXPECT_LT(mark.height(), area.height()) << row;
        }
        d->hide();
    });
    dialog.Show();
    // Without this count the test would also pass if no mark were found or the handler did not
    // run.
    EXPECT_EQ(marks, 2) << "one mark for each game won";
}

TEST_F(ReportDialogs, SubmitNeedsTheWholeIdentityAndGamesInTheView)
{
    // One complete identity, then one fault at a time: each field left empty in turn, an address
    // without an at sign, and one without a dot after it.
    struct Case {
        const char* name;
        const char* location;
        const char* email;
        bool enabled;
    } cases[] = {
        {"Ann", "Oslo", "ann@example.org", true},  {"", "Oslo", "ann@example.org", false},
        {"Ann", "", "ann@example.org", false},     {"Ann", "Oslo", "", false},
        {"Ann", "Oslo", "ann.example.org", false}, {"Ann", "Oslo", "ann@example", false},
    };
    kovStatisticsDialog dialog;
    Prepare(dialog);
    ModalResponder::PushDialog(true, [&](void* object) {
        auto* d = static_cast<QDialog*>(object);
        auto* submit = Outlet<QPushButton>(d, "submit");
        // All three fields are typed again for each case, so nothing carries over from the one
        // before. The button is checked after the last field, when the identity is the one in the
        // table.
        for (const Case& c : cases) {
            Type(Outlet<QLineEdit>(d, "player"), c.name);
            Type(Outlet<QLineEdit>(d, "location"), c.location);
            Type(Outlet<QLineEdit>(d, "address"), c.email);
            EXPECT_EQ(submit->isEnabled(), c.enabled)
                << c.name << "/" << c.location << "/" << c.email;
        }
    });
    dialog.Show();

    // A view whose set is empty keeps Submit and Clear disabled although others hold games.
    store.DeleteClimb();
    // Opens the store again after the climb log is deleted, so that its sets match what is left on
    // disk.
    store.Open("acesup", "Aces Up!", false);
    // With the identity already in the options, the new dialog starts with its fields filled, and
    // Submit is enabled without any typing. What disables it later is then the empty view alone.
    clString::Copy(gOptions.name, sizeof gOptions.name, "Ann");
    clString::Copy(gOptions.location, sizeof gOptions.location, "Oslo");
    clString::Copy(gOptions.email, sizeof gOptions.email, "ann@example.org");
    kovStatisticsDialog emptyView;
    Prepare(emptyView);
    ModalResponder::PushDialog(true, [](void* object) {
        auto* d = static_cast<QDialog*>(object);
        EXPECT_TRUE(Outlet<QPushButton>(d, "submit")->isEnabled());
        // The dialog opened on the three ordinary games; this view has lost its two climb results.
        Outlet<QTabWidget>(d, "mode")->setCurrentIndex(1);
        EXPECT_FALSE(Outlet<QPushButton>(d, "submit")->isEnabled());
        EXPECT_FALSE(Outlet<QPushButton>(d, "clear")->isEnabled());
    });
    emptyView.Show();
}

TEST_F(ReportDialogs, ClearingDeletesTheLogsOfTheViewOnceConfirmed)
{
    // Refusing on the climb tab keeps both logs, confirming there deletes the climb log alone, and
    // confirming on tab 0, which shows both kinds, deletes both.
    struct Case {
        int tab;
        bool confirm;
        bool logLeft;
        bool climbLeft;
    } cases[] = {{1, false, true, true}, {1, true, true, false}, {0, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        if (!LogExists("acesup.log"))
            Add(false, 4, 120, 900, true);
        // The logs live on from case to case. The second case deletes the climb log, so the third
        // gets a new one here and again has something to delete in both modes.
        if (!LogExists("acesup.climb"))
            Add(true, 1, 52, 800, true);
        // Add may have left climb mode on, and the store is opened again so that it holds what the
        // logs now contain.
        gOptions.climbmode = false;
        store.Open("acesup", "Aces Up!", false);
        kovStatisticsDialog dialog;
        Prepare(dialog);
        ModalResponder::PushDialog(true, [&](void* object) {
            auto* d = static_cast<QDialog*>(object);
            Outlet<QTabWidget>(d, "mode")->setCurrentIndex(c.tab);
            const int before = Rows(d);
            // The answer is queued before the click, because the click does not return until the
            // question has been answered.
            ModalResponder::PushQuestion(c.confirm);
            Outlet<QPushButton>(d, "clear")->click();
            EXPECT_EQ(Rows(d), c.confirm ? 0 : before);
            EXPECT_EQ(Outlet<QPushButton>(d, "clear")->isEnabled(), !c.confirm);
        });
        dialog.Show();
        EXPECT_EQ(LogExists("acesup.log"), c.logLeft);
        EXPECT_EQ(LogExists("acesup.climb"), c.climbLeft);
        // The question came up after the dialog that asked it, so it is the last run recorded.
        EXPECT_EQ(ModalResponder::Runs().back().text,
                  "Are you sure you want to clear the statistics?");
    }
}

// Return on the question answers its default button: that must keep the statistics.
TEST_F(ReportDialogs, TheClearQuestionKeepsTheStatisticsByDefault)
{
    Add(false, 4, 120, 900, true);
    gOptions.climbmode = false;
    store.Open("acesup", "Aces Up!", false);
    kovStatisticsDialog dialog;
    Prepare(dialog);
    ModalResponder::PushDialog(true, [&](void* object) {
        auto* d = static_cast<QDialog*>(object);
        // Pushed in its full form, with a handler, so that the message box itself can be inspected
        // before the answer of No is given.
        ModalResponder::Push({platform::ModalKind::Question, false, {}, [](void* question) {
                                  auto* box = static_cast<QMessageBox*>(question);
                                  EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
                                  // Escape must lead to No as well, not just Return.
                                  EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
                              }});
        Outlet<QPushButton>(d, "clear")->click();
    });
    dialog.Show();
    EXPECT_TRUE(LogExists("acesup.log"));
}

TEST_F(ReportDialogs, ClearingInClimbModeRestartsTheClimbWithoutAskingToResign)
{
    gOptions.climbmode = true;
    gOptions.prompt = true;
    gOptions.deal = 2;
    // The restart goes through the current game; with the recording page in its place, the
    // commands can be read back.
    gCurrentGame = &page;
    kovMoveList moves;
    kovStatisticsDialog dialog;
    Prepare(dialog);
    dialog.SetMoves(&moves);
    bool closed = false;
    ModalResponder::PushDialog(true, [&](void* object) {
        auto* d = static_cast<QDialog*>(object);
        // The handler does not close the dialog itself, so a finished signal shows that clearing
        // did.
        QObject::connect(d, &QDialog::finished, d, [&] { closed = true; });
        EXPECT_EQ(Outlet<QTabWidget>(d, "mode")->currentIndex(), 1);
        ModalResponder::PushQuestion(true);
        Outlet<QPushButton>(d, "clear")->click();
    });
    dialog.Show();
    EXPECT_TRUE(closed);
    // Deal 0 stored, so the next deal is level 1; the prompt is off only meanwhile.
    EXPECT_EQ(page.calls, std::vector<std::string>{"next 0"});
    EXPECT_TRUE(gOptions.prompt);
    EXPECT_FALSE(LogExists("acesup.climb"));
    // Clearing the climb view leaves the log of ordinary games alone.
    EXPECT_TRUE(LogExists("acesup.log"));
}

TEST_F(ReportDialogs, TheScorePageIsNamedForTheGameAndMode)
{
    clString::Copy(gOptions.scorePagesBase, sizeof gOptions.scorePagesBase,
                   "https://scores.example.org/kov");
    // The page name is the game's short name followed by a part for the mode. The two passes run
    // in this order, which is also the order of the recorded addresses.
    for (bool climb : {false, true}) {
        gOptions.climbmode = climb;
        kovStatisticsDialog dialog;
        Prepare(dialog);
        ModalResponder::PushDialog(true, [](void* object) {
            Outlet<QPushButton>(static_cast<QDialog*>(object), "view")->click();
        });
        dialog.Show();
    }
    EXPECT_EQ(browser.Addresses(),
              (std::vector<std::string>{"https://scores.example.org/kov/acesup_kov.html",
                                        "https://scores.example.org/kov/acesup_climb.html"}));
}

TEST_F(ReportDialogs, SubmitStoresTheIdentityAndSendsBothModes)
{
    // A local server answers the one request with a fixed reply, so the bytes that were sent can
    // be compared.
    testsupport::LoopbackServer server({{{"HTTP/1.0 200 OK\r\n\r\n5,120,2,120\r\n9,40,3,40\r\n"}}});
    clString::Copy(gOptions.submitPage, sizeof gOptions.submitPage, server.Url().c_str());
    gOptions.timeout = 2;
    kovStatisticsDialog dialog;
    Prepare(dialog);
    ModalResponder::PushDialog(true, [](void* object) {
        auto* d = static_cast<QDialog*>(object);
        Type(Outlet<QLineEdit>(d, "player"), "Ann");
        Type(Outlet<QLineEdit>(d, "location"), "Oslo");
        Type(Outlet<QLineEdit>(d, "address"), "ann@example.org");
        Outlet<QPushButton>(d, "submit")->click();
    });
    dialog.Show();
    // Submitting also copies the typed identity into the options.
    EXPECT_STREQ(gOptions.name, "Ann");
    EXPECT_STREQ(gOptions.location, "Oslo");
    EXPECT_STREQ(gOptions.email, "ann@example.org");
    const std::vector<std::string> requests = server.Requests();
    // ASSERT, because the next line reads the first request and must not run on an empty list.
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    // The identity comes first, then a line for each mode. Ordinary games: 2 won, 1 lost, average
    // score (120 - 20 + 200) / 3 = 100, average time of the won games (900 + 700) / 2 = 800, then
    // the best game: deal 6, score 200, time 700. The climb line gives the total score 82 instead
    // of an average, the average time (800 + 1200) / 2 = 1000 and the best level: 1, 52, 800.
    const std::string body = "KOV 3.5,Ann,Oslo,ann@example.org,"
                             "acesup,0,2,1,100,800,6,200,700,7\r\n"
                             "acesup,1,2,0,82,1000,1,52,800,7\r\n";
    // The body starts after the blank line that ends the headers; the 4 skips its two line ends.
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), testsupport::Encoded(body));
}

// Without a score server nothing is sent and no page opens: the player is told that online
// scores are not available here.
TEST_F(ReportDialogs, WithoutAScoreServerSubmitAndTheScorePageSaySo)
{
    // The top-level name "invalid" is reserved and does not resolve, so an address under it stands
    // for having no server.
    clString::Copy(gOptions.submitPage, sizeof gOptions.submitPage,
                   "http://scores.invalid/topscores/kov/submit.php");
    clString::Copy(gOptions.scorePagesBase, sizeof gOptions.scorePagesBase,
                   "http://scores.invalid/topscores/scores/tpx");
    for (const char* button : {"submit", "view"}) {
        SCOPED_TRACE(button);
        kovStatisticsDialog dialog;
        Prepare(dialog);
        ModalResponder::PushDialog(true, [button](void* object) {
            auto* d = static_cast<QDialog*>(object);
            // Submit stays disabled without a whole identity, and a click on a disabled button
            // does nothing. The view button does not depend on these fields.
            Type(Outlet<QLineEdit>(d, "player"), "Ann");
            Type(Outlet<QLineEdit>(d, "location"), "Oslo");
            Type(Outlet<QLineEdit>(d, "address"), "ann@example.org");
            ModalResponder::PushMessage();
            Outlet<QPushButton>(d, button)->click();
        });
        // Drops the runs of the pass before, whose message would otherwise satisfy the check for
        // this button.
        ModalResponder::ClearRuns();
        dialog.Show();
        bool told = false;
        for (const platform::ModalRun& run : ModalResponder::Runs())
            told = told || run.text == "Online scores are not available here.";
        EXPECT_TRUE(told);
    }
    EXPECT_TRUE(browser.Addresses().empty());
}

TEST_F(ReportDialogs, FieldTextIsCutOnlyBetweenCharacters)
{
    QLineEdit field;
    field.setText(QString::fromUtf8("\xC3\x85sa")); // the first letter takes two bytes
    // The size counts the terminating zero. Size 2 leaves one byte, half of the first letter, so
    // the result is empty; size 3 holds that letter whole, and size 4 the next one too.
    const struct {
        size_t size;
        const char* text;
    } cases[] = {{2, ""}, {3, "\xC3\x85"}, {4, "\xC3\x85s"}, {64, "\xC3\x85sa"}};
    for (const auto& c : cases) {
        char buffer[64];
        ASSERT_TRUE(ReadTextField(&field, buffer, c.size));
        EXPECT_STREQ(buffer, c.text) << c.size;
    }
    char buffer[4];
    // A missing field or a buffer without room even for the terminating zero is reported as false.
    EXPECT_FALSE(ReadTextField(nullptr, buffer, sizeof buffer));
    EXPECT_FALSE(ReadTextField(&field, buffer, 0));
}

TEST_F(ReportDialogs, RanksMergeTheBetterPairAndFormatTheirLines)
{
    kovStatisticsDialog dialog;
    char line[128];
    dialog.FormatOverallRank(line, sizeof line);
    EXPECT_STREQ(line, "Overall rank: [unranked]");
    kovScore first;
    first.SetRank(5, 100);
    first.SetBestRank(3, 120);
    dialog.MergeRanks(first, 1);
    kovScore second;
    second.SetRank(5, 150); // the same rank among more players wins
    // Rank 4 is worse than 3, and its larger field of 500 does not make up for that: the number of
    // players decides only between equal ranks. The best rank stays 3rd of 120.
    second.SetBestRank(4, 500);
    dialog.MergeRanks(second, 2);
    dialog.FormatOverallRank(line, sizeof line);
    EXPECT_STREQ(line, "Overall rank: 5th of 150 (+)");
    dialog.FormatBestRank(line, sizeof line);
    EXPECT_STREQ(line, "Best game rank: 3rd of 120");
    dialog.ResetRanks();
    dialog.FormatBestRank(line, sizeof line);
    EXPECT_STREQ(line, "Best game rank: [unranked]");
}

TEST_F(ReportDialogs, VictoryOffersTheChosenDealWithinOneToThirty)
{
    gCurrentGame = &page;
    gOptions.deal = 4;
    gOptions.prompt = false;
    kovVictoryDialog dialog;
    Prepare(dialog);
    ModalResponder::PushDialog(true, [](void* object) {
        auto* d = static_cast<QDialog*>(object);
        EXPECT_EQ(d->objectName(), "VictoryDialog");
        auto* tabs = Outlet<QTabWidget>(d, "mode");
        // The victory dialog numbers its views differently from the statistics dialog: here index
        // 1 shows the three ordinary games, and 0 still shows both kinds.
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(Rows(d), 3);
        tabs->setCurrentIndex(0);
        EXPECT_EQ(Rows(d), 5);
        auto* deal = Outlet<QLineEdit>(d, "deal");
        auto* arrows = Outlet<QSpinBox>(d, "arrows");
        auto* play = Outlet<QPushButton>(d, "play");
        EXPECT_EQ(deal->text(), "4");
        EXPECT_EQ(play->text(), "Play #4");
        // The arrows wrap round at the ends, so the spin box has to accept one value beyond each:
        // 0 becomes 30 and 31 becomes 1. The corrected value is written back, keeping arrows and
        // field equal.
        const struct {
            int arrows;
            const char* shown;
        } steps[] = {{0, "30"}, {31, "1"}, {12, "12"}};
        for (const auto& s : steps) {
            arrows->setValue(s.arrows);
            EXPECT_EQ(deal->text(), s.shown);
            EXPECT_EQ(arrows->value(), deal->text().toInt());
        }
        // A typed number is not wrapped but held to the upper limit, so 45 becomes 30, where the
        // arrows would go round to 1.
        Type(deal, "45");
        EXPECT_EQ(deal->text(), "30");
        EXPECT_EQ(play->text(), "Play #30");
        // Zero empties the field instead of becoming 1. With no deal to offer, the button is
        // disabled and loses its number until a valid one is typed.
        Type(deal, "0");
        EXPECT_EQ(deal->text(), "");
        EXPECT_FALSE(play->isEnabled());
        EXPECT_EQ(play->text(), "Play");
        Type(deal, "7");
        EXPECT_EQ(play->text(), "Play #7");
        play->click();
    });
    dialog.Show();
    EXPECT_FALSE(dialog.IsClosedWithOK());
    // The stored 7, one step on and back onto it.
    EXPECT_EQ(page.calls, (std::vector<std::string>{"next 7", "previous 7"}));
}

TEST_F(ReportDialogs, VictoryWaysOutAndTheClimbForm)
{
    gCurrentGame = &page;
    // Leaving by the exit button and by the close box both count as closed with OK; the buttons
    // that deal a game do not. The last column lists the commands the page should receive.
    struct Case {
        bool climb;
        int32_t deal;
        const char* button; // null: the close box
        bool exit;
        bool closes;
        std::vector<std::string> calls;
    } cases[] = {
        {false, 4, "exit", true, true, {}},
        {false, 4, nullptr, true, true, {}},
        {false, 4, "newgame", false, true, {"new"}},
        {false, 4, "next", false, true, {"next 4"}},
        {false, 4, "previous", false, true, {"previous 4"}},
        {true, 12, "next", false, true, {"next 12"}},
        // At the top of the climb Next does nothing and the dialog stays.
        {true, 30, "next", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button ? c.button : "close box") + (c.climb ? " climb" : ""));
        // The page is shared by the cases, so what the one before recorded has to go.
        page.calls.clear();
        gOptions.climbmode = c.climb;
        gOptions.deal = c.deal;
        kovVictoryDialog dialog;
        Prepare(dialog);
        bool closed = false;
        ModalResponder::PushDialog(false, [&](void* object) {
            auto* d = static_cast<QDialog*>(object);
            QObject::connect(d, &QDialog::finished, d, [&] { closed = true; });
            EXPECT_EQ(d->objectName(), c.climb ? "ClimbDialog" : "VictoryDialog");
            // The climb form has no field for a deal. findChild is called directly because Outlet
            // would report the expected null as a failure.
            EXPECT_EQ(d->findChild<QLineEdit*>("deal") == nullptr, c.climb);
            if (c.button != nullptr)
                Outlet<QPushButton>(d, c.button)->click();
            else
                d->reject();
        });
        dialog.Show();
        EXPECT_EQ(dialog.IsClosedWithOK(), c.exit);
        // Show returns in either case, so the finished signal tells whether the button itself
        // closed the dialog.
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(page.calls, c.calls);
    }
}

TEST_F(ReportDialogs, TheRandomDealIsNotAFunctionOfTheDealOnTheTable)
{
    // Dealing seeds the shared generator with the deal number; a proposal drawn straight from
    // it would be the same for every press after that deal.
    clRandom afterDeal;
    // Rebuilds the state of the shared generator after dealing 12 and notes its second draw.
    afterDeal.SetSeed(12);
    afterDeal.GetRandom(0, 0); // what the old proposal was drawn from
    const int32_t following = afterDeal.GetRandom(0, 0);
    kovSelectDialog selector;
    selector.deal = 12;
    ModalResponder::PushDialog(false, [&](void* object) {
        auto* random = Outlet<QPushButton>(static_cast<QDialog*>(object), "random");
        for (int i = 0; i < 200; ++i) {
            // Puts the generator back to where dealing 12 leaves it before each click. If the
            // click took its proposal with a single draw from there, the next draw would be the
            // one noted above.
            gRandom.SetSeed(12);
            random->click();
            // The proposal is already in the selector after the click, without confirming the
            // dialog.
            ASSERT_GE(selector.deal, 1);
            ASSERT_LE(selector.deal, 30);
            EXPECT_NE(gRandom.GetRandom(0, 0), following);
        }
    });
    EXPECT_FALSE(selector.Run(&gScreenWindow));
}

} // namespace
