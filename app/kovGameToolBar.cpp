#include "app/kovGameToolBar.h"

#include "catalogue/kovOptions.h"

const char* const kIdentifierPrefix = "org.larkspire";

namespace {
// The items the game bars can make, in the order their identifiers are compared.
const std::vector<std::string>& GameItems()
{
    static const std::vector<std::string> items = {
        ".close", ".undo",    ".redo",   ".snapshot",   ".undosnap", ".automove", ".new",
        ".next",  ".restart", ".select", ".statistics", ".rules",    ".pause",    ".website"};
    return items;
}

bool IsSystemItem(const std::string& suffix) { return suffix.empty() || suffix[0] != '.'; }
} // namespace

// --- toolbar ----------------------------------------------------------------------------------

kovGameToolBar::kovGameToolBar() = default;

const std::vector<std::string>& kovGameToolBar::GetDefaultItems()
{
    static const std::vector<std::string> items = {
        ".undo",  ".redo",    "space",     ".snapshot", ".undosnap", ".automove",   "space",
        ".new",   ".next",    ".restart",  ".select",   "space",     ".statistics", ".website",
        ".rules", "flexible", "customize", "flexible",  ".close"};
    return items;
}

const std::vector<std::string>& kovGameToolBar::GetAllowedItems()
{
    static const std::vector<std::string> items = {
        ".close", ".undo",    ".redo",    ".snapshot", ".undosnap",   ".automove",
        ".new",   ".next",    ".restart", ".select",   ".statistics", ".rules",
        ".pause", ".website", "space",    "flexible",  "customize",   "separator"};
    return items;
}

bool kovGameToolBar::Create()
{
    items.clear();
    for (const std::string& suffix : GetDefaultItems()) {
        if (!IsSystemItem(suffix))
            ItemForIdentifier(suffix);
    }
    if (gOptions.gametoolbar)
        visible = true;
    return true;
}

void kovGameToolBar::Store()
{
    gOptions.gametoolbar = visible;
    visible = false;
}

bool kovGameToolBar::ItemForIdentifier(const std::string& suffix)
{
    bool known = false;
    for (const std::string& item : GameItems())
        known = known || item == suffix;
    if (!known)
        return false;
    bool enabled = true;
    if (suffix == ".undo")
        enabled = undoFlag != 0;
    else if (suffix == ".redo")
        enabled = redoFlag != 0;
    else if (suffix == ".undosnap")
        enabled = undoSnapFlag != 0;
    else if (suffix == ".automove")
        enabled = autoMoveFlag != 0;
    else if (suffix == ".new" || suffix == ".select")
        enabled = !gOptions.climbmode;
    items[suffix] = enabled;
    return true;
}

bool kovGameToolBar::Enable(const std::string& suffix, bool enable)
{
    auto item = items.find(suffix);
    if (item == items.end())
        return false;
    item->second = enable;
    return true;
}

void kovGameToolBar::EnableUndo(bool enable)
{
    if (Enable(".undo", enable))
        undoFlag = enable;
}

void kovGameToolBar::EnableRedo(bool enable)
{
    if (Enable(".redo", enable))
        redoFlag = enable;
}

void kovGameToolBar::EnableUndoSnap(bool enable)
{
    if (Enable(".undosnap", enable))
        undoSnapFlag = enable;
}

void kovGameToolBar::EnableAutoMove(bool enable)
{
    if (Enable(".automove", enable))
        autoMoveFlag = enable;
}

void kovGameToolBar::EnableNew(bool enable) { Enable(".new", enable); }
void kovGameToolBar::EnableSelect(bool enable) { Enable(".select", enable); }

bool kovGameToolBar::HasItem(const std::string& suffix) const { return items.count(suffix) != 0; }

bool kovGameToolBar::IsItemEnabled(const std::string& suffix) const
{
    auto item = items.find(suffix);
    return item != items.end() && item->second;
}

void kovGameToolBar::RemoveItem(const std::string& suffix) { items.erase(suffix); }
