#pragma once
// Scopes the stock and redeal handlers hold while they deal: whichever way a handler returns,
// the game clock runs on and the deal-animation option is what it was.

#include "catalogue/kovOptions.h"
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
class kovDealAnimationAs {
public:
    explicit kovDealAnimationAs(bool animate) : saved(gOptions.dealanimation)
    {
        gOptions.dealanimation = animate;
    }
    ~kovDealAnimationAs() { gOptions.dealanimation = saved; }
    kovDealAnimationAs(const kovDealAnimationAs&) = delete;
    kovDealAnimationAs& operator=(const kovDealAnimationAs&) = delete;

private:
    bool saved;
};
