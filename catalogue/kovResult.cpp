#include "catalogue/kovResult.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "library/clRandom.h"
#include "library/clString.h"
#include "platform/WallClock.h"

namespace {

// Seconds from the Unix epoch to 1 January 2001, 00:00:00 UTC.
constexpr double kReferenceOffset = 978307200.0;

// The checksum table is the first outputs of a generator with this seed; K is folded into
// every checksum. Logs written under another pair read as bad lines, so they never change.
constexpr int32_t kChecksumSeed = 20240517;
constexpr uint32_t kChecksumKey = 0x5EC0DE17u;
constexpr int kTableSize = 13;

const uint32_t* ChecksumTable()
{
    static uint32_t table[kTableSize];
    static bool built = false;
    if (!built) {
        clRandom generator;
        generator.SetSeed(kChecksumSeed);
        for (uint32_t& entry : table)
            entry = static_cast<uint32_t>(generator.GetRandom(0, 0));
        built = true;
    }
    return table;
}

// Remainder that never indexes before the table, also for a negative sum.
int Index(int32_t sum, int m) { return ((sum % m) + m) % m; }

int32_t Wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

struct Gregorian {
    int year = 2001, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The result date as a local Gregorian date, seconds truncated.
Gregorian ToGregorian(double date)
{
    Gregorian g;
    double unixSeconds = std::floor(date + kReferenceOffset);
    // Dates far outside what the calendar functions handle (damaged input) are clamped.
    if (!(unixSeconds > -1e15 && unixSeconds < 1e15))
        unixSeconds = 0;
    time_t t = static_cast<time_t>(unixSeconds);
    tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return g;
    g.year = local.tm_year + 1900;
    g.month = local.tm_mon + 1;
    g.day = local.tm_mday;
    g.hour = local.tm_hour;
    g.minute = local.tm_min;
    g.second = local.tm_sec;
    return g;
}

bool SameFields(const tm& a, const tm& b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// mktime reads the time-zone file again on every call, which makes reading a long log slow.
// A local time that exists exactly once converts through the zone's offset instead; a time
// in or next to a change of offset is left to mktime (false).
bool LocalToTime(const tm& fields, time_t* out)
{
    tm wanted = fields;
    const time_t asUtc = timegm(&wanted); // also normalises the fields
    if (asUtc == static_cast<time_t>(-1))
        return false;
    tm probe{};
    if (localtime_r(&asUtc, &probe) == nullptr)
        return false;
    const time_t t = asUtc - probe.tm_gmtoff;
    tm check{};
    if (localtime_r(&t, &check) == nullptr || !SameFields(check, wanted))
        return false;
    // The same wall-clock time an hour either side means an ambiguous time: mktime decides.
    for (const time_t other : {t - 3600, t + 3600}) {
        tm near{};
        if (localtime_r(&other, &near) == nullptr || SameFields(near, wanted) ||
            near.tm_gmtoff != check.tm_gmtoff)
            return false;
    }
    *out = t;
    return true;
}

// A local Gregorian date as a result date; false when it cannot be represented.
bool FromGregorian(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                   int64_t second, double* date)
{
    auto small = [](int64_t v) { return v > -100000 && v < 100000; };
    if (!small(year) || !small(month) || !small(day) || !small(hour) || !small(minute) ||
        !small(second))
        return false;
    tm local{};
    local.tm_year = static_cast<int>(year - 1900);
    local.tm_mon = static_cast<int>(month - 1);
    local.tm_mday = static_cast<int>(day);
    local.tm_hour = static_cast<int>(hour);
    local.tm_min = static_cast<int>(minute);
    local.tm_sec = static_cast<int>(second);
    local.tm_isdst = -1;
    time_t t = 0;
    if (LocalToTime(local, &t)) {
        *date = static_cast<double>(t) - kReferenceOffset;
        return true;
    }
    errno = 0;
    t = mktime(&local);
    if (t == static_cast<time_t>(-1) && errno != 0)
        return false;
    *date = static_cast<double>(t) - kReferenceOffset;
    return true;
}

// Cursor over a log line. Each field reader leaves the cursor on the separator that follows
// the field; Expect then checks it.
struct LineReader {
    const char* p;
    bool valid = true;

    // A separator is due: at the end of the text the line is invalid and the cursor stays;
    // otherwise the cursor moves past the character, which must be the expected one.
    void Expect(char separator)
    {
        if (*p == 0) {
            valid = false;
            return;
        }
        if (*p != separator)
            valid = false;
        ++p;
    }

    int64_t Decimal()
    {
        char* end = nullptr;
        long long v = strtoll(p, &end, 10);
        if (end == p)
            valid = false;
        p = end;
        return v;
    }

    uint32_t Hex()
    {
        // strtoul would accept a sign or a "0x" prefix; the checksum is bare hex digits.
        uint64_t v = 0;
        int digits = 0;
        for (;; ++p, ++digits) {
            char c = *p;
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else
                break;
            if (digits < 16)
                v = v * 16 + static_cast<uint64_t>(d);
        }
        if (digits == 0 || digits > 8)
            valid = false;
        return static_cast<uint32_t>(v);
    }
};

} // namespace

double kovResult::Now()
{
    platform::WallTime now = platform::WallClockNow();
    return static_cast<double>(now.seconds) - kReferenceOffset + now.nanoseconds / 1e9;
}

void kovResult::SetWon(uint32_t deal, int32_t gameScore, int32_t tenths)
{
    won = true;
    number = deal;
    score = gameScore;
    time = tenths;
    date = Now();
}

void kovResult::SetLost(uint32_t deal, int32_t gameScore, int32_t tenths)
{
    SetWon(deal, gameScore, tenths);
    won = false;
}

bool kovResult::operator==(const kovResult& o) const
{
    return number == o.number && score == o.score && time == o.time && won == o.won &&
           climb == o.climb;
}

bool operator<(const kovResult& a, const kovResult& b)
{
    if (a.won != b.won)
        return !a.won;
    if (a.score != b.score)
        return a.score < b.score;
    return a.time > b.time;
}

bool operator>(const kovResult& a, const kovResult& b)
{
    if (a.won != b.won)
        return a.won;
    if (a.score != b.score)
        return a.score > b.score;
    return a.time < b.time;
}

bool operator<=(const kovResult& a, const kovResult& b)
{
    if (a.won != b.won)
        return !a.won;
    if (a.score != b.score)
        return a.score < b.score;
    return a.time >= b.time;
}

bool operator>=(const kovResult& a, const kovResult& b)
{
    if (a.won != b.won)
        return a.won;
    if (a.score != b.score)
        return a.score > b.score;
    return a.time <= b.time;
}

uint32_t kovResult::Checksum() const
{
    const uint32_t* t = ChecksumTable();
    const Gregorian g = ToGregorian(date);
    const int a = Index(Wrap(int64_t{static_cast<int32_t>(number)} + won), 13);
    const int b = Index(Wrap(int64_t{score} + g.year), 7);
    const int c = Index(Wrap(int64_t{g.minute} + 2 * int64_t{climb}), 2);
    const int d = Index(Wrap(int64_t{g.day} + time), 11);
    const int e = Index(Wrap(int64_t{g.month} + g.hour), 3);
    const int f = static_cast<int>(static_cast<uint32_t>(g.second) % 5u);
    return t[a] ^ t[b] ^ t[c] ^ t[d] ^ t[e] ^ t[f] ^ kChecksumKey;
}

void kovResult::Format(char* buffer, size_t size) const
{
    if (buffer == nullptr || size == 0)
        return;
    const uint32_t sum = Checksum();
    const Gregorian g = ToGregorian(date);
    clString::Format(buffer, size, "%d,%c,%d,%d,%04d-%02d-%02d %02d:%02d:%02d,%08X",
                     static_cast<int>(number), won ? 'W' : 'L', score, time, g.year, g.month, g.day,
                     g.hour, g.minute, g.second, sum);
}

bool kovResult::Parse(const char* line, uint32_t expectedNumber)
{
    if (line == nullptr)
        return false;
    LineReader r{line};
    number = static_cast<uint32_t>(r.Decimal());
    r.Expect(',');
    won = *r.p == 'W';
    if (*r.p != 0)
        ++r.p;
    r.Expect(',');
    score = Wrap(r.Decimal());
    r.Expect(',');
    time = Wrap(r.Decimal());
    r.Expect(',');
    const int64_t year = r.Decimal();
    r.Expect('-');
    const int64_t month = r.Decimal();
    r.Expect('-');
    const int64_t day = r.Decimal();
    r.Expect(' ');
    const int64_t hour = r.Decimal();
    r.Expect(':');
    const int64_t minute = r.Decimal();
    r.Expect(':');
    const int64_t second = r.Decimal();
    r.Expect(',');
    const uint32_t stored = r.Hex();
    r.Expect('\n');

    if (!FromGregorian(year, month, day, hour, minute, second, &date)) {
        date = 0;
        r.valid = false;
    }
    if (expectedNumber != 0 && number != expectedNumber)
        r.valid = false;
    // A clock never runs backwards: a line with a negative time was never written by a game,
    // whatever its checksum says, and would show as a time such as "00:00.-5".
    if (time < 0)
        r.valid = false;
    return r.valid && Checksum() == stored;
}

void kovResult::FormatTime(char* buffer, size_t size) const
{
    if (buffer == nullptr || size == 0)
        return;
    clString::Format(buffer, size, "%02d:%02d.%1d", time / 600, (time / 10) % 60, time % 10);
}

void kovResult::FormatNumber(char* buffer, size_t size) const
{
    if (buffer == nullptr || size == 0)
        return;
    clString::Format(buffer, size, climb ? "%d+" : "%d", static_cast<int>(number));
}

void kovResult::FormatDate(char* buffer, size_t size) const
{
    if (buffer == nullptr || size == 0)
        return;
    buffer[0] = 0;
    double unixSeconds = std::floor(date + kReferenceOffset);
    if (!(unixSeconds > -1e15 && unixSeconds < 1e15))
        unixSeconds = 0;
    time_t t = static_cast<time_t>(unixSeconds);
    tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return;
    if (strftime(buffer, size, "%x %H:%M", &local) == 0)
        buffer[0] = 0;
}

const char* FormatOrdinal(int n)
{
    static char text[16];
    const char* suffix = "th";
    if ((n / 10) % 10 != 1) {
        switch (n % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
        }
    }
    clString::Format(text, sizeof text, "%d%s", n, suffix);
    return text;
}
