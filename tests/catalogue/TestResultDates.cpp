#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "catalogue/kovResult.h"

namespace {

// Runs the test body in a time zone with daylight saving time, restoring the old one after.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            saved = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved;
};

constexpr double kReferenceOffset = 978307200.0; // 2001-01-01 in Unix seconds

TEST(ResultDates, LogDatesReadBackAsTheSameMomentAroundOffsetChanges)
{
    struct Zone {
        const char* name;
        int year, month, day, hour, minute, second;
    } cases[] = {
        {"Europe/Berlin", 2024, 1, 15, 12, 0, 0},    // winter
        {"Europe/Berlin", 2024, 7, 15, 23, 59, 59},  // summer
        {"Europe/Berlin", 2024, 3, 31, 1, 59, 59},   // just before the clocks go forward
        {"Europe/Berlin", 2024, 3, 31, 3, 0, 0},     // just after
        {"Europe/Berlin", 2024, 10, 27, 2, 30, 0},   // a time that happens twice
        {"Europe/Berlin", 2024, 10, 27, 3, 30, 0},   // the hour after
        {"America/New_York", 2024, 11, 3, 1, 15, 0}, // twice again, other zone
        {"America/New_York", 2024, 12, 31, 23, 59, 59},
        {"Australia/Lord_Howe", 2024, 4, 7, 1, 45, 0}, // a half-hour change
        {"UTC", 2001, 1, 1, 0, 0, 0},
    };
    for (const Zone& c : cases) {
        ZoneGuard zone(c.name);
        tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        local.tm_isdst = -1;
        const double expected = static_cast<double>(mktime(&local)) - kReferenceOffset;

        kovResult written;
        written.SetWon(17, 1250, 3456);
        written.date = expected;
        char line[kovResult::kLineSize];
        written.Format(line, sizeof line);
        kovResult read;
        ASSERT_TRUE(read.Parse((std::string(line) + "\n").c_str(), 0)) << c.name << " " << line;
        EXPECT_EQ(read.date, expected) << c.name << " " << line;
    }
}

} // namespace
