#include "app/kovGameTouchBar.h"

#include "app/kovBarItems.h"
#include "app/kovCommandTable.h"
#include "library/ui/clWindow.h"

kovGameTouchBar::kovGameTouchBar() = default;

bool kovGameTouchBar::Create()
{
    if (!clTouchBar::Create(kovBarIdentifier(".gametouchbar"), true))
        return false;
    SetDelegate(gScreenWindow.GetWindow());
    return true;
}

void kovGameTouchBar::Store() { Release(); }

void kovGameTouchBar::GetDefaultItems(QStringList& identifiers)
{
    const bool spaces = kovTouchBarHasSpaces();
    kovAppendBarItems(identifiers, {".undo", ".redo"});
    if (spaces)
        kovAppendBarItems(identifiers, {NSTouchBarItemIdentifierFixedSpaceSmall});
    kovAppendBarItems(identifiers, {".snapshot", ".undosnap", ".automove"});
    if (spaces)
        kovAppendBarItems(identifiers, {NSTouchBarItemIdentifierFixedSpaceSmall});
    kovAppendBarItems(identifiers, {".new", ".next", ".restart", ".select"});
    if (spaces)
        kovAppendBarItems(identifiers, {NSTouchBarItemIdentifierFixedSpaceSmall});
    kovAppendBarItems(identifiers, {".statistics", ".website", ".rules"});
    if (spaces)
        kovAppendBarItems(identifiers, {NSTouchBarItemIdentifierFlexibleSpace});
    kovAppendBarItems(identifiers, {".close"});
}

void kovGameTouchBar::GetAllowedItems(QStringList& identifiers)
{
    kovAppendBarItems(identifiers, {".close", ".undo", ".redo", ".snapshot", ".undosnap",
                                    ".automove", ".new", ".next", ".restart", ".select",
                                    ".statistics", ".rules", ".pause", ".website"});
    if (kovTouchBarHasSpaces())
        kovAppendBarItems(identifiers, {NSTouchBarItemIdentifierFixedSpaceSmall,
                                        NSTouchBarItemIdentifierFixedSpaceLarge,
                                        NSTouchBarItemIdentifierFlexibleSpace});
}

void kovGameTouchBar::GetRequiredItems(QStringList&) {}
QString kovGameTouchBar::GetEscapeItem() { return kovBarIdentifier(".pause"); }

clTouchBarItem* kovGameTouchBar::MakeItem(const QString& identifier)
{
    const kovBarItem* item = kovFindBarItem(identifier, kovBarSet::game);
    if (item == nullptr)
        return nullptr;
    return kovMakeTouchBarItem(*this, identifier, *item, kovBarItemEnabled(*item, Flags()));
}

void kovGameTouchBar::EnableCommand(const kovCommand& command, bool enable)
{
    const kovBarIcon& bar = command.bar;
    if (bar.suffix == nullptr)
        return;
    if (clTouchBar::IsSupported())
        EnableItem(kovBarIdentifier(bar.suffix), enable);
    Keep(bar.kept, enable);
}

void kovGameTouchBar::EnableUndo(bool enable) { EnableCommand(*kovFindCommand("Undo:"), enable); }
void kovGameTouchBar::EnableRedo(bool enable) { EnableCommand(*kovFindCommand("Redo:"), enable); }
void kovGameTouchBar::EnableUndoSnap(bool enable)
{
    EnableCommand(*kovFindCommand("UndoSnap:"), enable);
}
void kovGameTouchBar::EnableAutoMove(bool enable)
{
    EnableCommand(*kovFindCommand("AutoMove:"), enable);
}
void kovGameTouchBar::EnableNew(bool enable) { EnableCommand(*kovFindCommand("New:"), enable); }
void kovGameTouchBar::EnableSelect(bool enable)
{
    EnableCommand(*kovFindCommand("Select:"), enable);
}
