/*
 * Shows three switches and two numbers from the shared options and copies them back on Apply. Load
 * fills the boxes, CheckModified lights Apply while a box differs from its option, and Apply
 * stores the values and then updates the status bar.
 */
#include "app/kovPreferencesPageGeneral.h"

#include "app/kovPreferencesHost.h"
#include "catalogue/kovOptions.h"

extern kovOptions gOptions;

void kovOptionsPage::Bind(QWidget* window)
{
    autosave.Initialize(window, "autosave");
    prompt.Initialize(window, "prompt");
    confirm.Initialize(window, "confirm");
    played.Initialize(window, "played");
    recent.Initialize(window, "recent");
}

void kovOptionsPage::Load()
{
    autosave.SetCheck(gOptions.autosave);
    prompt.SetCheck(gOptions.prompt);
    confirm.SetCheck(gOptions.confirm);
    played.SetInt(static_cast<int>(gOptions.played));
    recent.SetInt(static_cast<int>(gOptions.recent));
}

bool kovOptionsPage::IsModified()
{
    // A number box counts as changed only when GetInt succeeds, so one that cannot be read does
    // not light Apply by itself.
    int value = 0;
    return Differs(autosave, gOptions.autosave) || Differs(prompt, gOptions.prompt) ||
           Differs(confirm, gOptions.confirm) ||
           (played.GetInt(value) && value != gOptions.played) ||
           (recent.GetInt(value) && value != gOptions.recent);
}

bool kovOptionsPage::CheckModified()
{
    EnableApply(IsModified());
    return true;
}

bool kovOptionsPage::Apply()
{
    if (!Applies())
        return true;
    gOptions.autosave = autosave.GetCheck();
    gOptions.prompt = prompt.GetCheck();
    gOptions.confirm = confirm.GetCheck();
    int value = 0;
    // Zero is the lowest length stored: 25 stays 25, while -3 or a box without a readable number
    // becomes 0.
    gOptions.played = played.GetInt(value) && value > 0 ? value : 0;
    value = 0;
    gOptions.recent = recent.GetInt(value) && value > 0 ? value : 0;
    // The boxes show what was stored, so that a refused value does not keep Apply lit.
    played.SetInt(static_cast<int>(gOptions.played));
    recent.SetInt(static_cast<int>(gOptions.recent));
    Host().UpdateStatusBar();
    EnableApply(false);
    return true;
}
