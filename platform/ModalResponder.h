// The test seam of the modal-run service: answers modal runs (messages, questions, dialogs and
// file panels) without showing them, so that code which asks the player runs headless.
//
// While the responder is installed no modal run blocks: a run takes the next queued answer when
// its kind matches, and otherwise is declined (No, Cancel) and counted as unanswered. Every run
// is recorded with its text or resource name.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class ModalKind { Message, Question, Dialog, FilePanel };

struct ModalAnswer {
    ModalKind kind = ModalKind::Question;
    // Yes, OK or a chosen file; false declines.
    bool accept = true;
    // The file panel's answer.
    std::string path;
    // Acts on the dialog before it is answered (the dialog object of the run, as the service
    // passes it): a test fills fields or presses buttons through it. When it ends the run
    // itself (accept or reject), that ending is the answer.
    std::function<void(void* dialog)> act;
};

struct ModalRun {
    ModalKind kind;
    std::string text; // the message or question, or the window resource's name
    bool answered;
};

class ModalResponder {
public:
    static void Install();
    static void Uninstall(); // also drops queued answers and the record
    static bool IsInstalled();

    static void Push(ModalAnswer answer);
    static void PushQuestion(bool yes) { Push({ModalKind::Question, yes, {}, {}}); }
    static void PushDialog(bool accept, std::function<void(void*)> act = {})
    {
        Push({ModalKind::Dialog, accept, {}, std::move(act)});
    }
    static void PushMessage() { Push({ModalKind::Message, true, {}, {}}); }

    // Takes the front answer when it is of the kind; false (nothing taken) otherwise.
    static bool Take(ModalKind kind, ModalAnswer& answer);
    static std::size_t Pending();

    static void Record(ModalKind kind, const std::string& text, bool answered);
    static const std::vector<ModalRun>& Runs();
    static std::size_t Unanswered();
    static void ClearRuns();
};

} // namespace platform
