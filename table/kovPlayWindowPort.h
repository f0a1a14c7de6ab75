// kovPlayWindowPort: what the card-image manager needs of the play window. The application
// installs it; without one (tests, tools) there is no play window: its client area is empty and
// every call does nothing.
#pragma once

#include "platform/PortSlot.h"

class kovPlayWindowPort {
public:
    virtual ~kovPlayWindowPort() = default;

    virtual bool HasPlayWindow() const = 0;
    virtual void SetMinWindowSize(int width, int height) = 0;
    virtual void GetClientSize(int& width, int& height) const = 0;
    // The current page lays itself out again for a new field size.
    virtual void RefreshCurrentPage() = 0;
    // Marks every view of the play window for the next display pass.
    virtual void InvalidatePlayWindow() = 0;
    virtual void UpdateScrollBars() = 0;
    // The scroll position is kept inside the field's new range.
    virtual void UpdateScrollRanges() = 0;
    // A new table is shown from its top left.
    virtual void ResetScrollPosition() = 0;
};

class kovSilentPlayWindow : public kovPlayWindowPort {
public:
    bool HasPlayWindow() const override { return false; }
    void SetMinWindowSize(int, int) override {}
    void GetClientSize(int& width, int& height) const override
    {
        width = 0;
        height = 0;
    }
    void RefreshCurrentPage() override {}
    void InvalidatePlayWindow() override {}
    void UpdateScrollBars() override {}
    void UpdateScrollRanges() override {}
    void ResetScrollPosition() override {}
};

// A play window of a set client size that counts what is asked of it (tests).
class kovRecordingPlayWindow : public kovPlayWindowPort {
public:
    bool HasPlayWindow() const override { return true; }
    void SetMinWindowSize(int width, int height) override
    {
        minWidth = width;
        minHeight = height;
    }
    void GetClientSize(int& w, int& h) const override
    {
        w = width;
        h = height;
    }
    void RefreshCurrentPage() override { ++pageRefreshes; }
    void InvalidatePlayWindow() override { ++invalidations; }
    void UpdateScrollBars() override { ++scrollBarUpdates; }
    void UpdateScrollRanges() override { ++scrollRangeUpdates; }
    void ResetScrollPosition() override { ++scrollResets; }

    int width = 800;
    int height = 600;
    int minWidth = 0;
    int minHeight = 0;
    int pageRefreshes = 0;
    int invalidations = 0;
    int scrollBarUpdates = 0;
    int scrollRangeUpdates = 0;
    int scrollResets = 0;
};

// Installs a play window (null: none) and returns the one it replaces.
kovPlayWindowPort* SetPlayWindowPort(kovPlayWindowPort* port);
kovPlayWindowPort& GetPlayWindowPort();

// Installs a recording play window for the life of the object (tests).
using kovScopedPlayWindow = platform::ScopedPort<kovRecordingPlayWindow, &SetPlayWindowPort>;
