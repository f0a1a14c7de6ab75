/*
 * Keeps a process-wide register of port slots and of the ports reported as unserved. Slots join
 * when constructed and leave when destroyed. Both a silent default that answers and the sweep over
 * uninstalled ports end in ReportUnservedPort, which logs a name once while served ports are
 * required.
 */
#include "platform/PortSlot.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Log.h"

namespace platform {

namespace {
struct Ports {
    bool required = false;
    std::vector<std::string> reported;
    std::vector<const PortSlotBase*> slots;
};

// Made before the first slot registers, so it outlives every slot.
Ports& State()
{
    static Ports state;
    return state;
}
} // namespace

void RequireServedPorts(bool required) { State().required = required; }

bool ServedPortsRequired() { return State().required; }

void ReportUnservedPort(const char* port)
{
    Ports& state = State();
    if (!state.required || port == nullptr)
        return;
    // Once ClearUnservedPorts has emptied this list, a port can be logged again.
    if (std::find(state.reported.begin(), state.reported.end(), port) != state.reported.end())
        return;
    state.reported.emplace_back(port);
    Log("%s is not installed: what it serves does nothing", port);
}

std::vector<std::string> UnservedPorts() { return State().reported; }

void ClearUnservedPorts() { State().reported.clear(); }

PortSlotBase::PortSlotBase(const std::type_info& port) : port(port)
{
    State().slots.push_back(this);
}

PortSlotBase::~PortSlotBase()
{
    auto& slots = State().slots;
    slots.erase(std::remove(slots.begin(), slots.end(), this), slots.end());
}

std::string PortSlotBase::Name() const
{
    int status = 0;
    // The demangled name is allocated with malloc, hence the free below; if demangling fails, the
    // raw type name is used.
    char* readable = abi::__cxa_demangle(port.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : port.name();
    std::free(readable);
    return name;
}

void PortSlotBase::SilentAnswers() const
{
    // Tested here too, so that the name is not demangled when nothing would be reported.
    if (ServedPortsRequired())
        ReportUnservedPort(Name().c_str());
}

std::vector<std::string> UninstalledPorts()
{
    std::vector<std::string> names;
    for (const PortSlotBase* slot : State().slots) {
        if (!slot->IsInstalled())
            names.push_back(slot->Name());
    }
    std::sort(names.begin(), names.end());
    return names;
}

size_t ReportUninstalledPorts()
{
    const std::vector<std::string> names = UninstalledPorts();
    for (const std::string& name : names)
        ReportUnservedPort(name.c_str());
    // Counts every uninstalled port, including those logged earlier and those not logged because
    // served ports are not required.
    return names.size();
}

} // namespace platform
