// Work posted to a later turn of the main loop.
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// A first-in first-out queue of callbacks that run on the main thread after the code that
// posted them has returned. Animation stop callbacks go through it, so that a callback never
// runs inside the layer operation that caused it. The Qt application drains it from its event
// loop (see platform/qt/QtMainQueue.h); tests drain it by hand.
class MainQueue {
public:
    static void Post(std::function<void()> callback);

    // Runs every queued callback, including those posted while draining, in order; returns how
    // many ran. A callback that keeps posting more is cut off after a bounded number of rounds
    // and the rest waits for the next drain, so one drain always ends.
    static std::size_t Drain();

    static std::size_t Pending();

    // Drops every queued callback without running it.
    static void Discard();

    // Called whenever the queue goes from empty to non-empty, so that an event loop can
    // schedule a drain. Null removes the hook.
    static void SetWakeHook(std::function<void()> hook);
};

} // namespace platform
