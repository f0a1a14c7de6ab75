/*
 * Edits the sounds on working copies: Load fills one file path, one enabled flag and one changed
 * flag per event, and the controls show the event that is selected. Browse, Reset and the enable
 * box alter only these copies and set the changed flag. CheckModified turns the flags into the
 * state of the Apply button, and Apply writes the flagged events to the audio object and clears
 * the flags.
 */
#include "app/kovPreferencesPageAudio.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "app/kovPreferencesHost.h"
#include "catalogue/kovOptions.h"
#include "library/clError.h"
#include "platform/FilePanels.h"

extern kovOptions gOptions;

namespace {
// The order matters: the position of a name in the popup list is used directly as the event
// number, and so as the index into the page's arrays.
const char* const kEventNames[] = {"Startup", "Error", "Warning", "Shuffle", "Card",
                                   "Move",    "Undo",  "Select",  "Victory", "Loss"};
} // namespace

void kovAudioPage::Bind(QWidget* window)
{
    sound.Initialize(window, "sound");
    type.Initialize(window, "type");
    enable.Initialize(window, "enable");
    file.Initialize(window, "file");
    preview.Initialize(window, "preview");
    browse.Initialize(window, "browse");
    reset.Initialize(window, "reset");
}

void kovAudioPage::ShowSelected()
{
    if (selected >= kEventCount)
        return;
    enable.SetCheck(enabled[selected]);
    file.SetText(files[selected]);
}

void kovAudioPage::EnableControls(bool on)
{
    // The sounds box itself is left out; if it were disabled along with the rest, the player could
    // not turn the sounds on again.
    for (clControl* control :
         std::initializer_list<clControl*>{&type, &enable, &file, &preview, &browse, &reset}) {
        if (on)
            control->Enable();
        else
            control->Disable();
    }
}

void kovAudioPage::Load()
{
    sound.SetCheck(gOptions.sounds);
    type.Clear();
    for (const char* name : kEventNames)
        type.AddString(name);
    selected = 0;
    type.SetCurSel(0);
    for (uint32_t event = 0; event < kEventCount; ++event) {
        changed[event] = false;
        // The result says whether the event has its sound enabled, and the call fills in the path
        // that the page shows.
        enabled[event] = gAudio.GetSoundFile(event, files[event], sizeof files[event]);
    }
    ShowSelected();
    EnableControls(sound.GetCheck());
}

void kovAudioPage::SelectEvent()
{
    // With no selection the index stays -1 and the event selected before is kept.
    int32_t index = -1;
    type.GetCurSel(index);
    if (index >= 0)
        selected = static_cast<uint32_t>(index);
    ShowSelected();
}

bool kovAudioPage::CheckModified()
{
    int32_t index = -1;
    type.GetCurSel(index);
    if (index >= 0)
        selected = static_cast<uint32_t>(index);
    // The enable box belongs to the selected event, so its state is saved in that event's copy
    // before ShowSelected, further down, sets the box from the copy again.
    if (selected < kEventCount && enable.GetCheck() != enabled[selected]) {
        enabled[selected] = enable.GetCheck();
        changed[selected] = true;
    }
    // The sounds box is compared with the option itself, while the events count by their flags: an
    // event switched off and on again still counts as changed.
    bool modified = sound.GetCheck() != gOptions.sounds;
    for (bool flag : changed)
        modified = modified || flag;
    EnableControls(sound.GetCheck());
    ShowSelected();
    EnableApply(modified);
    return true;
}

bool kovAudioPage::Apply()
{
    if (!Applies())
        return true;
    gOptions.sounds = sound.GetCheck();
    for (uint32_t event = 0; event < kEventCount; ++event) {
        // Untouched events are skipped, so Apply neither rewrites nor removes their stored sounds.
        if (!changed[event])
            continue;
        // A disabled event loses its stored sound, but its path stays in the working copy, so
        // enabling it again before the next Load brings the same file back.
        if (enabled[event])
            gAudio.SetSoundFile(event, files[event]);
        else
            gAudio.RemoveSound(event);
        changed[event] = false;
    }
    EnableApply(false);
    return true;
}

void kovAudioPage::Preview()
{
    if (selected < kEventCount)
        Host().PlaySound(files[selected], 1.0f);
}

void kovAudioPage::Browse()
{
    if (selected >= kEventCount)
        return;
    std::string path;
    if (!platform::RunOpenPanel(path, platform::FileTypes::Sounds) || path.empty())
        return;
    // A file that cannot sound would only be silent, at every start: it is refused here, once,
    // with the reason, and the event keeps its sound.
    std::string reason;
    if (!kovAudio::CheckSoundFile(path.c_str(), reason)) {
        ErrorMessage(("The sound file \"" + path + "\" cannot be the sound for \"" +
                      kEventNames[selected] + "\": " + reason + ". That sound stays as it was.")
                         .c_str());
        return;
    }
    // Choosing a file also enables the event. The audio object learns of it only in Apply.
    CopyText(files[selected], sizeof files[selected], path.c_str());
    enabled[selected] = true;
    changed[selected] = true;
    ShowSelected();
}

void kovAudioPage::Reset(uint32_t event)
{
    if (event >= kEventCount)
        return;
    const char* file = kovAudio::GetDefaultFile(event);
    // An event without a default file, or one that already has it, is left as it is and not
    // flagged as changed.
    if (file == nullptr || std::strcmp(file, files[event]) == 0)
        return;
    CopyText(files[event], sizeof files[event], file);
    enabled[event] = true;
    changed[event] = true;
}

void kovAudioPage::ResetAll()
{
    for (uint32_t event = 0; event < kEventCount; ++event)
        Reset(event);
    // Reset alters only the copies, so the controls are brought up to date once, after the loop.
    ShowSelected();
}
