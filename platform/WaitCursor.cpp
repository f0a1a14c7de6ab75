#include "platform/WaitCursor.h"

namespace platform {

namespace {
PortSlot<WaitCursor>& Slot()
{
    static SilentWaitCursor silent;
    static PortSlot<WaitCursor> slot(silent);
    return slot;
}
} // namespace

WaitCursor* SetWaitCursor(WaitCursor* cursor) { return Slot().Install(cursor); }
WaitCursor& GetWaitCursor() { return Slot().Get(); }

} // namespace platform
