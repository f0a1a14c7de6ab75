#include "app/kovGameToolBar.h"

#include <QAction>

#include "app/kovCommandTable.h"
#include "catalogue/kovOptions.h"
#include "library/ui/clWindow.h"

kovGameToolBar::kovGameToolBar() = default;

bool kovGameToolBar::Create()
{
    if (!clToolBar::Create(kovBarIdentifier(".gametoolbar"), gScreenWindow))
        return false;
    kovShowBarFromOption(*this, gOptions.gametoolbar);
    return true;
}

void kovGameToolBar::Store() { kovStoreBarVisibility(*this, gOptions.gametoolbar); }

void kovGameToolBar::GetDefaultItems(QStringList& identifiers)
{
    kovAppendBarItems(
        identifiers, {".undo", ".redo", NSToolbarSpaceItemIdentifier, ".snapshot", ".undosnap",
                      ".automove", NSToolbarSpaceItemIdentifier, ".new", ".next", ".restart",
                      ".select", NSToolbarSpaceItemIdentifier, ".statistics", ".website", ".rules",
                      NSToolbarFlexibleSpaceItemIdentifier, NSToolbarCustomizeToolbarItemIdentifier,
                      NSToolbarFlexibleSpaceItemIdentifier, ".close"});
}

void kovGameToolBar::GetAllowedItems(QStringList& identifiers)
{
    kovAppendBarItems(
        identifiers, {".close", ".undo", ".redo", ".snapshot", ".undosnap", ".automove", ".new",
                      ".next", ".restart", ".select", ".statistics", ".rules", ".pause", ".website",
                      NSToolbarSpaceItemIdentifier, NSToolbarFlexibleSpaceItemIdentifier,
                      NSToolbarCustomizeToolbarItemIdentifier, NSToolbarSeparatorItemIdentifier});
}

QAction* kovGameToolBar::ItemForIdentifier(const QString& identifier)
{
    const kovBarItem* item = kovFindBarItem(identifier, kovBarSet::game);
    if (item == nullptr)
        return nullptr;
    return kovMakeToolBarItem(identifier, *item, kovBarItemEnabled(*item, Flags()));
}

QAction* kovGameToolBar::FindSuffix(const char* suffix) const
{
    return FindItem(kovBarIdentifier(suffix));
}

bool kovGameToolBar::IsItemEnabled(const char* suffix) const
{
    const QAction* item = FindSuffix(suffix);
    return item != nullptr && item->isEnabled();
}

bool kovGameToolBar::Enable(const char* suffix, bool enable)
{
    QAction* item = FindSuffix(suffix);
    if (item == nullptr)
        return false;
    EnableItem(item, enable);
    return true;
}

void kovGameToolBar::EnableCommand(const kovCommand& command, bool enable)
{
    const kovBarIcon& bar = command.bar;
    if (bar.suffix != nullptr && Enable(bar.suffix, enable))
        Keep(bar.kept, enable);
}

void kovGameToolBar::EnableUndo(bool enable) { EnableCommand(*kovFindCommand("Undo:"), enable); }
void kovGameToolBar::EnableRedo(bool enable) { EnableCommand(*kovFindCommand("Redo:"), enable); }
void kovGameToolBar::EnableUndoSnap(bool enable)
{
    EnableCommand(*kovFindCommand("UndoSnap:"), enable);
}
void kovGameToolBar::EnableAutoMove(bool enable)
{
    EnableCommand(*kovFindCommand("AutoMove:"), enable);
}
void kovGameToolBar::EnableNew(bool enable) { EnableCommand(*kovFindCommand("New:"), enable); }
void kovGameToolBar::EnableSelect(bool enable)
{
    EnableCommand(*kovFindCommand("Select:"), enable);
}
