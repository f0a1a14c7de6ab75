// The application's alerts: a modal message box while a QApplication exists on this thread,
// the headless sink otherwise (before it is made and after it is gone).
#pragma once

#include "platform/Alert.h"

namespace platform {

class QtAlertSink : public AlertSink {
public:
    int Run(const Alert& alert) override;
    // Whether a message box can be shown now.
    static bool CanShow();
};

// Installs one process-wide QtAlertSink.
void InstallQtAlertSink();

} // namespace platform
