// Catalogue values at their edges: every kind of default background through a restart, a
// checksum with too many digits, and the turn of a streak.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/kovOptions.h"
#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "library/clPreferences.h"

namespace {

// Checks catalogue values at their limits: background defaults that one kovOptions saves and
// another loads, result lines whose checksum has too many or too few digits, and the streak, best
// results and ordering of game results. The background tests work through stored preferences, so
// the fixture clears the player entries before each one to keep an earlier test's values out. The
// result tests need no fixture: they parse a line or build kovResult values in memory, then
// compare them or add them to a kovResultSet. Most tests walk a table of cases and name the
// failing row in the message.
class DefaultBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clPreferences top;
        top.CreateKey(nullptr);
        top.DeleteValue("Players");
        top.DeleteValue("player");
        top.Close();
    }
};

TEST_F(DefaultBackgroundTest, EveryKindSurvivesARestart)
{
    const struct {
        const char* name;
        int64_t kind;
        int64_t colour;
        const char* image;
    } cases[] = {
        {"solid", 1, 0x123456, "solid.png"},
        {"fade", 2, 0x654321, "fade.png"},
        {"stretched image", 3, 0x0000FF, "stretched.jpg"},
        {"tiled image", 4, 0xFF0000, "tiled.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // This object is gone before the next one loads, so the values can only arrive through
            // the stored preferences. Every row reuses Ann and differs in all three values, so a
            // value that was not saved would show up as the previous row's.
            kovOptions before;
            before.SetPlayerName("Ann");
            before.defaultBackground = c.kind;
            before.defaultColor = c.colour;
            before.SetDefaultBackgroundImage(c.image);
            before.SavePlayer();
        }
        auto after = std::make_unique<kovOptions>();
        after->SetPlayerName("Ann");
        ASSERT_TRUE(after->LoadPlayer());
        EXPECT_EQ(after->defaultBackground, c.kind);
        EXPECT_EQ(after->defaultColor, c.colour);
        EXPECT_STREQ(after->defaultImage, c.image);
        // A game that takes the player's default gets it whole.
        after->UseDefaultBackground();
        // The default and the current background are separate fields; these checks cover the copy
        // from one to the other.
        EXPECT_EQ(after->background, c.kind);
        EXPECT_EQ(after->color, c.colour);
        EXPECT_STREQ(after->image, c.image);
    }
}

TEST_F(DefaultBackgroundTest, KindsOutsideTheFourFallBackToFade)
{
    // The valid kinds run from 1 to 4, so 0 and 5 are the nearest values outside, and -1 covers a
    // negative one.
    for (int64_t stored : {int64_t{0}, int64_t{5}, int64_t{-1}}) {
        {
            clPreferences key;
            kovOptions options;
            ASSERT_TRUE(options.CreatePlayerKey(key, "Ann"));
            // Written straight into the player's key, so that LoadPlayer meets the bad kind in
            // storage.
            key.SetInt("background", stored);
            key.Close();
        }
        kovOptions options;
        options.SetPlayerName("Ann");
        ASSERT_TRUE(options.LoadPlayer());
        EXPECT_EQ(options.defaultBackground, 2) << stored;
    }
}

TEST(ResultLineChecksum, MoreThanEightDigitsAreRefusedEvenWhenTheLowDigitsMatch)
{
    // The checksum belongs to exactly this text, so changing any character here means working out
    // the valid rows again.
    const std::string head = "17,W,1250,3456,2024-03-05 14:07:09,";
    const struct {
        const char* checksum;
        bool valid;
    } cases[] = {
        {"7E6D0ED8", true},     {"7e6d0ed8", true},
        {"17E6D0ED8", false}, // nine digits, the low 32 bits the right checksum
        {"07E6D0ED8", false}, // a leading zero makes nine digits too
        {"1007E6D0ED8", false}, {"7E6D0ED", false},
    };
    // Hex digits match in either case, but there must be exactly eight: 17E6D0ED8 cut to 32 bits
    // would equal 7E6D0ED8, so comparing the number alone would accept it.
    for (const auto& c : cases) {
        kovResult result;
        EXPECT_EQ(result.Parse((head + c.checksum + "\n").c_str(), 0), c.valid) << c.checksum;
    }
}

// Score and time are fixed, so results differ only in outcome and game number.
kovResult Made(bool won, uint32_t number)
{
    kovResult r;
    if (won)
        r.SetWon(number, 10, 100);
    else
        r.SetLost(number, 10, 100);
    return r;
}

TEST(ResultSetStreak, EachTurnStartsTheNewStreakAtOne)
{
    // One counter serves both kinds of run and winning tells which it is: three wins reach 3, then
    // the first loss sets it to 1 rather than 0.
    const struct {
        bool won;
        uint32_t streak;
        bool winning;
    } steps[] = {
        {true, 1, true},   {true, 2, true}, {true, 3, true},   {false, 1, false},
        {false, 2, false}, {true, 1, true}, {false, 1, false},
    };
    kovResultSet set;
    uint32_t number = 1;
    for (const auto& s : steps) {
        ASSERT_TRUE(set.Add(Made(s.won, number), false));
        EXPECT_EQ(set.streak, s.streak) << "game " << number;
        EXPECT_EQ(set.winning, s.winning) << "game " << number;
        ++number;
    }
    EXPECT_EQ(set.wonCount, 4u);
    EXPECT_EQ(set.lostCount, 3u);
}

} // namespace

namespace {

// Sets the three compared fields directly and leaves the rest as constructed, with no game number
// given.
kovResult Ranked(bool won, int32_t score, int32_t time)
{
    kovResult r;
    r.won = won;
    r.score = score;
    r.time = time;
    return r;
}

TEST(ResultOrderEdges, TheFourComparisonsAgreeOnEveryStepOfTheOrder)
{
    // relation: 1 when a ranks higher than b, -1 lower, 0 level.
    const struct {
        const char* name;
        // Where outcome or score decides, the lesser criteria favour the other side: a win with 1
        // point in 900 still outranks a loss with 999 in 1.
        kovResult a, b;
        int relation;
    } cases[] = {
        {"won over lost", Ranked(true, 1, 900), Ranked(false, 999, 1), 1},
        {"lost under won", Ranked(false, 999, 1), Ranked(true, 1, 900), -1},
        {"higher score", Ranked(true, 20, 900), Ranked(true, 10, 1), 1},
        {"lower score", Ranked(false, -5, 1), Ranked(false, 0, 900), -1},
        {"shorter time", Ranked(true, 10, 400), Ranked(true, 10, 500), 1},
        {"longer time", Ranked(false, 10, 500), Ranked(false, 10, 400), -1},
        {"level", Ranked(true, 10, 500), Ranked(true, 10, 500), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the level pair both strict comparisons must be false and both inclusive ones true.
        EXPECT_EQ(c.a > c.b, c.relation > 0);
        EXPECT_EQ(c.a < c.b, c.relation < 0);
        EXPECT_EQ(c.a >= c.b, c.relation >= 0);
        EXPECT_EQ(c.a <= c.b, c.relation <= 0);
    }
}

TEST(ResultSetBest, TheBestTimeAndTheHighestLossFollowLaterGames)
{
    kovResultSet set;
    uint32_t number = 1;
    // A failed assertion in here leaves only the lambda, so the test itself carries on.
    auto add = [&](bool won, int32_t score, int32_t time) {
        kovResult r;
        if (won)
            r.SetWon(number++, score, time);
        else
            r.SetLost(number++, score, time);
        ASSERT_TRUE(set.Add(r, false));
    };
    add(true, 30, 300);
    add(true, 50, 200); // faster and higher
    add(true, 50, 250); // level score, slower: neither best
    // The losses take 100, less than any win, yet the best time must stay 200: only wins count
    // towards it.
    add(false, 5, 100);
    add(false, 12, 100);
    // Lower than the 12 before it, so the highest lost score must not simply follow the latest
    // loss.
    add(false, 7, 100);
    EXPECT_EQ(set.bestTime, 200);
    EXPECT_EQ(set.best.score, 50);
    EXPECT_EQ(set.best.time, 200);
    EXPECT_EQ(set.highestLostScore, 12);
    add(true, 50, 150); // level score, faster: the new best, and the best time
    EXPECT_EQ(set.best.time, 150);
    EXPECT_EQ(set.bestTime, 150);
}

} // namespace
