// The wait cursor, shown while a long piece of work runs on the main thread (resampling a card
// set). The toolkit installs the form that changes the pointer; without one nothing is shown.
// Holds nest: the pointer comes back when the outermost one ends.
#pragma once

#include "platform/PortSlot.h"

namespace platform {

class WaitCursor {
public:
    virtual ~WaitCursor() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class SilentWaitCursor : public WaitCursor {
public:
    void Show() override {}
    void Hide() override {}
};

// Counts the holds and how deep they are now (tests).
class RecordingWaitCursor : public WaitCursor {
public:
    void Show() override
    {
        ++shown;
        ++depth;
    }
    void Hide() override
    {
        ++hidden;
        --depth;
    }

    int shown = 0;
    int hidden = 0;
    int depth = 0;
};

// Installs a wait cursor (null: none) and returns the one it replaces.
WaitCursor* SetWaitCursor(WaitCursor* cursor);
WaitCursor& GetWaitCursor();

using ScopedWaitCursor = ScopedPort<RecordingWaitCursor, &SetWaitCursor>;

// Shows the wait cursor for the life of the object.
class WaitCursorHold {
public:
    WaitCursorHold() : cursor(GetWaitCursor()) { cursor.Show(); }
    ~WaitCursorHold() { cursor.Hide(); }
    WaitCursorHold(const WaitCursorHold&) = delete;
    WaitCursorHold& operator=(const WaitCursorHold&) = delete;

private:
    WaitCursor& cursor;
};

} // namespace platform
