#pragma once
// Scopes the handlers hold while they deal or judge: whichever way a handler returns, exceptions
// included, the game clock runs on and every option or pile rule it changed for the length of
// the call is what it was.

#include "catalogue/kovOptions.h"
#include "table/kovTimer.h"

#include <utility>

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

// A value (a player option, a pile rule, a game code) set for the length of a scope and put
// back to what it held before when the scope ends, or earlier by Restore.
template <class T>
class kovOverride {
public:
    kovOverride(T& place, T value) : place(&place), saved(place) { place = std::move(value); }
    ~kovOverride() { Restore(); }
    kovOverride(const kovOverride&) = delete;
    kovOverride& operator=(const kovOverride&) = delete;

    // What the value held before the scope changed it.
    const T& Saved() const { return saved; }
    // Puts the value back now; the end of the scope then leaves it alone.
    void Restore()
    {
        if (place == nullptr)
            return;
        *place = saved;
        place = nullptr;
    }

private:
    T* place;
    T saved;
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
