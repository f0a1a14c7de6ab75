// The rectangles of the attached displays, which decide whether a stored window frame can be
// used again. The application installs the real list; the silent default knows no display, so
// that no stored frame is trusted before it is installed.
#pragma once

#include <vector>

#include "platform/Geometry.h"
#include "platform/PortSlot.h"

class kovDisplayListPort {
public:
    virtual ~kovDisplayListPort() = default;
    // Fills the display rectangles in global coordinates; a non-zero error code (an errno
    // value) when the list cannot be had.
    virtual int Displays(std::vector<platform::RectF>* displays) = 0;
};

// Installs a port (null: the silent default) and returns the one it replaces.
kovDisplayListPort* SetDisplayListPort(kovDisplayListPort* port);
kovDisplayListPort& DisplayListPort();

// A fixed list of displays, or a fixed failure (tests).
class kovFixedDisplayList : public kovDisplayListPort {
public:
    int Displays(std::vector<platform::RectF>* displays) override
    {
        ++calls;
        if (error == 0)
            *displays = list;
        return error;
    }
    std::vector<platform::RectF> list;
    int error = 0;
    int calls = 0;
};

using kovScopedDisplayList = platform::ScopedPort<kovFixedDisplayList, &SetDisplayListPort>;
