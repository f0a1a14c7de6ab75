// The play window's touch bar. Linux has none, but the enabled state of the four kept game
// items is stored whatever the bar shows, so that a bar made later shows it.
#pragma once

#include <cstdint>

#include "app/kovBarItems.h"
#include "library/ui/clTouchBar.h"

struct kovCommand;

class kovGameTouchBar : public clTouchBar, public kovKeptBarFlags {
public:
    kovGameTouchBar();

    // Makes the bar, with the play window as its delegate.
    bool Create();
    // Releases the bar.
    void Store();

    void GetDefaultItems(QStringList& identifiers) override;
    void GetAllowedItems(QStringList& identifiers) override;
    void GetRequiredItems(QStringList& identifiers) override;
    QString GetEscapeItem() override;
    clTouchBarItem* MakeItem(const QString& identifier) override;

    // The item follows where the system has touch bars; a kept flag is stored in every case.
    void EnableCommand(const kovCommand& command, bool enable);
    void EnableUndo(bool enable);
    void EnableRedo(bool enable);
    void EnableUndoSnap(bool enable);
    void EnableAutoMove(bool enable);
    void EnableNew(bool enable);
    void EnableSelect(bool enable);
};
