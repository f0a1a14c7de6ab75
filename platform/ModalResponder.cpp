/*
 * Keeps queued answers and a record of modal runs in one process-wide state. Push and Take work
 * the queue first in, first out, while Record feeds the list that Unanswered counts.
 */
#include "platform/ModalResponder.h"

#include <deque>

namespace platform {

namespace {
struct State {
    bool installed = false;
    std::deque<ModalAnswer> answers;
    std::vector<ModalRun> runs;
};

State& GetState()
{
    static State state;
    return state;
}
} // namespace

// Leaves answers queued beforehand in place.
void ModalResponder::Install() { GetState().installed = true; }

void ModalResponder::Uninstall()
{
    State& state = GetState();
    state.installed = false;
    state.answers.clear();
    state.runs.clear();
}

bool ModalResponder::IsInstalled() { return GetState().installed; }

void ModalResponder::Push(ModalAnswer answer) { GetState().answers.push_back(std::move(answer)); }

bool ModalResponder::Take(ModalKind kind, ModalAnswer& answer)
{
    State& state = GetState();
    // A front answer of another kind stays and holds back those behind it: with a Dialog queued
    // before a Question, taking a Question fails until the Dialog is taken.
    if (state.answers.empty() || state.answers.front().kind != kind)
        return false;
    answer = std::move(state.answers.front());
    state.answers.pop_front();
    return true;
}

std::size_t ModalResponder::Pending() { return GetState().answers.size(); }

void ModalResponder::Record(ModalKind kind, const std::string& text, bool answered)
{
    GetState().runs.push_back({kind, text, answered});
}

// Refers to the live list, which later Record and ClearRuns calls change.
const std::vector<ModalRun>& ModalResponder::Runs() { return GetState().runs; }

std::size_t ModalResponder::Unanswered()
{
    std::size_t count = 0;
    for (const ModalRun& run : GetState().runs)
        count += run.answered ? 0 : 1;
    return count;
}

void ModalResponder::ClearRuns() { GetState().runs.clear(); }

} // namespace platform
