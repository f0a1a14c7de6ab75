/*
 * Tests how results are counted in memory and kept in the player's files. The first tests add
 * results straight to a kovResultSet and check its figures and its ring. The others open a
 * kovStatistics for a player and game, append results, and then read the log, the stored totals
 * and a second store to see that all three agree. Damaged logs and failed writes are staged by
 * hand, and the alerts they raise are caught in a sink. The tests share gOptions, the clock and
 * the data folder, so the fixture and the tests set these before use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "library/clDataFile.h"
#include "library/clPreferences.h"
#include "platform/Alert.h"
#include "platform/WallClock.h"
#include "support/FileFaults.h"

namespace {

// SetWon and SetLost stamp the date from the wall clock. Two calls with the same arguments still
// give equal results, since the date is not compared, which is how the tests below make a repeat.
kovResult Make(bool won, uint32_t number, int32_t score, int32_t time)
{
    kovResult r;
    if (won)
        r.SetWon(number, score, time);
    else
        r.SetLost(number, score, time);
    return r;
}

// --- result sets -------------------------------------------------------------------------------

TEST(ResultSet, FiguresOfOrdinaryAndClimbAveraging)
{
    // The flag changes the average time and nothing else among these figures.
    for (bool climbAveraging : {false, true}) {
        kovResultSet set;
        EXPECT_TRUE(set.Add(Make(false, 1, 10, 100), climbAveraging));
        EXPECT_TRUE(set.Add(Make(false, 2, 20, 200), climbAveraging));
        EXPECT_TRUE(set.Add(Make(true, 3, 50, 300), climbAveraging));
        EXPECT_EQ(set.played, 3u);
        EXPECT_EQ(set.wonCount, 1u);
        EXPECT_EQ(set.lostCount, 2u);
        EXPECT_EQ(set.totalScore, 80);
        // 80 points over 3 games give 26: the fraction is dropped.
        EXPECT_EQ(set.averageScore, 26);
        EXPECT_EQ(set.highestLostScore, 20);
        // The lost games were quicker, at 100 and 200, but only a won game sets the best time.
        EXPECT_EQ(set.bestTime, 300);
        // Climb averaging takes every game, (100 + 200 + 300) / 3 = 200. Ordinary averaging takes
        // won games only, which leaves the single 300.
        EXPECT_EQ(set.averageTime, climbAveraging ? 200 : 300);
        EXPECT_EQ(set.streak, 1u);
        EXPECT_TRUE(set.winning);
        EXPECT_TRUE(set.best.won);
        EXPECT_EQ(set.best.score, 50);
        // The index of the slot that the next result goes into; with three results from slot 0 on
        // it is 3.
        EXPECT_EQ(set.next, 3u);
    }
}

TEST(ResultSet, FirstLossBelowZeroAndRepeats)
{
    kovResultSet set;
    kovResult loss = Make(false, 4, -5, 100);
    EXPECT_TRUE(set.Add(loss, false));
    // The highest lost score starts at 0, so a loss at -5 does not move it, and the best result
    // stays the empty one. The average has no such floor and becomes -5.
    EXPECT_EQ(set.highestLostScore, 0);
    EXPECT_EQ(set.best, kovResult{});
    EXPECT_EQ(set.streak, 1u);
    EXPECT_FALSE(set.winning);
    EXPECT_EQ(set.averageScore, -5);
    // The same end of the same game again changes nothing.
    EXPECT_FALSE(set.Add(loss, false));
    EXPECT_EQ(set.played, 1u);
}

TEST(ResultSet, RingKeepsTheNewest)
{
    kovResultSet set;
    // A ring not yet full holds the results played, and the list reads them newest first.
    for (uint32_t i = 1; i <= 3; ++i)
        set.Add(Make(i % 2 == 0, i, 1, 1), false);
    EXPECT_EQ(set.results.size(), 3u);
    std::vector<uint32_t> listed;
    for (const kovResult* result : kovStatistics::ResultList(set))
        listed.push_back(result->number);
    EXPECT_EQ(listed, (std::vector<uint32_t>{3, 2, 1}));
    // Reset must clear the counters as well as the ring: the loop below counts from nothing again,
    // and played would otherwise come out 3 too high.
    set.Reset();
    EXPECT_TRUE(set.results.empty());
    EXPECT_TRUE(kovStatistics::ResultList(set).empty());

    for (uint32_t i = 1; i <= kovResultSet::kRingSize + 1; ++i)
        set.Add(Make(i % 2 == 0, i, 1, 1), false);
    // One result more than the ring holds: played counts them all, while the newest has
    // overwritten slot 0. Slot 1, where next now points, therefore holds the oldest one left,
    // number 2, and the list ends with it.
    EXPECT_EQ(set.played, kovResultSet::kRingSize + 1);
    EXPECT_EQ(set.next, 1u);
    EXPECT_EQ(set.results[0].number, kovResultSet::kRingSize + 1);
    EXPECT_EQ(set.results[1].number, 2u);
    EXPECT_EQ(set.results.size(), size_t{kovResultSet::kRingSize});
    const auto rows = kovStatistics::ResultList(set);
    ASSERT_EQ(rows.size(), size_t{kovResultSet::kRingSize});
    EXPECT_EQ(rows.front()->number, kovResultSet::kRingSize + 1);
    EXPECT_EQ(rows.back()->number, 2u);
}

// --- the store over the player's files -------------------------------------------------------

class StatisticsTest : public ::testing::Test {
protected:
    // The data folder has to be named before any path is made from it. The fixed clock gives each
    // result the date 739692800, which the stored LastTime is checked against.
    void SetUp() override
    {
        ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
        platform::SetWallClock([] { return platform::WallTime{1718000000, 0}; });
        gOptions.SetPlayerName("Ann");
        gOptions.climbmode = false;
    }
    // gOptions and the clock outlive the test, so climb mode and the fixed time are taken back
    // here. The player is not, because SetUp chooses one anew.
    void TearDown() override
    {
        platform::SetWallClock({});
        gOptions.climbmode = false;
    }

    // Goes through FolderName, so the path is right for names that need escaping too. The check is
    // an EXPECT because an ASSERT can only stand in a function that returns void.
    static std::string PlayerFile(const char* player, const char* name)
    {
        char path[1024];
        EXPECT_TRUE(
            clDataFile::MakePath(path, sizeof path, name, kovOptions::FolderName(player).c_str()));
        return path;
    }
    // A missing file reads as an empty string. A comparison with "" therefore means that nothing
    // is there, not that an empty file exists.
    static std::string ReadFile(const std::string& path)
    {
        std::string text;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
                text.append(buffer, n);
            fclose(f);
        }
        return text;
    }
    // CreateFolder gets just the last folder of the path, for example "Ann", so this works for
    // files directly in a player's folder. A failed ASSERT here leaves this helper but not the
    // test that called it.
    static void WriteFile(const std::string& path, const std::string& text)
    {
        std::string folder = path.substr(0, path.rfind('/'));
        clDataFile::CreateFolder(folder.substr(folder.rfind('/') + 1).c_str());
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    // Gives -1 when the game's key cannot be opened, which keeps "never stored" apart from a
    // stored 0.
    static int64_t StoredInt(const char* player, const char* game, const char* key)
    {
        clPreferences prefs;
        int64_t value = -1;
        if (gOptions.OpenGameKey(prefs, player, game))
            prefs.GetInt(key, &value);
        prefs.Close();
        return value;
    }
};

TEST_F(StatisticsTest, AppendedResultsReadBackFromTheLog)
{
    auto stats = std::make_unique<kovStatistics>();
    stats->Open("klondike", "Klondike", true);
    EXPECT_EQ(stats->all.played, 0u);
    EXPECT_TRUE(stats->AppendResult("klondike", Make(false, 1, 10, 100)));
    EXPECT_TRUE(stats->AppendResult("klondike", Make(false, 2, 20, 200)));
    EXPECT_TRUE(stats->AppendResult("klondike", Make(true, 3, 50, 300)));
    // A repeat of the last result is neither counted nor written.
    EXPECT_FALSE(stats->AppendResult("klondike", Make(true, 3, 50, 300)));

    // Four line ends: the header and three results. The rfind from position 0 is a test for how
    // the text begins.
    const std::string log = ReadFile(PlayerFile("Ann", "klondike.log"));
    EXPECT_EQ(log.rfind("#QUORVEL V1\n", 0), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4);

    // A second store has nothing in memory, so its figures can only come from the files.
    auto again = std::make_unique<kovStatistics>();
    again->Open("klondike", "Klondike", false);
    EXPECT_EQ(again->normal.played, 3u);
    EXPECT_EQ(again->normal.averageScore, 26);
    EXPECT_EQ(again->all.wonCount, 1u);
    EXPECT_EQ(again->climb.played, 0u);
    EXPECT_FALSE(again->normal.results[0].climb);

    // The totals are kept under the game's name "Klondike", while the log is named after the base
    // "klondike".
    EXPECT_EQ(StoredInt("Ann", "Klondike", "GamesPlayed"), 3);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "GamesWon"), 1);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "AverageScore"), 26);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "BestTime"), 300);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "AverageTime"), 300);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "ClimbGames"), 0);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "Victories"), 1);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "LastTime"), 1718000000 - 978307200);
}

TEST_F(StatisticsTest, ClimbModeWritesOnlyTheClimbLogInLevelOrder)
{
    auto stats = std::make_unique<kovStatistics>();
    stats->Open("golf", "Golf", true);
    // Climb mode is read when a result is appended, not when the store is opened: the store was
    // opened without it and still writes to the climb log.
    gOptions.climbmode = true;
    EXPECT_TRUE(stats->AppendResult("golf", Make(true, 1, 5, 10)));
    EXPECT_TRUE(stats->AppendResult("golf", Make(false, 2, 6, 10)));
    // Level 4 after level 2 would make the whole climb log unreadable: not written.
    EXPECT_FALSE(stats->AppendResult("golf", Make(true, 4, 7, 10)));
    EXPECT_EQ(stats->climb.played, 2u);
    // Make leaves the climb flag off, so it is AppendResult that marks the result.
    EXPECT_TRUE(stats->climb.results[0].climb);
    EXPECT_EQ(ReadFile(PlayerFile("Ann", "golf.log")), "");

    auto again = std::make_unique<kovStatistics>();
    again->Open("golf", "Golf", false);
    EXPECT_EQ(again->climb.played, 2u);
    EXPECT_EQ(again->normal.played, 0u);
    EXPECT_EQ(again->climb.averageTime, 10);

    // Stands in for a saved climb game. DeleteClimb has to remove it together with the climb log,
    // and clear the counts in memory.
    WriteFile(PlayerFile("Ann", "golf.quorvelc"), "saved");
    again->DeleteClimb();
    EXPECT_EQ(again->climb.played, 0u);
    EXPECT_EQ(ReadFile(PlayerFile("Ann", "golf.climb")), "");
    EXPECT_EQ(ReadFile(PlayerFile("Ann", "golf.quorvelc")), "");
}

TEST_F(StatisticsTest, AStoreStaysWithThePlayerItWasOpenedFor)
{
    auto stats = std::make_unique<kovStatistics>();
    stats->Open("spider", "Spider", true);
    // Changing the current player after Open must not redirect the store: the log line and the
    // totals both go to Ann, and Bob gets neither file nor key.
    gOptions.SetPlayerName("Bob");
    EXPECT_TRUE(stats->AppendResult("spider", Make(false, 9, 1, 50)));
    EXPECT_STREQ(stats->GetPlayer(), "Ann");
    EXPECT_NE(ReadFile(PlayerFile("Ann", "spider.log")), "");
    EXPECT_EQ(ReadFile(PlayerFile("Bob", "spider.log")), "");
    EXPECT_EQ(StoredInt("Ann", "Spider", "GamesPlayed"), 1);
    EXPECT_EQ(StoredInt("Bob", "Spider", "GamesPlayed"), -1);
}

TEST_F(StatisticsTest, NamesCannotLeaveTheirFolderOrSplitAKey)
{
    // The name holds a path step and a key separator. In the folder name the first dot and the
    // slash become %2E and %2F; in the preferences the backslash must not split the name into
    // player "../A" and a key below it.
    gOptions.SetPlayerName("../A\\B");
    auto stats = std::make_unique<kovStatistics>();
    stats->Open("yukon", "Yu\\kon", true);
    EXPECT_TRUE(stats->AppendResult("yukon", Make(true, 1, 1, 1)));
    char dataFolder[1024];
    ASSERT_TRUE(clDataFile::GetPath(dataFolder, sizeof dataFolder, nullptr));
    EXPECT_NE(ReadFile(std::string(dataFolder) + "/%2E.%2FA\\B/yukon.log"), "");
    EXPECT_EQ(StoredInt("../A\\B", "Yu\\kon", "GamesPlayed"), 1);
    // The key of player "../A" with game "B" was not touched.
    EXPECT_EQ(StoredInt("../A", "B", "GamesPlayed"), -1);
    // A base name that is a path is refused.
    EXPECT_FALSE(ReadFile(std::string(dataFolder) + "/x.log").size() > 0);
    // One step up from the player's folder would be the data folder itself, so that is where a
    // stray x.log would turn up.
    stats->AppendResult("../x", Make(true, 2, 1, 1));
    EXPECT_EQ(ReadFile(std::string(dataFolder) + "/x.log"), "");
}

// Lines of known results (checksums under TZ=UTC).
constexpr const char* kWon17 = "17,W,1250,3456,2024-03-05 14:07:09,7E6D0ED8\n";
constexpr const char* kLost5 = "5,L,0,600,2024-01-01 00:00:00,1E584869\n";
// The line of kWon17 with the last checksum digit one too high.
constexpr const char* kBad = "17,W,1250,3456,2024-03-05 14:07:09,7E6D0ED9\n";

// Fills the fields directly instead of calling SetWon, so the date does not depend on the clock.
// The level goes in as the number, and Format adds the checksum that fits.
std::string ClimbLine(uint32_t level)
{
    kovResult r;
    r.number = level;
    r.score = 10;
    r.time = 100;
    r.won = true;
    r.climb = true;
    r.date = 700000000;
    char text[kovResult::kLineSize];
    r.Format(text, sizeof text);
    return std::string(text) + "\n";
}

TEST_F(StatisticsTest, DamagedResultLogsLoseNothing)
{
    struct Case {
        const char* what;
        std::string text;
        uint32_t played; // results counted
        bool setAside;   // moved to "<log>.bad" with a message
    };
    // A bad line costs only itself: of four lines after the header two count. A wrong header
    // condemns the whole file, which is moved away, while text behind a right header is ignored
    // and an empty log is no damage at all.
    const Case cases[] = {
        {"header with more text", std::string("#QUORVEL V1 extra\n") + kWon17, 1, false},
        {"bad line skipped", std::string("#QUORVEL V1\n") + kWon17 + kBad + "junk\n" + kLost5, 2,
         false},
        {"wrong header", std::string("#QUORVEL V2\n") + kWon17, 0, true},
        {"empty", "", 0, false},
    };
    for (const Case& c : cases) {
        const std::string path = PlayerFile("Ann", "canfield.log");
        remove(path.c_str());
        // A leftover ".bad" would push the next damaged log to another name, and the check for it
        // below would read the wrong file.
        remove((path + ".bad").c_str());
        if (!c.text.empty() || std::string(c.what) == "empty")
            WriteFile(path, c.text);
        platform::ScopedAlertSink alerts;
        auto stats = std::make_unique<kovStatistics>();
        stats->Open("canfield", "Canfield", false);
        EXPECT_EQ(stats->normal.played, c.played) << c.what;
        EXPECT_EQ(stats->all.played, c.played) << c.what;
        if (c.setAside) {
            EXPECT_EQ(ReadFile(path + ".bad"), c.text) << c.what;
            EXPECT_EQ(ReadFile(path), "") << c.what;
            ASSERT_EQ(alerts.Alerts().size(), 1u) << c.what;
            EXPECT_NE(alerts.Alerts()[0].informative.find("canfield.log.bad"), std::string::npos);
        } else {
            // Reading must not rewrite a log that it accepts, not even to drop the lines it
            // skipped.
            EXPECT_EQ(ReadFile(path), c.text) << c.what;
            EXPECT_TRUE(alerts.Alerts().empty()) << c.what;
        }
    }
}

TEST_F(StatisticsTest, ASecondDamagedLogDoesNotReplaceTheFirst)
{
    const std::string path = PlayerFile("Ann", "gaps.log");
    platform::ScopedAlertSink alerts;
    WriteFile(path, "first damaged\n");
    // This first Open moves the damaged log to ".bad", which frees the name for the second one.
    // The second must then take ".bad2", or the first player data would be overwritten.
    kovStatistics().Open("gaps", "Gaps", false);
    WriteFile(path, "second damaged\n");
    auto stats = std::make_unique<kovStatistics>();
    stats->Open("gaps", "Gaps", false);
    EXPECT_EQ(ReadFile(path + ".bad"), "first damaged\n");
    EXPECT_EQ(ReadFile(path + ".bad2"), "second damaged\n");
}

TEST_F(StatisticsTest, AClimbLogOutOfOrderIsSetAsideWithTheClimbGame)
{
    WriteFile(PlayerFile("Ann", "fan.log"), std::string("#QUORVEL V1\n") + kWon17);
    // Level 4 stands where 3 is expected. Unlike an ordinary log, a climb log is given up as a
    // whole, so the good levels 1 and 2 are not counted either, and the saved climb game goes with
    // them.
    const std::string climbText = "#QUORVEL V1\n" + ClimbLine(1) + ClimbLine(2) + ClimbLine(4);
    WriteFile(PlayerFile("Ann", "fan.climb"), climbText);
    WriteFile(PlayerFile("Ann", "fan.quorvelc"), "saved");
    platform::ScopedAlertSink alerts;
    auto stats = std::make_unique<kovStatistics>();
    stats->Open("fan", "Fan", false);
    EXPECT_EQ(stats->climb.played, 0u);
    EXPECT_EQ(stats->normal.played, 1u);
    EXPECT_EQ(stats->all.played, 1u);
    EXPECT_EQ(ReadFile(PlayerFile("Ann", "fan.climb.bad")), climbText);
    EXPECT_EQ(ReadFile(PlayerFile("Ann", "fan.climb")), "");
    EXPECT_EQ(ReadFile(PlayerFile("Ann", "fan.quorvelc")), "");
    EXPECT_EQ(alerts.Alerts().size(), 1u);

    // Levels in order read back.
    WriteFile(PlayerFile("Ann", "fan.climb"), "#QUORVEL V1\n" + ClimbLine(1) + ClimbLine(2));
    // Opening the same store again starts its counts afresh: one ordinary result and two climb
    // levels make 3, with nothing left from the first Open.
    stats->Open("fan", "Fan", false);
    EXPECT_EQ(stats->climb.played, 2u);
    EXPECT_EQ(stats->all.played, 3u);
    EXPECT_EQ(stats->climb.averageTime, 100);
}

TEST_F(StatisticsTest, AppendingAfterALineCutShortKeepsTheNewResult)
{
    const std::string path = PlayerFile("Ann", "pyramid.log");
    // The last line ends in mid-field without a newline. Appending has to end it first; otherwise
    // the new result would run on from "5,L,0,6" and be lost with it.
    const std::string cut = std::string("#QUORVEL V1\n") + kWon17 + "5,L,0,6";
    WriteFile(path, cut);
    auto stats = std::make_unique<kovStatistics>();
    stats->Open("pyramid", "Pyramid", false);
    EXPECT_EQ(stats->normal.played, 1u);
    EXPECT_TRUE(stats->AppendResult("pyramid", Make(true, 8, 1, 1)));
    EXPECT_EQ(ReadFile(path).rfind(cut + "\n", 0), 0u);
    stats->Open("pyramid", "Pyramid", false);
    EXPECT_EQ(stats->normal.played, 2u);
    EXPECT_EQ(stats->normal.last.number, 8u);

    // An empty log gets its header before the first line.
    WriteFile(path, "");
    stats->Open("pyramid", "Pyramid", false);
    EXPECT_TRUE(stats->AppendResult("pyramid", Make(true, 9, 1, 1)));
    stats->Open("pyramid", "Pyramid", false);
    EXPECT_EQ(stats->normal.played, 1u);
}

TEST_F(StatisticsTest, AResultThatCannotBeWrittenIsNotCountedAndThePlayerIsTold)
{
    struct Case {
        const char* what;
        bool climbMode;
        bool folderIsAFile; // else the disk is full part-way through the line
    };
    const Case cases[] = {
        {"no folder", false, true},
        {"no folder, climb", true, true},
        {"disk full", false, false},
        {"disk full, climb", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cy is used where a plain file must take the place of the player's folder.
        gOptions.SetPlayerName(c.folderIsAFile ? "Cy" : "Ann");
        gOptions.climbmode = c.climbMode;
        const std::string log =
            PlayerFile(gOptions.player, c.climbMode ? "golf.climb" : "golf.log");
        const std::string folder = log.substr(0, log.rfind('/'));
        remove(log.c_str());
        remove(folder.c_str());
        std::string before;
        if (c.folderIsAFile) {
            FILE* file = fopen(folder.c_str(), "wb"); // where the player's folder should be
            ASSERT_NE(file, nullptr);
            fclose(file);
        } else {
            // One good record already in the log, so that the test can tell an untouched log from
            // one that was emptied.
            before = "#QUORVEL V1\n" + ClimbLine(1);
            WriteFile(log, before);
        }
        auto stats = std::make_unique<kovStatistics>();
        stats->Open("golf", "Golf", false);
        const uint32_t played = stats->all.played;
        // In climb mode the number has to be the next level, or the result would be refused for
        // its order before any write was tried. With one level in the log it is 2.
        const kovResult result = Make(true, stats->climb.played + 1, 5, 10);
        // Totals may be left from another test, so the value before is compared with the value
        // after instead of with a fixed number.
        const int64_t stored =
            StoredInt(gOptions.player, "Golf", c.climbMode ? "ClimbGames" : "GamesPlayed");

        platform::ScopedAlertSink alerts;
        bool appended;
        {
            // Leaves room for ten bytes of the new line, so the write fails part-way. The inner
            // block lifts the limit before anything else is checked.
            testsupport::FileSizeLimit limit(c.folderIsAFile ? RLIM_INFINITY : before.size() + 10);
            appended = stats->AppendResult("golf", result);
        }
        EXPECT_FALSE(appended);
        ASSERT_EQ(alerts.Alerts().size(), 1u);
        EXPECT_NE(alerts.Alerts()[0].informative.find("Golf"), std::string::npos);
        EXPECT_EQ(stats->all.played, played);
        EXPECT_EQ(StoredInt(gOptions.player, "Golf", c.climbMode ? "ClimbGames" : "GamesPlayed"),
                  stored);
        // The log holds what it held: no part of the line, which would spoil a climb record.
        EXPECT_EQ(ReadFile(log), before);
        alerts.Clear();
        // Reopening shows that the files are in order too: the same count, and no message about
        // damage.
        stats->Open("golf", "Golf", false);
        EXPECT_EQ(stats->all.played, played);
        EXPECT_TRUE(alerts.Alerts().empty());

        // Once the obstacle is gone the same result is recorded.
        remove(folder.c_str());
        // The failed result must not be remembered as the last one, or this second try would be
        // turned away as a repeat.
        EXPECT_TRUE(stats->AppendResult("golf", result));
        EXPECT_EQ(stats->all.played, played + 1);
        remove(log.c_str());
    }
}

} // namespace
