/*
 * Pins down the text form of a game result and the rules for comparing and printing it. Known
 * lines go through Parse and back through Format, damaged ones must be refused, and results
 * stamped by a fixed clock make the same round trip. Order, equality and the short texts for
 * times, numbers and ordinals are checked on results filled in by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "catalogue/kovResult.h"
#include "platform/WallClock.h"

namespace {

// Tests run with TZ=UTC, so local dates are UTC dates.
kovResult ParseLine(const std::string& line, uint32_t expected, bool* valid)
{
    // With expected at 0 the number in the line is free; any other value used here is the climb
    // level that the line must carry.
    kovResult r;
    *valid = r.Parse(line.c_str(), expected);
    return r;
}

TEST(ResultLine, KnownLinesParseAndFormatBack)
{
    const char* lines[] = {
        "17,W,1250,3456,2024-03-05 14:07:09,7E6D0ED8",
        "5,L,0,600,2024-01-01 00:00:00,1E584869",
        // A score below minus the year: the checksum index must stay inside the table.
        "2,W,-3000,1200,2024-02-29 12:30:45,25ADFC23",
    };
    for (const char* text : lines) {
        bool valid = false;
        // Format leaves out the newline that Parse insists on, so it is added here.
        kovResult r = ParseLine(std::string(text) + "\n", 0, &valid);
        EXPECT_TRUE(valid) << text;
        char out[kovResult::kLineSize];
        r.Format(out, sizeof out);
        EXPECT_STREQ(out, text);
    }
    bool valid = false;
    // Time counts tenths of a second, and date counts seconds from the start of 2001, so this
    // line's date is 731340429.
    kovResult r = ParseLine("17,W,1250,3456,2024-03-05 14:07:09,7E6D0ED8\n", 0, &valid);
    EXPECT_EQ(r.number, 17u);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.score, 1250);
    EXPECT_EQ(r.time, 3456);
    EXPECT_FALSE(r.climb);
    // 2024-03-05 14:07:09 UTC.
    EXPECT_DOUBLE_EQ(r.date, 1709647629.0 - 978307200.0);
}

TEST(ResultLine, ClimbLineCarriesItsLevel)
{
    bool valid = false;
    ParseLine("1,L,-52,59999,2023-12-31 23:59:59,1501FBD0\n", 1, &valid);
    EXPECT_TRUE(valid);
    ParseLine("1,L,-52,59999,2023-12-31 23:59:59,1501FBD0\n", 2, &valid);
    EXPECT_FALSE(valid) << "a level out of order";
}

TEST(ResultLine, DamagedLinesAreInvalid)
{
    struct Case {
        const char* line;
        uint32_t expected;
        bool valid;
    };
    // The two rows with a small w show that a letter other than W is read as a lost game: W's
    // checksum no longer fits, the lost game's does. The newline belongs to the line, since its
    // absence is how a line cut short is noticed.
    const Case cases[] = {
        {"17,W,1250,3456,2024-03-05 14:07:09,7E6D0ED8\n", 0, true},
        {"17,w,1250,3456,2024-03-05 14:07:09,7E6D0ED8\n", 0, false}, // W's checksum
        {"17,w,1250,3456,2024-03-05 14:07:09,135ADA1A\n", 0, true},  // lost game's
        {"17,W,1250,3456,2024-03-05 14:07:09,7E6D0ED8", 0, false},   // cut short
        {"17,W,1250,3456,2024-03-05 14:07:09,7E6D0ED8\r\n", 0, false},
        {"17,W,1250,3456,2024-03-05 14:07:09,7E6D0ED9\n", 0, false},
        {"17;W,1250,3456,2024-03-05 14:07:09,7E6D0ED8\n", 0, false},
        {"17,W,1250,3456,2024-03-05 14:07:09,7E6D0ED8\n", 5, false},
        {"", 0, false},
        {"17", 0, false},
        {"17,W,1250,3456,99999999999-03-05 14:07:09,7E6D0ED8\n", 0, false},
        {"17,W,1250,3456,2024-03-05 14:07:09,-7E6D0ED8\n", 0, false},
    };
    for (const Case& c : cases) {
        // Starts as the wrong answer, so a row passes only if ParseLine has written the result.
        bool valid = !c.valid;
        ParseLine(c.line, c.expected, &valid);
        EXPECT_EQ(valid, c.valid) << c.line;
    }
    kovResult r;
    EXPECT_FALSE(r.Parse(nullptr, 0));
}

TEST(ResultLine, EveryFieldIsReadEvenFromABadLine)
{
    bool valid = true;
    // Only the first separator is wrong, yet the numbers after it are filled in. The return value
    // alone says that the line is bad.
    kovResult r = ParseLine("17;W,1250,3456,2024-03-05 14:07:09,7E6D0ED8\n", 0, &valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(r.number, 17u);
    EXPECT_EQ(r.score, 1250);
    EXPECT_EQ(r.time, 3456);
}

TEST(ResultLine, RoundTripOfResultsMadeNow)
{
    // The line carries whole seconds, so a date of 739692800.987654321 reads back as 739692800.
    // The two results still compare equal, because equality leaves the date out.
    platform::SetWallClock([] { return platform::WallTime{1718000000, 987654321}; });
    struct Case {
        bool won;
        uint32_t number;
        int32_t score;
        int32_t time;
    };
    const Case cases[] = {{true, 30, 52, 1}, {false, 1, -2147483647, 59999}, {true, 7, 0, 60000}};
    for (const Case& c : cases) {
        kovResult r;
        if (c.won)
            r.SetWon(c.number, c.score, c.time);
        else
            r.SetLost(c.number, c.score, c.time);
        char line[kovResult::kLineSize + 1];
        r.Format(line, kovResult::kLineSize);
        std::string text = std::string(line) + "\n";
        kovResult back;
        EXPECT_TRUE(back.Parse(text.c_str(), 0)) << text;
        EXPECT_EQ(back, r);
        EXPECT_DOUBLE_EQ(back.date, std::floor(r.date));
    }
    platform::SetWallClock({});
}

TEST(ResultOrder, WonThenScoreThenTime)
{
    auto make = [](bool won, int32_t score, int32_t time) {
        kovResult r;
        r.won = won;
        r.score = score;
        r.time = time;
        return r;
    };
    // The win ranks higher although its score is lower and its time longer.
    EXPECT_TRUE(make(true, 10, 500) > make(false, 999, 1));
    EXPECT_TRUE(make(false, 999, 1) < make(true, 10, 500));
    EXPECT_TRUE(make(true, 10, 400) > make(true, 10, 500));
    EXPECT_TRUE(make(true, 11, 900) > make(true, 10, 500));
    kovResult a = make(true, 10, 500);
    kovResult b = a;
    // The date plays no part in equality or order, while the climb flag, changed further down,
    // does count for equality.
    b.date = 12345;
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a >= b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    b.climb = true;
    EXPECT_FALSE(a == b);
}

TEST(ResultText, TimesNumbersAndOrdinals)
{
    kovResult r;
    char text[32];
    // A fresh result already prints as 100:00.0, which is what 60000 tenths come to.
    r.FormatTime(text, sizeof text);
    EXPECT_STREQ(text, "100:00.0");
    // 3456 tenths are 345.6 seconds, so 5 minutes and 45.6 seconds.
    r.time = 3456;
    r.FormatTime(text, sizeof text);
    EXPECT_STREQ(text, "05:45.6");
    r.number = 7;
    r.FormatNumber(text, sizeof text);
    EXPECT_STREQ(text, "7");
    r.climb = true;
    r.FormatNumber(text, sizeof text);
    EXPECT_STREQ(text, "7+");

    struct Case {
        int n;
        const char* text;
    };
    // 11, 12 and 13 take "th" in spite of their last digit, and so do 111 and 112, while 101 and
    // 122 go by the last digit.
    const Case cases[] = {{0, "0th"},     {1, "1st"},     {2, "2nd"},    {3, "3rd"},
                          {4, "4th"},     {11, "11th"},   {12, "12th"},  {13, "13th"},
                          {21, "21st"},   {22, "22nd"},   {23, "23rd"},  {101, "101st"},
                          {111, "111th"}, {112, "112th"}, {122, "122nd"}};
    for (const Case& c : cases)
        EXPECT_STREQ(FormatOrdinal(c.n), c.text);
}

} // namespace
