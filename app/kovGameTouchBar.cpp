#include "app/kovGameTouchBar.h"

kovGameTouchBar::kovGameTouchBar() = default;

// Without touch bars the space items are left out of both lists.
const std::vector<std::string>& kovGameTouchBar::GetDefaultItems()
{
    static const std::vector<std::string> items = {
        ".undo",    ".redo",   ".snapshot",   ".undosnap", ".automove", ".new",  ".next",
        ".restart", ".select", ".statistics", ".website",  ".rules",    ".close"};
    return items;
}

const std::vector<std::string>& kovGameTouchBar::GetAllowedItems()
{
    static const std::vector<std::string> items = {
        ".close", ".undo",    ".redo",   ".snapshot",   ".undosnap", ".automove", ".new",
        ".next",  ".restart", ".select", ".statistics", ".rules",    ".pause",    ".website"};
    return items;
}

bool kovGameTouchBar::Create() { return true; }
void kovGameTouchBar::Store() {}

void kovGameTouchBar::EnableUndo(bool enable) { undoFlag = enable; }
void kovGameTouchBar::EnableRedo(bool enable) { redoFlag = enable; }
void kovGameTouchBar::EnableUndoSnap(bool enable) { undoSnapFlag = enable; }
void kovGameTouchBar::EnableAutoMove(bool enable) { autoMoveFlag = enable; }
void kovGameTouchBar::EnableNew(bool) {}
void kovGameTouchBar::EnableSelect(bool) {}
