// The one way a lower layer reaches a service that a higher layer provides: the lower layer
// declares an abstract port, and the higher layer installs its implementation at start-up. Until
// one is installed, and after it is taken out again, a silent default answers.
//
// Each port offers, beside its abstract class: an install call that returns the implementation
// it replaces (null: back to the silent default), the silent default itself, a recording variant
// for tests and a scoped installer of that variant (the shape of the alert sink).
#pragma once

namespace platform {

// Holds the installed implementation of a port and its silent default.
template <class Port>
class PortSlot {
public:
    explicit PortSlot(Port& silent) : silent(&silent) {}

    Port& Get() const { return installed != nullptr ? *installed : *silent; }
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
