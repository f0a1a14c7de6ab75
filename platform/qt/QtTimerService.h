// Repeating timers on the Qt event loop.
#pragma once

#include "platform/TimerService.h"

namespace platform {

// Precise QTimers on the main thread. Qt timers also fire inside nested modal loops; work that
// must stand still during a modal run checks ModalDepth.
class QtTimerService final : public TimerService {
public:
    std::unique_ptr<RepeatingTimer> StartRepeating(double interval,
                                                   std::function<void()> fire) override;
};

} // namespace platform
