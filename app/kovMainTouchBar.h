// The main window's touch bar. Linux has none: without the in-memory bar every operation here
// does nothing.
#pragma once

#include "library/ui/clTouchBar.h"

class kovMainTouchBar : public clTouchBar {
public:
    kovMainTouchBar();

    // Makes the bar, with the main window as its delegate.
    bool Create();
    // Releases the bar.
    void Store();
    // The climb-mode item shows whether climb mode is on; nothing without the item.
    void UpdateClimbMode();

    void GetDefaultItems(QStringList& identifiers) override;
    void GetAllowedItems(QStringList& identifiers) override;
    void GetRequiredItems(QStringList& identifiers) override;
    QString GetPrincipalItem() override;
    QString GetEscapeItem() override;
    clTouchBarItem* MakeItem(const QString& identifier) override;
};
