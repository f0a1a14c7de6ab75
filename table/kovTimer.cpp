/*
 * Counts a game's playing time in tenths: the platform's repeating timer calls the forwarding
 * object, which calls Tick on its clock, and Tick hands the formatted time to one process-wide
 * display. Clock and forwarder point at each other, so Close clears the back pointer before it
 * deletes the forwarder.
 */
#include "table/kovTimer.h"

#include "library/clString.h"
#include "platform/ModalDepth.h"
#include "platform/TimerService.h"

#include <new>
#include <utility>

namespace {
constexpr double kTickInterval = 0.1;

platform::PortSlot<kovTimerDisplay>& TheDisplay()
{
    static kovSilentTimerDisplay silent;
    static platform::PortSlot<kovTimerDisplay> slot(silent);
    return slot;
}

bool TimeShown() { return TheDisplay().Get().IsShown(); }

void ShowTime(std::uint32_t count)
{
    char text[32];
    // A count of 754 gives 1 minute, 75 % 60 = 15 seconds and 4 tenths: "01:15.4".
    clString::Format(text, sizeof text, "%02u:%02u.%1u", count / 600, (count / 10) % 60,
                     count % 10);
    TheDisplay().Get().ShowTime(text);
}
} // namespace

void KOVTimer::TimerFire()
{
    if (timer)
        timer->Tick();
}

kovTimer::~kovTimer() { Close(); }

bool kovTimer::Initialize()
{
    Close();
    auto* made = new (std::nothrow) KOVTimer;
    if (!made)
        return false;
    made->timer = this;
    made->object = platform::TimerService::Current().StartRepeating(kTickInterval,
                                                                    [made] { made->TimerFire(); });
    if (!made->object) {
        delete made;
        return false;
    }
    object = made;
    tenths = 0;
    running = 0;
    return true;
}

void kovTimer::Close()
{
    if (!object)
        return;
    object->timer = nullptr;
    // Stopping the timer drops its callback; a tick already on its way finds no clock.
    delete object;
    object = nullptr;
}

void kovTimer::Stop() { Close(); }

void kovTimer::Start()
{
    tenths = 0;
    running = 1;
}

void kovTimer::Pause() { running = 0; }

void kovTimer::Resume() { running = 1; }

void kovTimer::Tick()
{
    // The clock stands still while the player answers a dialog or sheet.
    if (!running || platform::ModalDepth::Get() > 0)
        return;
    std::int32_t old = tenths;
    // The tick at 59998 lands on the limit and clears running. A count set past the limit from
    // outside is pulled back to 59999 here.
    if (old >= kLimit - 1) {
        running = 0;
        tenths = kLimit;
        if (TimeShown())
            ShowTime(std::uint32_t(tenths));
        return;
    }
    tenths = old + 1;
    // A negative count written from outside goes on counting but is not shown, as the unsigned
    // cast would turn it into a huge time.
    if (tenths < 0 || !TimeShown())
        return;
    ShowTime(std::uint32_t(tenths));
}

kovTimerDisplay* kovTimer::SetDisplay(kovTimerDisplay* display)
{
    return TheDisplay().Install(display);
}

void FormatTime(std::int32_t tenths, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return;
    clString::Format(buffer, size, "%02d:%02d.%1d", tenths / 600, (tenths / 10) % 60, tenths % 10);
}
