// The modal-run service: every dialog, question and message that waits for the player runs
// through it. It counts the modal depth for as long as a run is open (the game clock stands
// still meanwhile) and lets the test responder answer runs without showing them.
#pragma once

class QDialog;
class QWidget;

namespace platform::qt {

// Runs the dialog modally over its parent (window-modal when it has one); true when it ended
// accepted. name is the window resource's name, for the record of runs.
bool RunModalDialog(QDialog& dialog, const char* name);

// A yes/no question over the window; true for Yes.
bool AskQuestion(const char* text, QWidget* parent);

// A message with one button over the window; returns when the player has closed it.
void ShowMessage(const char* text, QWidget* parent);

} // namespace platform::qt
