#pragma once
// A value changed for the length of a call: whichever way the call returns, exceptions included,
// the option, pile rule or game code it changed is what it was before.

#include <utility>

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
