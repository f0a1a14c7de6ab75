#pragma once
// Scopes the handlers hold while they deal or judge: whichever way a handler returns, exceptions
// included, the game clock runs on and every option or pile rule it changed for the length of
// the call is what it was.

#include "catalogue/kovOptions.h"
#include "engine/model/kovOverride.h"
#include "table/kovTimer.h"

// The game clock stands still while a handler deals.
class kovClockPaused {
public:
    explicit kovClockPaused(kovTimer* timer) : timer(timer)
    {
        if (timer != nullptr)
            timer->Pause();
    }
    ~kovClockPaused()
    {
        if (timer != nullptr)
            timer->Resume();
    }
    kovClockPaused(const kovClockPaused&) = delete;
    kovClockPaused& operator=(const kovClockPaused&) = delete;

private:
    kovTimer* timer;
};

// Deals animate as the handler was asked, not as the option says.
class kovDealAnimationAs : public kovOverride<bool> {
public:
    explicit kovDealAnimationAs(bool animate) : kovOverride(gOptions.dealanimation, animate) {}
};

// Keyboard play is off while the cards of a deal go out: the shortcut keys of a table that is
// still being laid would only flicker.
class kovKeyboardOff : public kovOverride<bool> {
public:
    kovKeyboardOff() : kovOverride(gOptions.keyboard, false) {}
};
