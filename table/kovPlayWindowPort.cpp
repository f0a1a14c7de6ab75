/*
 * Holds the one process-wide play-window slot, built on first use with the silent window as its
 * fallback.
 */
#include "table/kovPlayWindowPort.h"

namespace {
platform::PortSlot<kovPlayWindowPort>& Slot()
{
    static kovSilentPlayWindow silent;
    static platform::PortSlot<kovPlayWindowPort> slot(silent);
    return slot;
}
} // namespace

kovPlayWindowPort* SetPlayWindowPort(kovPlayWindowPort* port) { return Slot().Install(port); }

kovPlayWindowPort& GetPlayWindowPort() { return Slot().Get(); }
