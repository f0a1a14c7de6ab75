// The application's alerts: a modal message box while a QApplication exists on this thread,
// the headless sink otherwise (before it is made and after it is gone).
#pragma once

#include "platform/Alert.h"

class QMessageBox;
class QWidget;

namespace platform {

class QtAlertSink : public AlertSink {
public:
    int Run(const Alert& alert) override;
    // Whether a message box can be shown now.
    static bool CanShow();
};

// Gives a message box room for a line of a sentence or a path (it would otherwise wrap at a
// third of that), and places it over the window the player is looking at when it has none.
void FitMessageBox(QMessageBox& box);
// The window a message belongs over: the modal window up, else the active window, else a
// visible main window; null when there is none.
QWidget* MessageOwner();

// Installs one process-wide QtAlertSink.
void InstallQtAlertSink();

} // namespace platform
