#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/kovOptions.h"
#include "catalogue/kovStatistics.h"
#include "library/clDataFile.h"
#include "library/clPreferences.h"
#include "platform/WallClock.h"

namespace {

kovResult Make(bool won, uint32_t number, int32_t score, int32_t time) {
    kovResult r;
    if (won) r.SetWon(number, score, time);
    else r.SetLost(number, score, time);
    return r;
}

// --- result sets -------------------------------------------------------------------------------

TEST(ResultSet, FiguresOfOrdinaryAndClimbAveraging) {
    for (bool climbAveraging : {false, true}) {
        kovResultSet set;
        EXPECT_TRUE(set.Add(Make(false, 1, 10, 100), climbAveraging));
        EXPECT_TRUE(set.Add(Make(false, 2, 20, 200), climbAveraging));
        EXPECT_TRUE(set.Add(Make(true, 3, 50, 300), climbAveraging));
        EXPECT_EQ(set.played, 3u);
        EXPECT_EQ(set.wonCount, 1u);
        EXPECT_EQ(set.lostCount, 2u);
        EXPECT_EQ(set.totalScore, 80);
        EXPECT_EQ(set.averageScore, 26);
        EXPECT_EQ(set.highestLostScore, 20);
        EXPECT_EQ(set.bestTime, 300);
        EXPECT_EQ(set.averageTime, climbAveraging ? 200 : 300);
        EXPECT_EQ(set.streak, 1u);
        EXPECT_TRUE(set.winning);
        EXPECT_TRUE(set.best.won);
        EXPECT_EQ(set.best.score, 50);
        EXPECT_EQ(set.next, 3u);
    }
}

TEST(ResultSet, FirstLossBelowZeroAndRepeats) {
    kovResultSet set;
    kovResult loss = Make(false, 4, -5, 100);
    EXPECT_TRUE(set.Add(loss, false));
    EXPECT_EQ(set.highestLostScore, 0);
    EXPECT_EQ(set.best, kovResult{});
    EXPECT_EQ(set.streak, 1u);
    EXPECT_FALSE(set.winning);
    EXPECT_EQ(set.averageScore, -5);
    // The same end of the same game again changes nothing.
    EXPECT_FALSE(set.Add(loss, false));
    EXPECT_EQ(set.played, 1u);
}

TEST(ResultSet, RingKeepsTheNewest) {
    kovResultSet set;
    for (uint32_t i = 1; i <= kovResultSet::kRingSize + 1; ++i) set.Add(Make(i % 2 == 0, i, 1, 1), false);
    EXPECT_EQ(set.played, kovResultSet::kRingSize + 1);
    EXPECT_EQ(set.next, 1u);
    EXPECT_EQ(set.results[0].number, kovResultSet::kRingSize + 1);
    EXPECT_EQ(set.results[1].number, 2u);
}

// --- the store over the player's files -------------------------------------------------------

class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(clDataFile::SetFolder("Larkspire"));
        platform::SetWallClock([] { return platform::WallTime{1718000000, 0}; });
        gOptions.SetPlayerName("Ann");
        gOptions.climbmode = false;
    }
    void TearDown() override {
        platform::SetWallClock({});
        gOptions.climbmode = false;
    }

    static std::string PlayerFile(const char* player, const char* name) {
        char path[1024];
        EXPECT_TRUE(clDataFile::MakePath(path, sizeof path, name, kovOptions::FolderName(player).c_str()));
        return path;
    }
    static std::string ReadFile(const std::string& path) {
        std::string text;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
            fclose(f);
        }
        return text;
    }
    static void WriteFile(const std::string& path, const std::string& text) {
        std::string folder = path.substr(0, path.rfind('/'));
        clDataFile::CreateFolder(folder.substr(folder.rfind('/') + 1).c_str());
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    static int64_t StoredInt(const char* player, const char* game, const char* key) {
        clPreferences prefs;
        int64_t value = -1;
        if (gOptions.OpenGameKey(prefs, player, game)) prefs.GetInt(key, &value);
        prefs.Close();
        return value;
    }
};

TEST_F(StatisticsTest, AppendedResultsReadBackFromTheLog) {
    auto stats = std::make_unique<kovStatistics>();
    stats->Open("klondike", "Klondike", true);
    EXPECT_EQ(stats->all.played, 0u);
    EXPECT_TRUE(stats->AppendResult("klondike", Make(false, 1, 10, 100)));
    EXPECT_TRUE(stats->AppendResult("klondike", Make(false, 2, 20, 200)));
    EXPECT_TRUE(stats->AppendResult("klondike", Make(true, 3, 50, 300)));
    // A repeat of the last result is neither counted nor written.
    EXPECT_FALSE(stats->AppendResult("klondike", Make(true, 3, 50, 300)));

    const std::string log = ReadFile(PlayerFile("Ann", "klondike.log"));
    EXPECT_EQ(log.rfind("#QUORVEL V1\n", 0), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4);

    auto again = std::make_unique<kovStatistics>();
    again->Open("klondike", "Klondike", false);
    EXPECT_EQ(again->normal.played, 3u);
    EXPECT_EQ(again->normal.averageScore, 26);
    EXPECT_EQ(again->all.wonCount, 1u);
    EXPECT_EQ(again->climb.played, 0u);
    EXPECT_FALSE(again->normal.results[0].climb);

    EXPECT_EQ(StoredInt("Ann", "Klondike", "GamesPlayed"), 3);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "GamesWon"), 1);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "AverageScore"), 26);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "BestTime"), 300);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "AverageTime"), 300);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "ClimbGames"), 0);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "Victories"), 1);
    EXPECT_EQ(StoredInt("Ann", "Klondike", "LastTime"), 1718000000 - 978307200);
}

TEST_F(StatisticsTest, ClimbModeWritesOnlyTheClimbLogInLevelOrder) {
    auto stats = std::make_unique<kovStatistics>();
    stats->Open("golf", "Golf", true);
    gOptions.climbmode = true;
    EXPECT_TRUE(stats->AppendResult("golf", Make(true, 1, 5, 10)));
    EXPECT_TRUE(stats->AppendResult("golf", Make(false, 2, 6, 10)));
    // Level 4 after level 2 would make the whole climb log unreadable: not written.
    EXPECT_FALSE(stats->AppendResult("golf", Make(true, 4, 7, 10)));
    EXPECT_EQ(stats->climb.played, 2u);
    EXPECT_TRUE(stats->climb.results[0].climb);
    EXPECT_EQ(ReadFile(PlayerFile("Ann", "golf.log")), "");

    auto again = std::make_unique<kovStatistics>();
    again->Open("golf", "Golf", false);
    EXPECT_EQ(again->climb.played, 2u);
    EXPECT_EQ(again->normal.played, 0u);
    EXPECT_EQ(again->climb.averageTime, 10);

    WriteFile(PlayerFile("Ann", "golf.quorvelc"), "saved");
    again->DeleteClimb();
    EXPECT_EQ(again->climb.played, 0u);
    EXPECT_EQ(ReadFile(PlayerFile("Ann", "golf.climb")), "");
    EXPECT_EQ(ReadFile(PlayerFile("Ann", "golf.quorvelc")), "");
}

TEST_F(StatisticsTest, AStoreStaysWithThePlayerItWasOpenedFor) {
    auto stats = std::make_unique<kovStatistics>();
    stats->Open("spider", "Spider", true);
    gOptions.SetPlayerName("Bob");
    EXPECT_TRUE(stats->AppendResult("spider", Make(false, 9, 1, 50)));
    EXPECT_STREQ(stats->GetPlayer(), "Ann");
    EXPECT_NE(ReadFile(PlayerFile("Ann", "spider.log")), "");
    EXPECT_EQ(ReadFile(PlayerFile("Bob", "spider.log")), "");
    EXPECT_EQ(StoredInt("Ann", "Spider", "GamesPlayed"), 1);
    EXPECT_EQ(StoredInt("Bob", "Spider", "GamesPlayed"), -1);
}

TEST_F(StatisticsTest, NamesCannotLeaveTheirFolderOrSplitAKey) {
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
    stats->AppendResult("../x", Make(true, 2, 1, 1));
    EXPECT_EQ(ReadFile(std::string(dataFolder) + "/x.log"), "");
}

}  // namespace
