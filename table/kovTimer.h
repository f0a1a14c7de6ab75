// The clock of one running game, in tenths of a second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PortSlot.h"

namespace platform {
class RepeatingTimer;
}

class kovTimer;

// The platform-side object that owns the repeating 0.1 s timer and forwards its ticks.
class KOVTimer {
public:
    void TimerFire();

    kovTimer* timer = nullptr;                        // the clock it drives; not owned
    std::unique_ptr<platform::RepeatingTimer> object; // the repeating timer
};

// A repeating tick adds a tenth while the clock runs, and shows the time in the play window
// when the player wants it. The count stops at 99:59.9. The tick stands still while a modal
// run (a dialog or sheet) is open. The game reads and writes tenths directly.
// Where the game clock shows its time: the play window's time field, when the player wants the
// time shown. The application installs it.
class kovTimerDisplay {
public:
    virtual ~kovTimerDisplay() = default;
    virtual bool IsShown() const = 0;
    virtual void ShowTime(const char* text) = 0;
};

// Shows nothing.
class kovSilentTimerDisplay : public kovTimerDisplay {
public:
    bool IsShown() const override { return false; }
    void ShowTime(const char*) override {}
};

// Records every time shown while `shown` is set (tests).
class kovRecordingTimerDisplay : public kovTimerDisplay {
public:
    bool IsShown() const override { return shown; }
    void ShowTime(const char* text) override { texts.emplace_back(text != nullptr ? text : ""); }

    bool shown = true;
    std::vector<std::string> texts;
};

class kovTimer {
public:
    kovTimer() = default;
    // Stops the tick, so that it can never reach a destroyed clock.
    ~kovTimer();
    kovTimer(const kovTimer&) = delete;
    kovTimer& operator=(const kovTimer&) = delete;

    // Replaces any previous tick by a new repeating 0.1 s tick; the count is 0 and paused.
    // False when the tick cannot be made.
    bool Initialize();
    // Stops the tick (Close and Stop are one operation); the count keeps its value.
    void Close();
    void Stop();
    void Start(); // count 0 and running
    void Pause();
    void Resume();

    // What one tick does.
    void Tick();

    // Installs where the time is shown (null: nowhere) and returns the display it replaces.
    static kovTimerDisplay* SetDisplay(kovTimerDisplay* display);

    static constexpr std::int32_t kLimit = 59999; // 99 minutes 59.9 seconds

    // Fields, in order.
    std::int32_t tenths = 0;
    std::uint8_t running = 0;
    KOVTimer* object = nullptr; // owned; null when there is no tick
};

// The one format of a playing time, "mm:ss.t"; nothing for a null buffer or a size of 0,
// otherwise cut to the size and always terminated.
void FormatTime(std::int32_t tenths, char* buffer, std::size_t size);

// Installs a recording display for the life of the object (tests).
using kovScopedTimerDisplay = platform::ScopedPort<kovRecordingTimerDisplay, &kovTimer::SetDisplay>;
