// Drains the main queue from the Qt event loop.
#pragma once

namespace platform {

// After Install, whatever is posted to MainQueue runs on a later turn of the Qt event loop.
// Call it once the application object exists; Uninstall before it goes.
class QtMainQueue {
public:
    static void Install();
    static void Uninstall();
};

} // namespace platform
