// Repeating timers on the main loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// A running repeating timer; destroying it stops it (also from inside its own callback).
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
};

// Makes repeating timers whose callbacks run on the main thread. The application installs the
// Qt service (platform/qt/QtTimerService.h); until then, and in tests, a manual service is
// current, whose timers fire only when told to.
class TimerService {
public:
    virtual ~TimerService() = default;

    // Calls fire every interval seconds until the timer is destroyed; null when it cannot.
    virtual std::unique_ptr<RepeatingTimer> StartRepeating(double interval,
                                                           std::function<void()> fire) = 0;

    // The installed service, or the process's manual one.
    static TimerService& Current();
    // Null goes back to the manual service. The caller keeps the service alive while installed.
    static void Install(TimerService* service);
};

// Timers that fire only when time is advanced by hand.
class ManualTimerService final : public TimerService {
public:
    std::unique_ptr<RepeatingTimer> StartRepeating(double interval,
                                                   std::function<void()> fire) override;

    // Moves time on and fires every live timer once for each of its intervals that ended,
    // earliest first. Timers started or stopped by a callback take effect at once.
    void Advance(double seconds);
    // Fires every live timer once, in the order they were started.
    void FireAll();
    // The number of live timers.
    std::size_t Count() const;

    // The manual service that is current when no other is installed.
    static ManualTimerService& Default();

private:
    struct Entry {
        std::int64_t interval = 0; // microseconds
        std::int64_t due = 0;
        std::function<void()> fire;
        bool alive = true;
    };
    class Timer;
    void Prune();

    std::int64_t now = 0;
    std::vector<std::shared_ptr<Entry>> entries;
};

} // namespace platform
