// The calendar clock of the platform, with a seam so that tests can set the time.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// A point in calendar time: whole seconds since the epoch and the nanoseconds within them.
struct WallTime {
    int64_t seconds = 0;
    int32_t nanoseconds = 0;
};

// The current calendar time (the system's real-time clock unless a test replaced it).
WallTime WallClockNow();

// Replaces the clock; an empty function restores the system clock.
void SetWallClock(std::function<WallTime()> source);

// Milliseconds within the current minute, 0..59999.
uint32_t MillisecondsOfMinute();

} // namespace platform
