#include "platform/Alert.h"

#include "platform/Log.h"
#include "platform/ModalDepth.h"

namespace platform {

namespace {

AlertSink* gSink = nullptr;

const char* StyleName(AlertStyle style)
{
    switch (style) {
        case AlertStyle::Critical: return "critical";
        case AlertStyle::Informational: return "informational";
        case AlertStyle::Warning: break;
    }
    return "warning";
}

} // namespace

int HeadlessAlertSink::Run(const Alert& alert)
{
    Log("Alert (%s): %s -> %s", StyleName(alert.style), alert.message.c_str(),
        alert.informative.c_str());
    if (alerts.size() >= kKept)
        alerts.erase(alerts.begin());
    alerts.push_back(alert);
    return response;
}

HeadlessAlertSink& DefaultAlertSink()
{
    static HeadlessAlertSink sink;
    return sink;
}

AlertSink* SetAlertSink(AlertSink* sink)
{
    AlertSink* previous = gSink;
    gSink = sink;
    return previous;
}

int RunAlert(AlertStyle style, const std::string& message, const std::string& informative)
{
    AlertSink* sink = gSink ? gSink : &DefaultAlertSink();
    // An alert is a modal run like any dialog: what stands still behind dialogs (the game
    // clock) stands still behind it too.
    ModalRunScope modal;
    return sink->Run(Alert{style, message, informative});
}

} // namespace platform
