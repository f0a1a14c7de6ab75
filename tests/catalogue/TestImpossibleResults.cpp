// Result lines whose checksums hold but whose values no game can have written: they count as
// bad lines, and sums of extreme scores stop at the end of their range instead of wrapping.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "catalogue/kovResult.h"
#include "catalogue/kovStatistics.h"
#include "platform/WallClock.h"

namespace {

// A line as a log holds it, with a checksum that matches the values.
kovResult RoundTrip(bool won, int32_t score, int32_t time, bool* valid)
{
    kovResult written;
    if (won)
        written.SetWon(5, score, time);
    else
        written.SetLost(5, score, time);
    char line[kovResult::kLineSize];
    written.Format(line, sizeof line);
    const std::string text = std::string(line) + "\n";
    kovResult read;
    *valid = read.Parse(text.c_str(), 0);
    return read;
}

TEST(ImpossibleResults, ANegativeTimeMakesTheLineBad)
{
    // A whole second, as a log line holds it.
    platform::SetWallClock([] { return platform::WallTime{1718000000, 0}; });
    const struct {
        bool won;
        int32_t time;
        bool valid;
    } cases[] = {
        {true, 0, true},   {true, 1234, true}, {false, INT32_MAX, true},
        {true, -5, false}, {false, -1, false}, {true, INT32_MIN, false},
    };
    for (const auto& c : cases) {
        bool valid = false;
        RoundTrip(c.won, 10, c.time, &valid);
        EXPECT_EQ(valid, c.valid) << c.time;
    }
    platform::SetWallClock({});
}

TEST(ImpossibleResults, ScoreSumsStopAtTheEndsOfTheirRange)
{
    kovResultSet high;
    kovResultSet low;
    for (uint32_t n = 1; n <= 3; ++n) {
        kovResult best;
        best.SetWon(n, INT32_MAX, 100);
        high.Add(best, false);
        kovResult worst;
        worst.SetLost(n, INT32_MIN, 100);
        low.Add(worst, false);
    }
    EXPECT_EQ(high.totalScore, INT32_MAX);
    EXPECT_GT(high.averageScore, 0);
    EXPECT_EQ(low.totalScore, INT32_MIN);
    EXPECT_LT(low.averageScore, 0);
}

} // namespace
