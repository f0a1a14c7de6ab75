/*
 * Reads media time through a replaceable clock pointer, where null selects the steady clock.
 */
#include "platform/MediaClock.h"

#include <chrono>

namespace platform {

namespace {
const SteadyMediaClock gSteadyClock;
// Not owned: an installed clock must outlive its use here. Nested scopes must end in reverse order
// to restore correctly.
const MediaClock* gClock = nullptr;
} // namespace

double SteadyMediaClock::Now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double CurrentMediaTime() { return (gClock ? gClock : &gSteadyClock)->Now(); }

void SetMediaClock(const MediaClock* clock) { gClock = clock; }

ScopedMediaClock::ScopedMediaClock(const MediaClock& clock) : previous(gClock) { gClock = &clock; }

ScopedMediaClock::~ScopedMediaClock() { gClock = previous; }

} // namespace platform
