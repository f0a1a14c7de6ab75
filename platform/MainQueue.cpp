#include "platform/MainQueue.h"

#include <deque>
#include <utility>

namespace platform {

namespace {
std::deque<std::function<void()>>& Queue()
{
    static std::deque<std::function<void()>> queue;
    return queue;
}

std::function<void()>& WakeHook()
{
    static std::function<void()> hook;
    return hook;
}

// How many times one drain starts over on callbacks posted while it ran.
constexpr int kMaxRounds = 64;
} // namespace

void MainQueue::Post(std::function<void()> callback)
{
    if (!callback)
        return;
    bool wasEmpty = Queue().empty();
    Queue().push_back(std::move(callback));
    if (wasEmpty && WakeHook())
        WakeHook()();
}

std::size_t MainQueue::Drain()
{
    std::size_t ran = 0;
    for (int round = 0; round < kMaxRounds && !Queue().empty(); ++round) {
        // Only what was queued when the round began; later posts belong to the next round.
        std::deque<std::function<void()>> batch;
        batch.swap(Queue());
        while (!batch.empty()) {
            std::function<void()> callback = std::move(batch.front());
            batch.pop_front();
            callback();
            ++ran;
        }
    }
    if (!Queue().empty() && WakeHook())
        WakeHook()();
    return ran;
}

std::size_t MainQueue::Pending() { return Queue().size(); }

void MainQueue::Discard() { Queue().clear(); }

void MainQueue::SetWakeHook(std::function<void()> hook) { WakeHook() = std::move(hook); }

} // namespace platform
