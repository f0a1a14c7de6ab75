// The one way a lower layer reaches a service that a higher layer provides: the lower layer
// declares an abstract port, and the higher layer installs its implementation at start-up. Until
// one is installed, and after it is taken out again, a silent default answers.
//
// Each port offers, beside its abstract class: an install call that returns the implementation
// it replaces (null: back to the silent default), the silent default itself, a recording variant
// for tests and a scoped installer of that variant (the shape of the alert sink).
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

namespace platform {

// A port left to its silent default in the running program is a command that does nothing. The
// run function declares that every port must be served (tests leave it off); a port's silent
// default that answers then says so once on standard error, and the run function lists every
// port that has no implementation installed once the program is up.
void RequireServedPorts(bool required);
bool ServedPortsRequired();
// Logs "<port> is not installed" once per port while served ports are required.
void ReportUnservedPort(const char* port);
// The ports reported so far, in order (tests).
std::vector<std::string> UnservedPorts();
void ClearUnservedPorts();

// What every port slot shares: its port's name and whether an implementation is installed.
// Slots made so far are registered, so that the run function can find those left silent.
class PortSlotBase {
public:
    PortSlotBase(const PortSlotBase&) = delete;
    PortSlotBase& operator=(const PortSlotBase&) = delete;

    virtual bool IsInstalled() const = 0;
    // The port's class name.
    std::string Name() const;

protected:
    explicit PortSlotBase(const std::type_info& port);
    virtual ~PortSlotBase();
    // The silent default answers: reported once while served ports are required.
    void SilentAnswers() const;

private:
    const std::type_info& port;
};

// The names of the ports made so far that have no implementation installed, in name order.
std::vector<std::string> UninstalledPorts();
// Reports each of them (ReportUnservedPort); the number reported.
size_t ReportUninstalledPorts();

// Holds the installed implementation of a port and its silent default.
template <class Port>
class PortSlot : public PortSlotBase {
public:
    explicit PortSlot(Port& silent) : PortSlotBase(typeid(Port)), silent(&silent) {}
    ~PortSlot() override = default;

    Port& Get() const
    {
        if (installed != nullptr)
            return *installed;
        SilentAnswers();
        return *silent;
    }
    bool IsInstalled() const override { return installed != nullptr; }
    // Installs a port (null: the silent default) and returns the one it replaces.
    Port* Install(Port* port)
    {
        Port* previous = installed;
        installed = port;
        return previous;
    }

private:
    Port* silent;
    Port* installed = nullptr;
};

// Installs a recording port for the life of the object (tests). Install is the port's install
// call; the object answers as Recording does.
template <class Recording, auto Install>
class ScopedPort : public Recording {
public:
    ScopedPort() : previous(Install(this)) {}
    ~ScopedPort() override { Install(previous); }
    ScopedPort(const ScopedPort&) = delete;
    ScopedPort& operator=(const ScopedPort&) = delete;

private:
    decltype(Install(nullptr)) previous;
};

} // namespace platform
