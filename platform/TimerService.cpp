/*
 * Keeps repeating timers on a clock that moves only when Advance is called, and holds the pointer
 * to the timer service in use. Each timer shares an Entry with the service: destroying the timer
 * marks the entry dead, and Prune removes it later. Callbacks may therefore start and stop timers
 * while Advance or FireAll is running.
 */
#include "platform/TimerService.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {
TimerService* gInstalled = nullptr;

std::int64_t Microseconds(double seconds)
{
    // Written this way round so that NaN also gives 0. The cap below keeps the result at 1e15,
    // well within 64 bits.
    if (!(seconds > 0.0))
        return 0;
    if (seconds > 1e9)
        seconds = 1e9;
    return std::llround(seconds * 1e6);
}
} // namespace

TimerService& TimerService::Current()
{
    return gInstalled ? *gInstalled : ManualTimerService::Default();
}

void TimerService::Install(TimerService* service) { gInstalled = service; }

class ManualTimerService::Timer final : public RepeatingTimer {
public:
    explicit Timer(std::shared_ptr<Entry> e) : entry(std::move(e)) {}
    ~Timer() override
    {
        entry->alive = false;
        entry->fire = nullptr;
    }

private:
    std::shared_ptr<Entry> entry;
};

ManualTimerService& ManualTimerService::Default()
{
    static ManualTimerService service;
    return service;
}

std::unique_ptr<RepeatingTimer> ManualTimerService::StartRepeating(double interval,
                                                                   std::function<void()> fire)
{
    std::int64_t step = Microseconds(interval);
    // An interval that rounds to 0 microseconds is refused, as its due time would never move on
    // and Advance would not end.
    if (step <= 0 || !fire)
        return nullptr;
    auto entry = std::make_shared<Entry>();
    entry->interval = step;
    entry->due = now + step;
    entry->fire = std::move(fire);
    entries.push_back(entry);
    return std::make_unique<Timer>(entry);
}

void ManualTimerService::Prune()
{
    std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
}

void ManualTimerService::Advance(double seconds)
{
    std::int64_t target = now + Microseconds(seconds);
    for (;;) {
        Prune();
        std::shared_ptr<Entry> next;
        // The earliest due timer goes first, and on a tie the one started first. With an interval
        // of 1 second, Advance(3.5) from 0 fires at 1, 2 and 3.
        for (const auto& e : entries)
            if (e->due <= target && (!next || e->due < next->due))
                next = e;
        if (!next)
            break;
        // Set before the callback, so a timer started in it counts from this moment and can still
        // fire within the same Advance.
        now = next->due;
        next->due += next->interval;
        std::function<void()> fire = next->fire; // the callback may stop its own timer
        fire();
    }
    now = target;
    Prune();
}

void ManualTimerService::FireAll()
{
    Prune();
    // A copy, because a callback that starts a timer changes entries; the new timer is not fired
    // in this round.
    std::vector<std::shared_ptr<Entry>> live = entries;
    for (const auto& e : live) {
        if (!e->alive)
            continue;
        std::function<void()> fire = e->fire;
        fire();
    }
    Prune();
}

std::size_t ManualTimerService::Count() const
{
    // Stopped timers can stay in the list until the next Prune, so its size would be too high.
    return std::size_t(std::count_if(entries.begin(), entries.end(),
                                     [](const std::shared_ptr<Entry>& e) { return e->alive; }));
}

} // namespace platform
