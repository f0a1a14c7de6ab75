/*
 * Checks the statistics report at two levels. The summary tests build result sets in memory and
 * compare the text and the list made from them, so they need no files. The UpdateAll test goes
 * through disk instead: it appends results to a player's log, spoils the stored totals, and
 * expects the rebuild to restore them. That path depends on shared globals, namely the options,
 * the game table and the wall clock, which the fixture prepares before each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "catalogue/kovGameInfo.h"
#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "library/clDataFile.h"
#include "library/clPreferences.h"
#include "platform/WallClock.h"
#include "support/DataFolderFixture.h"

namespace {

// Times are in tenths of a second: 300 is reported as 00:30.0.
kovResult Make(bool won, uint32_t number, int32_t score, int32_t time)
{
    kovResult r;
    if (won)
        r.SetWon(number, score, time);
    else
        r.SetLost(number, score, time);
    return r;
}

TEST(StatisticsSummary, TextOfEachKindOfSet)
{
    kovResultSet empty;
    // With no games there is nothing to divide by, so the averages read (n/a), and both the win
    // percentage and the streak line are left out.
    EXPECT_EQ(kovStatistics::SummaryText(empty, false, false), "Games: 0, W/L: 0 - 0 \n"
                                                               "(no games played)\n"
                                                               "Best Winning Time: (n/a)\n"
                                                               "Average Score: (n/a)\n"
                                                               "Average Winning Time: (n/a)\n"
                                                               "Highest Non-Winning Score: (n/a)\n"
                                                               "Last 10 Games - W/L: 0 - 0\n"
                                                               "Last 100 Games - W/L: 0 - 0\n");

    kovResultSet normal;
    normal.Add(Make(false, 1, 10, 100), false);
    normal.Add(Make(false, 2, 20, 200), false);
    normal.Add(Make(true, 3, 50, 300), false);
    // The average score covers lost games too and drops the fraction: (10 + 20 + 50) / 3 = 26.67
    // gives 26. The average winning time uses the single win, so the lost times of 100 and 200 do
    // not lower it.
    EXPECT_EQ(kovStatistics::SummaryText(normal, false, false), "Games: 3, W/L: 1 - 2 (33.3%)\n"
                                                                "Winning Streak: 1 Games\n"
                                                                "Best Winning Time: 00:30.0\n"
                                                                "Average Score: 26\n"
                                                                "Average Winning Time: 00:30.0\n"
                                                                "Highest Non-Winning Score: 20\n"
                                                                "Last 10 Games - W/L: 1 - 2\n"
                                                                "Last 100 Games - W/L: 1 - 2\n");

    // The climb set averages its time over every game and shows its recent lines only in
    // climb mode.
    kovResultSet climb;
    climb.Add(Make(false, 1, 10, 100), true);
    climb.Add(Make(true, 2, 50, 300), true);
    // Here the lost game's time counts: (100 + 300) / 2 = 200, shown as 00:20.0. The total of 60
    // over two games gives the average score of 30.
    const std::string climbText = "Total Score: 60\n"
                                  "Average Time: 00:20.0\n\n"
                                  "Games: 2, W/L: 1 - 1 (50.0%)\n"
                                  "Winning Streak: 1 Games\n"
                                  "Best Winning Time: 00:30.0\n"
                                  "Average Score: 30\n"
                                  "Highest Non-Winning Score: 10\n";
    EXPECT_EQ(kovStatistics::SummaryText(climb, true, false), climbText);
    EXPECT_EQ(kovStatistics::SummaryText(climb, true, true),
              climbText + "Last 10 Games - W/L: 1 - 1\nLast 100 Games - W/L: 1 - 1\n");
}

TEST(StatisticsSummary, RecentLinesCountTheNewestResultsAcrossTheRing)
{
    // 2005 results: the first 2000 lost, then five won. The newest 10 are 5 won, 5 lost, and
    // the walk wraps around the end of the ring.
    kovResultSet set;
    // Results 2001 to 2005 take the places of 1 to 5, so the newest entry is no longer at the end
    // of the ring's storage.
    for (uint32_t i = 1; i <= 2005; ++i)
        set.Add(Make(i > 2000, i, 1, 1), false);
    const std::string text = kovStatistics::SummaryText(set, false, false);
    EXPECT_NE(text.find("Last 10 Games - W/L: 5 - 5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Last 100 Games - W/L: 5 - 95\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Winning Streak: 5 Games\n"), std::string::npos) << text;

    // The list shows the newest 2000, newest first.
    const auto rows = kovStatistics::ResultList(set);
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(rows.size(), 2000u);
    EXPECT_EQ(rows.front()->number, 2005u);
    EXPECT_EQ(rows[1]->number, 2004u);
    // 2005 results less the 5 overwritten ones leave number 6 as the oldest.
    EXPECT_EQ(rows.back()->number, 6u);

    // A ring that is only partly filled must list just the results it holds, still newest first.
    kovResultSet few;
    few.Add(Make(true, 1, 1, 1), false);
    few.Add(Make(false, 2, 1, 1), false);
    const auto two = kovStatistics::ResultList(few);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->number, 2u);
    EXPECT_EQ(two[1]->number, 1u);
    kovStatistics store;
    // A store with nothing opened answers an index it has no set for, even a negative one, with an
    // empty list or text.
    EXPECT_TRUE(store.ResultList(7).empty());
    EXPECT_EQ(store.SummaryText(-1), "");
}

// Gives each test a data folder, a fixed time and a table of two games. The base fixture is set up
// first and torn down last, so the folder exists for as long as this class uses it.
class UpdateAllTest : public testsupport::DataFolderFixture {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
        platform::SetWallClock([] { return platform::WallTime{1718000000, 0}; });
        gOptions.SetPlayerName("Una");
        gOptions.climbmode = false;
        gGameInfoTable.resize(2);
        gGameInfoTable[0].name.Set("Forty Thieves");
        gGameInfoTable[0].base.Set("fortythieves");
        gGameInfoTable[1].name.Set("Golf");
        gGameInfoTable[1].base.Set("golf");
        gGameInfoCount = 2;
    }
    void TearDown() override
    {
        // The clock and the game table outlive the test, so both are reset here to keep them from
        // reaching the next one.
        platform::SetWallClock({});
        gGameInfoTable.clear();
        gGameInfoCount = 0;
        DataFolderFixture::TearDown();
    }
    // Returns -1 when the game's key cannot be opened, which keeps a missing key apart from a
    // stored 0. The key goes by the game's display name, while the log is written under its base
    // name.
    static int64_t Stored(const char* game, const char* key)
    {
        clPreferences prefs;
        int64_t value = -1;
        if (gOptions.OpenGameKey(prefs, "Una", game))
            prefs.GetInt(key, &value);
        prefs.Close();
        return value;
    }
};

TEST_F(UpdateAllTest, TotalsOfEveryGameComeFromThePlayersLogs)
{
    {
        // The inner scope destroys the writer before the totals are altered and rebuilt.
        kovStatistics writer;
        writer.Open("fortythieves", "Forty Thieves", false);
        writer.AppendResult("fortythieves", Make(true, 3, 40, 900));
        writer.AppendResult("fortythieves", Make(false, 4, 12, 100));
    }
    // The stored totals are lost (another machine's preferences, a restore of the files).
    {
        clPreferences prefs;
        ASSERT_TRUE(gOptions.CreateGameKey(prefs, "Una", "Forty Thieves"));
        // These zeros contradict the log, so the 2 and 1 expected below must come from the logged
        // results. The total counts results and not their numbers, which are 3 and 4.
        prefs.SetInt("GamesPlayed", 0);
        prefs.SetInt("GamesWon", 0);
        prefs.Close();
    }
    kovStatistics::UpdateAll();
    EXPECT_EQ(Stored("Forty Thieves", "GamesPlayed"), 2);
    EXPECT_EQ(Stored("Forty Thieves", "GamesWon"), 1);
    EXPECT_EQ(Stored("Forty Thieves", "Victories"), 1);
    // Golf has no logged results, yet it gets a stored 0 and not the -1 of a missing key.
    EXPECT_EQ(Stored("Golf", "GamesPlayed"), 0);
}

} // namespace
