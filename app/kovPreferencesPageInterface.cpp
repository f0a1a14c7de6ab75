/*
 * Ties five check boxes to switches in the shared options. Load sets the boxes, CheckModified
 * lights Apply while a box differs, and Apply copies all five back before it calls the host, so
 * that the host's updates run with the new switches in place.
 */
#include "app/kovPreferencesPageInterface.h"

#include "app/kovPreferencesHost.h"
#include "catalogue/kovOptions.h"

extern kovOptions gOptions;

void kovInterfacePage::Bind(QWidget* window)
{
    statusbar.Initialize(window, "statusbar");
    timer.Initialize(window, "timer");
    datetime.Initialize(window, "datetime");
    autoscroll.Initialize(window, "autoscroll");
    keyboard.Initialize(window, "keyboard");
}

void kovInterfacePage::Load()
{
    statusbar.SetCheck(gOptions.statusbar);
    timer.SetCheck(gOptions.showtimer);
    datetime.SetCheck(gOptions.datetime);
    autoscroll.SetCheck(gOptions.autoscroll);
    keyboard.SetCheck(gOptions.keyboard);
}

bool kovInterfacePage::IsModified()
{
    return Differs(statusbar, gOptions.statusbar) || Differs(timer, gOptions.showtimer) ||
           Differs(datetime, gOptions.datetime) || Differs(autoscroll, gOptions.autoscroll) ||
           Differs(keyboard, gOptions.keyboard);
}

bool kovInterfacePage::CheckModified()
{
    EnableApply(IsModified());
    return true;
}

bool kovInterfacePage::Apply()
{
    if (!Applies())
        return true;
    // Read before the next line overwrites the option; afterwards the two would be equal and the
    // cards would not be reloaded.
    const bool statusChanged = statusbar.GetCheck() != gOptions.statusbar;
    gOptions.statusbar = statusbar.GetCheck();
    gOptions.showtimer = timer.GetCheck();
    gOptions.datetime = datetime.GetCheck();
    gOptions.autoscroll = autoscroll.GetCheck();
    gOptions.keyboard = keyboard.GetCheck();
    if (!gOptions.showtimer)
        Host().SetTimeText("");
    // Only a change of the status bar switch reloads the cards; the other four do not.
    if (statusChanged)
        Host().ReloadCards();
    Host().UpdateStatusBar();
    Host().RefreshPage();
    EnableApply(false);
    return true;
}
