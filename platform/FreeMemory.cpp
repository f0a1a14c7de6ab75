#include "platform/FreeMemory.h"

#include "platform/TimerService.h"

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

namespace {

int gReturns = 0;

// Never destroyed: a timer still pending when the program ends is not stopped after the event
// loop that runs it has gone.
std::unique_ptr<RepeatingTimer>& PendingReturn()
{
    static auto* pending = new std::unique_ptr<RepeatingTimer>();
    return *pending;
}

} // namespace

void ReturnFreeMemorySoon()
{
    if (PendingReturn() != nullptr)
        return;
    PendingReturn() = TimerService::Current().StartRepeating(kFreeMemoryDelay, [] {
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        ++gReturns;
        PendingReturn().reset();
    });
}

int FreeMemoryReturns() { return gReturns; }

} // namespace platform
