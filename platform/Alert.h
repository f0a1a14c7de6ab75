// Modal alerts. The library asks for an alert here; the sink that is installed shows it: a
// message box in the application, or, where there is no application to show it (tests, or
// before the event loop starts and after it ends), a headless sink that logs and records it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

enum class AlertStyle { Warning = 0, Informational = 1, Critical = 2 };

// The response of the first (default) button.
constexpr int kAlertFirstButton = 1000;

struct Alert {
    AlertStyle style = AlertStyle::Warning;
    std::string message;     // the bold first line
    std::string informative; // the text below it
};

class AlertSink {
public:
    virtual ~AlertSink() = default;
    // Shows the alert and returns the button the player chose.
    virtual int Run(const Alert& alert) = 0;
};

// Logs each alert and keeps the most recent ones; answers with a set response.
class HeadlessAlertSink : public AlertSink {
public:
    static constexpr std::size_t kKept = 64;

    int Run(const Alert& alert) override;
    const std::vector<Alert>& Alerts() const { return alerts; }
    void Clear() { alerts.clear(); }
    void SetResponse(int value) { response = value; }

private:
    std::vector<Alert> alerts;
    int response = kAlertFirstButton;
};

// Runs the alert through the installed sink, counted as a modal run while it is open.
int RunAlert(AlertStyle style, const std::string& message, const std::string& informative);
// Installs a sink (null: the headless default) and returns the one it replaces.
AlertSink* SetAlertSink(AlertSink* sink);
// The sink used when none is installed.
HeadlessAlertSink& DefaultAlertSink();

// Installs a recording sink for the life of the object (tests).
class ScopedAlertSink : public HeadlessAlertSink {
public:
    ScopedAlertSink() : previous(SetAlertSink(this)) {}
    ~ScopedAlertSink() override { SetAlertSink(previous); }
    ScopedAlertSink(const ScopedAlertSink&) = delete;
    ScopedAlertSink& operator=(const ScopedAlertSink&) = delete;

private:
    AlertSink* previous;
};

} // namespace platform
