/*
 * Provides the single slot through which the engine reaches its host application, and a port for
 * tests that turns each call into stored data. Tests set the answers beforehand, let the game run,
 * then read the record. Null text is mostly dropped without a record, while titles turn it into an
 * empty string.
 */
#include "engine/model/game/kovApplicationPort.h"

namespace {
std::string Text(const char* text) { return text != nullptr ? text : ""; }

platform::PortSlot<kovApplicationPort>& Slot()
{
    static kovSilentApplication silent;
    // The slot refers to the silent port, so that one is declared first: statics are built in this
    // order and destroyed in reverse.
    static platform::PortSlot<kovApplicationPort> slot(silent);
    return slot;
}
} // namespace

kovApplicationPort* SetApplicationPort(kovApplicationPort* port) { return Slot().Install(port); }

kovApplicationPort& GetApplicationPort() { return Slot().Get(); }

// --- the recording port ------------------------------------------------------------------------------

void kovRecordingApplication::SetInfoText(const char* text)
{
    if (text != nullptr)
        infoText = text;
}

void kovRecordingApplication::ClearStatusPanes()
{
    panes.clear();
    // The time field is kept apart from the panes, so clearing the vector alone would leave it
    // set.
    hasTimeField = false;
    timeText.clear();
}

void kovRecordingApplication::AddStatusPane(const char* text)
{
    // At most 16 panes are kept; a 17th is dropped silently. Empty text still takes up a pane,
    // null does not.
    if (text != nullptr && panes.size() < 16)
        panes.emplace_back(text);
}

void kovRecordingApplication::AddTimeField()
{
    hasTimeField = true;
    timeText = " 00:00.0";
}

void kovRecordingApplication::SetPaneText(int32_t pane, const char* text)
{
    // Only existing panes can be written: with two panes, index 2 is ignored and adds nothing. The
    // time field has no index here.
    if (pane < 0 || text == nullptr || static_cast<size_t>(pane) >= panes.size())
        return;
    panes[static_cast<size_t>(pane)] = text;
}

void kovRecordingApplication::SetGameNumberText(const char* text) { SetPaneText(0, text); }

void kovRecordingApplication::SetMainTitle(const char* text) { mainTitle = Text(text); }
void kovRecordingApplication::SetPlayTitle(const char* text) { playTitle = Text(text); }

void kovRecordingApplication::SetupGameMenus(bool climbMode)
{
    ++menuSetups;
    dealCommandsEnabled = !climbMode;
}

void kovRecordingApplication::ShowCommandState(const kovCommandState& state)
{
    commands = state;
    ++commandUpdates;
}

bool kovRecordingApplication::Ask(const char* text)
{
    if (text == nullptr)
        return false;
    // Only questions with text are recorded; a null one gets false even when the set answer is
    // true.
    questions.emplace_back(text);
    return answer;
}

void kovRecordingApplication::ShowMessage(const char* text, const char*)
{
    if (text != nullptr)
        messages.emplace_back(text);
}

void kovRecordingApplication::PostLaunchGame(const char* name, const char* path)
{
    if (name != nullptr && path != nullptr)
        launches.push_back({name, path});
}

void kovRecordingApplication::ShowHelpAnchor(const char* anchor)
{
    if (anchor != nullptr)
        helpAnchors.emplace_back(anchor);
}

bool kovRecordingApplication::RunVictoryDialog(const kovGameReport& report)
{
    // The report is stored before the callback, so the callback already finds it in the record.
    // The result is read afterwards, so the callback can still change it.
    victories.push_back(report);
    if (duringVictory)
        duringVictory();
    return victoryOK;
}

bool kovRecordingApplication::RunDealSelector(int32_t& deal)
{
    // Records the incoming deal before it may be overwritten. Without a confirmed choice the
    // caller's value stays as it was.
    dealSelections.push_back(deal);
    if (!dealChosen)
        return false;
    deal = chosenDeal;
    return true;
}

void kovRecordingApplication::ShowStatisticsDialog(const kovGameReport& report)
{
    statistics.push_back(report);
}
