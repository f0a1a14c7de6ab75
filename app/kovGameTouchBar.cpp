#include "app/kovGameTouchBar.h"

#include "app/kovBarItems.h"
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
    const kovBarFlags flags{undoFlag, redoFlag, undoSnapFlag, autoMoveFlag};
    return kovMakeTouchBarItem(*this, identifier, *item, kovBarItemEnabled(*item, flags));
}

void kovGameTouchBar::Enable(const char* suffix, bool enable)
{
    if (clTouchBar::IsSupported())
        EnableItem(kovBarIdentifier(suffix), enable);
}

void kovGameTouchBar::EnableUndo(bool enable)
{
    Enable(".undo", enable);
    undoFlag = enable;
}

void kovGameTouchBar::EnableRedo(bool enable)
{
    Enable(".redo", enable);
    redoFlag = enable;
}

void kovGameTouchBar::EnableUndoSnap(bool enable)
{
    Enable(".undosnap", enable);
    undoSnapFlag = enable;
}

void kovGameTouchBar::EnableAutoMove(bool enable)
{
    Enable(".automove", enable);
    autoMoveFlag = enable;
}

void kovGameTouchBar::EnableNew(bool enable) { Enable(".new", enable); }
void kovGameTouchBar::EnableSelect(bool enable) { Enable(".select", enable); }
