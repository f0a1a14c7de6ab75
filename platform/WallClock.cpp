#include "platform/WallClock.h"

#include <ctime>
#include <utility>

namespace platform {

namespace {
std::function<WallTime()>& Source()
{
    static std::function<WallTime()> source;
    return source;
}
} // namespace

WallTime WallClockNow()
{
    if (Source())
        return Source()();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return WallTime{static_cast<int64_t>(now.tv_sec), static_cast<int32_t>(now.tv_nsec)};
}

void SetWallClock(std::function<WallTime()> source) { Source() = std::move(source); }

uint32_t MillisecondsOfMinute()
{
    WallTime now = WallClockNow();
    int64_t second = now.seconds % 60;
    if (second < 0)
        second += 60;
    int64_t ms = now.nanoseconds / 1000000;
    if (ms < 0)
        ms = 0;
    if (ms > 999)
        ms = 999;
    return static_cast<uint32_t>(second * 1000 + ms);
}

} // namespace platform
