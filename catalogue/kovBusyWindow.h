// The busy window that the statistics show while they copy a player's old files: the
// application installs the window; until then, and in tests, a silent default shows nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/PortSlot.h"

class kovBusyWindowPort {
public:
    virtual ~kovBusyWindowPort() = default;
    // Shows the window with its text; Close takes it down again.
    virtual void Show(const std::string& text) = 0;
    virtual void Close() = 0;
};

// Installs a port (null: the silent default) and returns the one it replaces.
kovBusyWindowPort* SetBusyWindowPort(kovBusyWindowPort* port);
kovBusyWindowPort& BusyWindowPort();

// Records what was asked of the window, as "show:<text>" and "close".
class kovRecordingBusyWindow : public kovBusyWindowPort {
public:
    void Show(const std::string& text) override { events.push_back("show:" + text); }
    void Close() override { events.push_back("close"); }
    std::vector<std::string> events;
};

using kovScopedBusyWindow = platform::ScopedPort<kovRecordingBusyWindow, &SetBusyWindowPort>;
