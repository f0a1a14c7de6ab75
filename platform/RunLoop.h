// Nested turns of the main loop: the win step lets running card animations finish while the
// player still sees events handled.
#pragma once

#include <functional>

namespace platform {

class RunLoop {
public:
    // Handles events (timers, posted work, input) while the condition holds, for at most the
    // given number of seconds. Returns at once when the condition is false or no event loop
    // runs.
    static void SpinWhile(const std::function<bool()>& condition, double seconds);
};

} // namespace platform
