// The play window's toolbar. It keeps the enabled state of four game items (undo, redo, back to
// the snapshot, automove) so that an item made later, after the player customised the bar,
// shows it; New and Select follow climb mode.
#pragma once

#include <cstdint>

#include "app/kovBarItems.h"
#include "library/ui/clToolBar.h"

struct kovCommand;

class kovGameToolBar : public clToolBar, public kovKeptBarFlags {
public:
    kovGameToolBar();

    // Makes the bar on the play window; shown or hidden as the option "gametoolbar" says.
    bool Create();
    // Stores the bar's visibility in the options and hides it.
    void Store();

    void GetAllowedItems(QStringList& identifiers) override;
    void GetDefaultItems(QStringList& identifiers) override;
    // A new item of the identifier with the state it has to show; null for an unknown one.
    QAction* ItemForIdentifier(const QString& identifier) override;

    // The command's item follows the state; a kept item stores it only while the bar holds it.
    void EnableCommand(const kovCommand& command, bool enable);
    void EnableUndo(bool enable);
    void EnableRedo(bool enable);
    void EnableUndoSnap(bool enable);
    void EnableAutoMove(bool enable);
    void EnableNew(bool enable);
    void EnableSelect(bool enable);

    // The item shown with the identifier suffix, or null.
    QAction* FindSuffix(const char* suffix) const;
    bool HasItem(const char* suffix) const { return FindSuffix(suffix) != nullptr; }
    // False for an item the bar does not hold.
    bool IsItemEnabled(const char* suffix) const;

private:
    bool Enable(const char* suffix, bool enable);
};
