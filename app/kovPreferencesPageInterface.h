// The Interface page: the status bar, the timer, the date and time, edge scrolling and the
// keyboard interface.
#pragma once

#include "app/kovPreferencesPage.h"
#include "library/ui/clControl.h"

class kovInterfacePage : public kovPreferencePage {
public:
    kovInterfacePage() : kovPreferencePage(kovPreferencesTab::Interface) {}
    bool CheckModified() override;
    bool Apply() override;
    bool IsModified();

    clCheckBox statusbar, timer, datetime, autoscroll, keyboard;

protected:
    void Bind(QWidget* window) override;
    void Load() override;
};
