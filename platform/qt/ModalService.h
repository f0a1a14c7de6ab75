// The modal-run service: every dialog, question and message that waits for the player runs
// through it. It counts the modal depth for as long as a run is open (the game clock stands
// still meanwhile) and lets the test responder answer runs without showing them.
#pragma once

#include "platform/ModalResponder.h"

#include <functional>

class QDialog;
class QWidget;

namespace platform::qt {

// The window a run over `wanted` goes over: the dialog of an open modal run that covers it (a
// box asked for by a dialog over the list stacks over that dialog, not beside it under the
// list's name), else wanted's own window; null for null.
QWidget* ModalParent(QWidget* wanted);

// Gives the keyboard to a window that a modal run has just shown: raised and activated, so
// that Return and Escape reach it rather than the window behind it.
void TakeKeyboard(QWidget& window);

// The dialog's own modal loop (exec), the keyboard given to the dialog as soon as it shows.
int ExecModal(QDialog& dialog);

// Runs the dialog modally over its parent (window-modal when it has one); true when it ended
// accepted. The dialog takes the keyboard once it shows. name is the window resource's name, for the record of runs.
bool RunModalDialog(QDialog& dialog, const char* name);

// One modal run of a dialog of the toolkit's dialog family, which shows the window and ends
// the run itself: run blocks until the dialog has ended it. With the test responder installed
// nothing is shown and run is not called: the next Dialog answer's action gets object (the
// toolkit's dialog), then conclude is called with the answer's accept flag (false when no
// answer was queued) and must end the dialog when it is still open. name is the window
// resource's name, for the record of runs. The modal depth counts the run either way.
void RunModalSession(const char* name, void* object, const std::function<void()>& run,
                     const std::function<void(bool accept)>& conclude);
// The same run answered as a question or a message (kind) and recorded with its text, for the
// dialogs that ask yes or no or show one message: a test answers them as it answers any
// question or message.
void RunModalSession(ModalKind kind, const char* text, void* object,
                     const std::function<void()>& run,
                     const std::function<void(bool accept)>& conclude);

// A yes/no question over the window; true for Yes. No is the default answer, so that Return
// keeps what the question would give up.
bool AskQuestion(const char* text, QWidget* parent);

// A message with one button over the window; returns when the player has closed it.
void ShowMessage(const char* text, QWidget* parent);

} // namespace platform::qt
