// The main (game-list) window's toolbar: program-wide commands, each sent to the delegate.
#pragma once

#include "library/ui/clToolBar.h"

class kovMainToolBar : public clToolBar {
public:
    kovMainToolBar();

    // Makes the bar on the main window; shown or hidden as the option "toolbar" says.
    bool Create();
    // Stores the bar's visibility in the options and hides it.
    void Store();
    // The climb-mode item shows whether climb mode is on; nothing without the item.
    void UpdateClimbMode();

    void GetAllowedItems(QStringList& identifiers) override;
    void GetDefaultItems(QStringList& identifiers) override;
    void GetSelectableItems(QStringList& identifiers) override;
    QAction* ItemForIdentifier(const QString& identifier) override;
};
