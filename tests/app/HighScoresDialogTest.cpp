// The high scores dialog: one row per game and mode with results, the identity it submits
// under, the submission against a score server on 127.0.0.1, and the order of its rank columns.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "app/kovHighScoresDialog.h"
#include "catalogue/kovGameEntry.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "library/clString.h"
#include "platform/ModalResponder.h"
#include "platform/WebBrowser.h"
#include "support/AppHarness.h"
#include "support/LoopbackServer.h"

namespace {

using platform::ModalResponder;

// Reduces a comparison result to -1, 0 or 1, so two calls with swapped arguments can be checked as
// opposites even if their magnitudes differ.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(HighScoreRank, DescriptionsAndAConsistentOrder)
{
    // A count of 0 gives "-" whatever the rank, as {4, 0} shows. With a positive count, rank 0 is
    // "[unranked]", and a rank outside the count (5 of 3, or -1 of 4) falls back to "-".
    const struct {
        kovHighScoreRank rank;
        const char* text;
    } texts[] = {{{0, 0}, "-"}, {{4, 0}, "-"}, {{0, 12}, "[unranked]"}, {{3, 120}, "3rd of 120"},
                 {{5, 3}, "-"}, {{-1, 4}, "-"}};
    for (const auto& t : texts)
        EXPECT_EQ(t.rank.Description(), t.text) << t.rank.rank << "/" << t.rank.count;

    // Impossible pairs such as {5, 3} and {-1, 4} are compared as well, because the order has to
    // hold for whatever values a row carries, not just for valid ranks.
    const std::vector<kovHighScoreRank> ranks = {{0, 0},  {0, 10}, {0, 30}, {1, 10}, {3, 10},
                                                 {3, 20}, {5, 3},  {-1, 4}, {9, 9}};
    for (const auto& a : ranks) {
        for (const auto& b : ranks) {
            // A never-submitted row against an unranked one used to compare equal one way
            // and greater the other.
            EXPECT_EQ(Sign(kovHighScoreRank::Compare(a, b)), -Sign(kovHighScoreRank::Compare(b, a)))
                << a.rank << "/" << a.count << " vs " << b.rank << "/" << b.count;
            // Checks transitivity over every triple. Together with the antisymmetry above, this is
            // what std::stable_sort needs from its comparator; without it the resulting order
            // would be undefined.
            for (const auto& c : ranks) {
                if (kovHighScoreRank::Compare(a, b) <= 0 && kovHighScoreRank::Compare(b, c) <= 0) {
                    EXPECT_LE(kovHighScoreRank::Compare(a, c), 0);
                }
            }
        }
    }
    // Lower ranks come first. At equal rank the larger field wins, so 3 of 20 precedes 3 of 10.
    // Unranked 0/10 follows the ranked rows, and the never-submitted 0/0 comes last.
    std::vector<kovHighScoreRank> sorted = {{0, 0}, {0, 10}, {3, 10}, {1, 10}, {3, 20}};
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return kovHighScoreRank::Compare(a, b) < 0;
    });
    std::vector<std::string> order;
    for (const auto& r : sorted)
        order.push_back(std::to_string(r.rank) + "/" + std::to_string(r.count));
    EXPECT_EQ(order, (std::vector<std::string>{"1/10", "3/20", "3/10", "0/10", "0/0"}));
}

TEST(HighScoreList, HoldsAtMostTwoThousandRows)
{
    // Declared before the table, so the rows whose addresses it is given outlive it.
    std::vector<kovHighScoreData> rows(2001);
    kovHighScoreListView table;
    for (auto& row : rows)
        table.AddRow(&row);
    // A null row must not change the count either, so after 2002 calls the count still equals
    // kMaxRows.
    table.AddRow(nullptr);
    EXPECT_EQ(table.GetCount(), kovHighScoreListView::kMaxRows);
}

TEST(HighScoreList, TheViewModeOfTheGameListChoosesTheGames)
{
    kovGameInfo popular;
    popular.popular = true;
    kovGameEntry entry;
    entry.favorite = true;
    entry.mostRecent = true;
    // The entry is both favorite and most recent and the game is popular, so of the modes listed
    // only mode 4 hides it, with or without an entry.
    const struct {
        int64_t mode;
        bool withEntry;
        bool shown;
    } cases[] = {{0, true, true},  {1, true, true}, {2, true, true},  {3, true, true},
                 {4, true, false}, {5, true, true}, {4, false, true}, {6, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(kovHighScoresDialog::IsRowShown(&popular, c.withEntry ? &entry : nullptr, c.mode),
                  c.shown)
            << c.mode << (c.withEntry ? " with entry" : "");
    }
    // Its popular flag is left at the default. Mode 3 hides this game although the entry is a
    // favorite, while the popular one above is shown in the same mode.
    kovGameInfo plain;
    EXPECT_FALSE(kovHighScoresDialog::IsRowShown(&plain, &entry, 3));
    // A null game is refused even in mode 0, which shows the popular game.
    EXPECT_FALSE(kovHighScoresDialog::IsRowShown(nullptr, nullptr, 0));
}

// Swaps the global game table for three known games, stores a few results through kovStatistics
// and records browser calls instead of opening pages. Each test scripts the dialog with a pushed
// handler, which runs while Show() is in progress, so expectations about the open dialog sit
// inside the handler and those about its after-effects follow Show().
class HighScoresDialog : public testsupport::AppHarness {
protected:
    void SetUp() override
    {
        AppHarness::SetUp();
        // The table and its count are separate globals, so both are saved here and both are put
        // back in TearDown.
        savedTable = gGameInfoTable;
        savedCount = gGameInfoCount;
        gGameInfoTable.clear();
        const struct {
            const char* name;
            const char* base;
            uint32_t code;
        } games[] = {
            {"Aces Up!", "acesup", 7}, {"Golf", "golf", 3}, {"Calculation", "calculation", 9}};
        for (const auto& g : games) {
            kovGameInfo info;
            info.name.Set(g.name);
            info.base.Set(g.base);
            info.code = g.code;
            gGameInfoTable.push_back(info);
        }
        gGameInfoCount = static_cast<uint32_t>(gGameInfoTable.size());
        // Aces Up! in both modes, Golf only in climb mode, Calculation never.
        Add("acesup", false, 4, 120, 900, true);
        // A loss with a longer time. The row for this mode must still show 01:30.0, the 900 tenths
        // of the win, rather than these 1500.
        Add("acesup", false, 5, -20, 1500, false);
        Add("acesup", true, 1, 52, 800, true);
        Add("golf", true, 1, 10, 0, false);
        // Add leaves climbmode at whatever its last call used, here true, so it is set back before
        // any test starts.
        gOptions.climbmode = false;
        gOptions.timeout = 2;
        previousBrowser = platform::SetWebBrowser(&browser);
    }
    void TearDown() override
    {
        // The recording browser is a member of this fixture, so the global pointer to it has to be
        // replaced before the fixture is destroyed.
        platform::SetWebBrowser(previousBrowser);
        gGameInfoTable = savedTable;
        gGameInfoCount = savedCount;
        AppHarness::TearDown();
    }
    // Records one finished game. The mode is not a parameter of Open or AppendResult, so it is
    // chosen through gOptions.climbmode, which stays changed afterwards.
    static void Add(const char* base, bool climb, uint32_t n, int32_t score, int32_t time, bool won)
    {
        gOptions.climbmode = climb;
        kovStatistics store;
        store.Open(base, base, false);
        kovResult result;
        if (won)
            result.SetWon(n, score, time);
        else
            result.SetLost(n, score, time);
        // A failed ASSERT returns from Add alone; the caller goes on with its next statement.
        ASSERT_TRUE(store.AppendResult(base, result));
    }
    // Reads the displayed text of one column from top to bottom through the view's model, so the
    // result follows the current sort order.
    static std::vector<std::string> Column(QDialog* d, int column)
    {
        QAbstractItemModel* model = d->findChild<QTableView*>("scores")->model();
        std::vector<std::string> cells;
        for (int row = 0; row < model->rowCount(); ++row)
            cells.push_back(model->index(row, column).data().toString().toStdString());
        return cells;
    }

    std::vector<kovGameInfo> savedTable;
    uint32_t savedCount = 0;
    platform::RecordingWebBrowser browser;
    platform::WebBrowser* previousBrowser = nullptr;
};

// QLineEdit::setText does not emit textEdited, so the signal is sent by hand to reach handlers
// that react to a user's edits. It carries the field's own text, which may differ from what was
// passed in.
void Type(QLineEdit* field, const char* text)
{
    field->setText(QString::fromUtf8(text));
    Q_EMIT field->textEdited(field->text());
}

TEST_F(HighScoresDialog, RowsPerGameAndModeSubmittedWithTheirRanksReadBack)
{
    // The canned reply has one line per table row, in row order. Its first two numbers become
    // column 4 and the last two column 6: 7,20,2,20 reads as "7th of 20" and "2nd of 20", and
    // 0,8,0,8 as "[unranked]" twice.
    testsupport::LoopbackServer server(
        {{{"HTTP/1.0 200 OK\r\n\r\n7,20,2,20\r\n3,40,1,40\r\n0,8,0,8\r\n"}}});
    clString::Copy(gOptions.submitPage, sizeof gOptions.submitPage, server.Url().c_str());
    clString::Copy(gOptions.listingPage, sizeof gOptions.listingPage,
                   "https://scores.example.org/kov/");
    kovHighScoresDialog dialog;
    // Has to be queued before Show(), which runs the dialog modally and calls this handler
    // meanwhile.
    ModalResponder::PushDialog(true, [&](void* object) {
        auto* d = static_cast<QDialog*>(object);
        auto* table = d->findChild<QTableView*>("scores");
        EXPECT_EQ(table->columnWidth(0), 200);
        // Calculation has no results and so no row. Aces Up! gets one row per mode, and Golf just
        // its climb mode row.
        EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"Aces Up!", "Aces Up!", "Golf"}));
        EXPECT_EQ(Column(d, 1),
                  (std::vector<std::string>{"Solitaire", "Climb Mode", "Climb Mode"}));
        EXPECT_EQ(Column(d, 2), (std::vector<std::string>{"1", "1", "0"}));
        EXPECT_EQ(Column(d, 3), (std::vector<std::string>{"1", "0", "1"}));
        // Times are stored in tenths of a second: 900 becomes 01:30.0 and 800 becomes 01:20.0.
        // Golf was never won, so its cell is blank.
        EXPECT_EQ(Column(d, 5), (std::vector<std::string>{"01:30.0", "01:20.0", ""}));
        EXPECT_EQ(Column(d, 4), (std::vector<std::string>{"-", "-", "-"}));

        auto* submit = d->findChild<QPushButton*>("submit");
        Type(d->findChild<QLineEdit*>("player"), "Ann");
        Type(d->findChild<QLineEdit*>("location"), "Oslo");
        Type(d->findChild<QLineEdit*>("address"), "ann@example");
        // An address whose domain has no dot is not enough; adding ".org" turns the button on.
        EXPECT_FALSE(submit->isEnabled());
        Type(d->findChild<QLineEdit*>("address"), "ann@example.org");
        ASSERT_TRUE(submit->isEnabled());
        submit->click();
        // The ranks are read straight after click(), so the whole exchange with the server must be
        // finished when the click returns.
        EXPECT_EQ(Column(d, 4), (std::vector<std::string>{"7th of 20", "3rd of 40", "[unranked]"}));
        EXPECT_EQ(Column(d, 6), (std::vector<std::string>{"2nd of 20", "1st of 40", "[unranked]"}));

        // Sorted by rank: ranked rows by rank, then the unranked.
        dialog.GetTable().SetSort("rank", true);
        EXPECT_EQ(Column(d, 4), (std::vector<std::string>{"3rd of 40", "7th of 20", "[unranked]"}));
        // Descending reverses the complete order, so the unranked row moves to the top instead of
        // staying last.
        dialog.GetTable().SetSort("rank", false);
        EXPECT_EQ(Column(d, 4), (std::vector<std::string>{"[unranked]", "7th of 20", "3rd of 40"}));
        // Sorted by each other column, both ways (the time: fastest first, no win last).
        const struct {
            const char* key;
            bool ascending;
            int column;
            std::vector<std::string> shown;
        } sorts[] = {
            {"time", true, 5, {"01:20.0", "01:30.0", ""}},
            {"time", false, 5, {"", "01:30.0", "01:20.0"}},
            {"wins", true, 2, {"0", "1", "1"}},
            {"losses", false, 3, {"1", "1", "0"}},
            {"type", true, 1, {"Solitaire", "Climb Mode", "Climb Mode"}},
            {"game", false, 0, {"Golf", "Aces Up!", "Aces Up!"}},
        };
        for (const auto& sort : sorts) {
            dialog.GetTable().SetSort(sort.key, sort.ascending);
            EXPECT_EQ(Column(d, sort.column), sort.shown) << sort.key << " " << sort.ascending;
        }

        d->findChild<QPushButton*>("view")->click();
    });
    dialog.Show();
    // The address typed in the dialog has to be in the options once Show() has returned.
    EXPECT_STREQ(gOptions.email, "ann@example.org");
    // All three rows travel in a single request.
    ASSERT_EQ(server.Requests().size(), 1u);
    // The same listing page as the Online Scores command, with the site's query.
    EXPECT_EQ(browser.Addresses(),
              std::vector<std::string>{"https://scores.example.org/kov/?from=larkspire"});
}

TEST_F(HighScoresDialog, WithoutAScoreServerSubmitSaysSo)
{
    // The .invalid domain is reserved and never resolves, so this test cannot reach a real server.
    clString::Copy(gOptions.submitPage, sizeof gOptions.submitPage,
                   "http://scores.invalid/topscores/kov/submit.php");
    kovHighScoresDialog dialog;
    ModalResponder::PushDialog(true, [&](void* object) {
        auto* d = static_cast<QDialog*>(object);
        Type(d->findChild<QLineEdit*>("player"), "Ann");
        Type(d->findChild<QLineEdit*>("location"), "Oslo");
        Type(d->findChild<QLineEdit*>("address"), "ann@example.org");
        // Queued from inside the running dialog, because the click on the next line opens the
        // message on top of it.
        ModalResponder::PushMessage();
        d->findChild<QPushButton*>("submit")->click();
        EXPECT_EQ(Column(d, 4), (std::vector<std::string>{"-", "-", "-"}));
    });
    // Drops earlier records, so the search below sees only what Show() brings up.
    ModalResponder::ClearRuns();
    dialog.Show();
    bool told = false;
    // Looks for the message by its text, so its position among the recorded runs does not matter.
    for (const platform::ModalRun& run : ModalResponder::Runs())
        told = told || run.text == "Online scores are not available here.";
    EXPECT_TRUE(told);
}

TEST_F(HighScoresDialog, AnEmptyTableKeepsSubmitDisabled)
{
    // The table already has three entries, so this leaves it unchanged; the erase then removes the
    // first two, and the count is lowered by hand to match.
    gGameInfoTable.resize(3);
    gGameInfoTable.erase(gGameInfoTable.begin(), gGameInfoTable.begin() + 2); // Calculation only
    gGameInfoCount = 1;
    // The identity is filled in completely, so the lack of rows is what keeps the button disabled.
    clString::Copy(gOptions.name, sizeof gOptions.name, "Ann");
    clString::Copy(gOptions.location, sizeof gOptions.location, "Oslo");
    clString::Copy(gOptions.email, sizeof gOptions.email, "ann@example.org");
    kovHighScoresDialog dialog;
    ModalResponder::PushDialog(true, [](void* object) {
        auto* d = static_cast<QDialog*>(object);
        EXPECT_EQ(d->findChild<QTableView*>("scores")->model()->rowCount(), 0);
        EXPECT_EQ(d->findChild<QLineEdit*>("player")->text(), "Ann");
        EXPECT_FALSE(d->findChild<QPushButton*>("submit")->isEnabled());
    });
    dialog.Show();
}

} // namespace
