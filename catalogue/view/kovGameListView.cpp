/*
 * Shows the games as an outline of groups (view mode 0) or as the flat list of one fixed group
 * (modes 1 to 5). InitGroups, AddGroup and SetEntries build the nodes in that order, and
 * SetViewMode then hands them to the tree. The tree's events come back through the On... methods,
 * which keep the open group in gOptions.group and the chosen game in selection, then have the page
 * update its info. The entries stay in the caller's array and are pointed into, so that array must
 * live as long as the view uses it.
 */
#include "catalogue/view/kovGameListView.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "catalogue/kovGameEntry.h"
#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovGameInfo.h"
#include "catalogue/view/kovGameList.h"
#include "catalogue/kovOptions.h"
#include "engine/model/game/kovGame.h"
#include "engine/model/kovOverride.h"
#include "library/clPreferences.h"
#include "library/ui/clMenu.h"
#include "table/kovTimer.h"

namespace {

// Indexed by icon number, 0 to 25, so the order matters: a game's icon field and the icon passed
// to AddGroup both count in it.
constexpr const char* kIconFiles[] = {
    "castle.icns",    "golf.icns",     "blackjack.icns", "addition.icns",  "pyramid.icns",
    "freecell.icns",  "klondike.icns", "fan.icns",       "yukon.icns",     "spider.icns",
    "pelmanism.icns", "matching.icns", "gaps.icns",      "canfield.icns",  "thieves.icns",
    "lark1.icns",     "onedeck.icns",  "twodeck.icns",   "threedeck.icns", "fourdeck.icns",
    "group.icns",     "allgames.icns", "popular.icns",   "favorites.icns", "mostplayed.icns",
    "mostrecent.icns"};

// Indexed by view mode. Mode 0 is the outline and has no group of its own; the other names must
// match those in the group table, as GetFixedGroup searches by them.
constexpr const char* kFixedGroups[] = {nullptr,        "All Games",   "Favorites",
                                        "Most Popular", "Most Played", "Most Recent"};

// A std::string must not be built from a null pointer, so a string without text becomes "".
const char* Text(const clString& s) { return s.GetString() != nullptr ? s.GetString() : ""; }

std::string TimeText(uint32_t tenths)
{
    char buffer[32];
    FormatTime(static_cast<int32_t>(tenths), buffer, sizeof buffer);
    return buffer;
}

// The commands of the View menu's items, by view mode.
constexpr const char* kViewSelectors[] = {
    "ViewTree:", "AllGames:", "ViewFaves:", "MostPopular:", "MostPlayed:", "MostRecent:"};

// Compares without regard to case. A null on either side is never a match, so two missing names do
// not count as the same game.
bool SameName(const std::string* a, const char* b)
{
    return a != nullptr && b != nullptr && strcasecmp(a->c_str(), b) == 0;
}

} // namespace

const std::array<kovGameListView::ColumnInfo, kovGameListView::kColumnCount>&
kovGameListView::ColumnTable()
{
    // Each row holds identifier, title, row key, default position and width. The identifier is
    // also the stem of the stored preference names, so changing one loses the players' saved
    // layout for that column. Icon must stay first: IconColumnWidth reads row 0, and loading and
    // saving start at row 1.
    static const std::array<ColumnInfo, kColumnCount> table = {{
        {"Icon", "", "icon", 0, 60},
        {"Name", "Name", "name", 1, 200},
        {"Games", "Games", "games", 2, 60},
        {"Wins", "Wins", "wins", 3, 60},
        {"Rate", "Rate", "rate", 4, 60},
        {"Best", "Best", "best", 5, 60},
        {"Mean", "Mean", "mean", 6, 60},
        {"Last", "Last Played", "last", 7, 160},
        {"Category", "Category", "category", 8, 160},
        {"Score", "Score", "score", 9, 60},
        {"Level", "Level", "level", 10, 60},
        {"Time", "Time", "time", 11, 60},
    }};
    return table;
}

kovGameListView::~kovGameListView() { Detach(); }

bool kovGameListView::Attach(QTreeView* view)
{
    if (!clTreeView::Attach(view))
        return false;
    KOVTreeView* tree = GetTreeView();
    // The tree can outlive this view. Columns it already has are left alone, so the next view
    // finds them with the order and widths they had.
    if (tree->Columns().empty()) {
        std::vector<clTreeColumn> columns;
        for (const ColumnInfo& c : ColumnTable())
            columns.push_back({c.identifier, c.title, c.key, c.width});
        tree->SetColumns(columns);
    }
    // Sorting by a column orders the games within each group; the groups stay in the order
    // the player gave them.
    tree->SetKeepsGroupOrder(true);
    SetSelectionGuard(&gOptions.listRebuilding);
    return true;
}

const char* kovGameListView::GetIconFile(uint32_t icon)
{
    // The last valid number is 25; 26 and above give "lark1.icns". MakeGameRow relies on this by
    // passing 26 for an entry without a game.
    return icon < std::size(kIconFiles) ? kIconFiles[icon] : "lark1.icns";
}

// Starts a new set of groups and must come before AddGroup, which does nothing until groupsReady
// is set. A count of 0 is refused and leaves the groups of an earlier call in place.
bool kovGameListView::InitGroups(uint32_t count)
{
    if (count == 0)
        return false;
    groupCount = count;
    visibleGroups.clear();
    groupNodes.clear();
    groupsReady = true;
    SetRowHeight(large ? kLargeRowHeight : kRowHeight);
    return true;
}

// Adds one node for a named group. visibleGroups and groupNodes grow together, so place n in both
// means the same group, while the value in visibleGroups is its index in gGroupTable. If table
// group 1 of 0 to 2 has no name, visibleGroups is {0, 2} and group 2 has node 1.
void kovGameListView::AddGroup(uint32_t index, uint32_t icon)
{
    if (!groupsReady || index >= groupCount || index >= gGroupTable.size())
        return;
    const kovGroupInfo& group = gGroupTable[index];
    if (group.name.empty())
        return;
    // An unknown icon becomes 20, "group.icns"; without this GetIconFile would give the group the
    // picture of a game.
    if (icon >= 26)
        icon = 20;
    visibleGroups.push_back(index);
    auto node = std::make_shared<clTreeItem>();
    node->Set("icon", clTreeImage{GetIconFile(icon), static_cast<uint32_t>(groupNodes.size())});
    node->Set("name", group.name);
    node->Set("leaf", false);
    groupNodes.push_back(std::move(node));
}

clTreeItemPtr kovGameListView::MakeGameRow(const kovGameEntry& entry, uint32_t order)
{
    auto row = std::make_shared<clTreeItem>();
    const kovGameInfo* game = entry.game;
    row->Set("icon", clTreeImage{GetIconFile(game != nullptr ? game->icon : 26), order});
    row->Set("name", std::string(game != nullptr ? Text(game->name) : ""));
    row->Set("category", std::string(game != nullptr ? Text(game->typeText) : ""));
    // A key is set where there is something to show, so a game never played has no figures rather
    // than zeros. The test also keeps the division for the rate from dividing by zero.
    if (entry.gamesPlayed >= 1) {
        row->Set("games", static_cast<int64_t>(entry.gamesPlayed));
        row->Set("wins", static_cast<int64_t>(entry.gamesWon));
        char rate[32];
        // Padded to five characters before the sign: 1 win in 3 games gives " 33.3%" and 3 in 3
        // gives "100.0%", so the texts also compare in the order of the numbers.
        std::snprintf(rate, sizeof rate, "%5.1f%%", entry.gamesWon * 100.0 / entry.gamesPlayed);
        row->Set("rate", std::string(rate));
    }
    // Best and mean times need at least one win; a game played and lost each time has neither.
    if (entry.gamesWon >= 1) {
        row->Set("best", TimeText(entry.bestTime));
        row->Set("mean", TimeText(entry.averageTime));
    }
    if (entry.lastPlayed != 0)
        row->Set("last", clTreeDate{entry.lastPlayed});
    if (entry.climbGames >= 1) {
        row->Set("score", static_cast<int64_t>(entry.climbScore));
        row->Set("level", static_cast<int64_t>(entry.climbGames));
        row->Set("time", TimeText(entry.climbTime));
    }
    row->Set("leaf", true);
    return row;
}

// Takes over a new array of entries and fills the group nodes from it. An empty or null list is
// ignored and the previous entries stay.
void kovGameListView::SetEntries(uint32_t count, kovGameEntry* list)
{
    if (count == 0 || list == nullptr)
        return;
    entryCount = count;
    entries = list;
    // The old selection pointed into the previous array.
    selection = nullptr;
    clTreeItems rows;
    rows.reserve(count);
    // One row is made per entry and shared by the groups that list the game, so a game in three
    // groups is one item with three owners.
    for (uint32_t i = 0; i < count; i++)
        rows.push_back(MakeGameRow(list[i], i));
    for (size_t n = 0; n < groupNodes.size() && n < visibleGroups.size(); n++) {
        const uint32_t g = visibleGroups[n];
        // A disabled group keeps its node but gets no games here.
        if (g >= gGroupTable.size() || !gGroupTable[g].enabled)
            continue;
        clTreeItems members;
        for (uint32_t i = 0; i < count; i++) {
            if (kovGameGroupFile::ListsGame(&gGroupTable[g], &list[i]))
                members.push_back(rows[i]);
        }
        groupNodes[n]->list = std::move(members);
    }
    Rearrange();
}

kovGroupInfo* kovGameListView::GetFixedGroup(uint32_t mode)
{
    if (mode < 1 || mode > 5)
        return nullptr;
    return kovGameGroupFile::FindGroup(kFixedGroups[mode]);
}

// Switches the tree to a mode from 0 to 5; others are ignored. The outline needs InitGroups first
// and a fixed group needs entries; without them the call returns before shownMode changes, so the
// old mode still holds.
void kovGameListView::SetViewMode(uint32_t mode)
{
    if (mode >= 6)
        return;
    // shownMode is signed because -1 stands for no mode shown yet, which equals no valid mode and
    // so lets the first call through.
    if (static_cast<int32_t>(mode) == shownMode) {
        Rearrange();
        return;
    }
    // The game selected in the view left stays selected in the new one when it lists it.
    const kovGameEntry* kept = selection;
    // kept is read before the contents change, because the tree may report selection changes while
    // they are replaced.
    if (mode == 0) {
        if (!groupsReady)
            return;
        SetContents(groupNodes);
    } else if (kovGroupInfo* fixed = GetFixedGroup(mode)) {
        if (entryCount == 0)
            return;
        // The node of the group found by name: an edited groups file may hold the fixed
        // groups anywhere, or not all of them.
        for (size_t n = 0; n < groupNodes.size() && n < visibleGroups.size(); n++) {
            // Nodes made before the groups file changed may name groups that are gone.
            if (visibleGroups[n] < gGroupTable.size() &&
                gGroupTable[visibleGroups[n]].name == fixed->name) {
                SetContents(groupNodes[n]->list);
                break;
            }
        }
    }
    shownMode = static_cast<int32_t>(mode);
    for (int32_t i = 0; i < 6; i++)
        clMenu::SetItemChecked(clMenu::FindMainMenuItem(kViewSelectors[i]), shownMode == i);
    // In the outline SelectGameIn looks into open groups and no others, so a game that sits in a
    // closed group also loses its selection here.
    if (kept != nullptr && kept->game != nullptr && GetTreeView() != nullptr &&
        !SelectGameIn({}, Text(kept->game->name)))
        selection = nullptr;
}

void kovGameListView::CheckViewItems(clMenu& menu, int32_t mode)
{
    for (int32_t i = 0; i < 6; i++)
        clMenu::SetItemChecked(menu.FindItemWithSelector(kViewSelectors[i]), mode == i);
}

// A fixed view answers with its own group, the outline with the one in gOptions.group. A stored
// number outside the groups, such as the groupCount that OnExpand stores for an unknown name,
// falls back to "All Games".
kovGroupInfo* kovGameListView::GetCurrentGroup() const
{
    if (shownMode >= 1 && shownMode <= 5)
        return GetFixedGroup(static_cast<uint32_t>(shownMode));
    if (gOptions.group >= 0 && gOptions.group < static_cast<int64_t>(groupCount) &&
        gOptions.group < static_cast<int64_t>(gGroupTable.size()))
        return &gGroupTable[size_t(gOptions.group)];
    return kovGameGroupFile::FindGroup("All Games");
}

uint32_t kovGameListView::CountGroupGames() const
{
    if (shownMode < 0 || entries == nullptr)
        return 0;
    const kovGroupInfo* group = GetCurrentGroup();
    uint32_t count = 0;
    for (uint32_t i = 0; i < entryCount; i++) {
        if (kovGameGroupFile::ListsGame(group, &entries[i]))
            ++count;
    }
    return count;
}

// Walks the entries with the same test and order as CountGroupGames, so n runs from 0 to that
// count less one; a larger n gives null.
kovGameEntry* kovGameListView::GetGroupGame(uint32_t n) const
{
    if (shownMode < 0 || entries == nullptr)
        return nullptr;
    const kovGroupInfo* group = GetCurrentGroup();
    for (uint32_t i = 0; i < entryCount; i++) {
        // n goes down for listed games alone, since && skips the decrement otherwise. With entries
        // 0, 3 and 4 listed and n = 2, it falls to 1 at entry 0 and to 0 at entry 3, and entry 4
        // is returned.
        if (kovGameGroupFile::ListsGame(group, &entries[i]) && n-- == 0)
            return &entries[i];
    }
    return nullptr;
}

// Turns an index in gGroupTable into a row of the outline by name, as groups without a name have
// no row and the two numbers can differ. The result 0 means the first row or not found, so a
// caller that must tell them apart checks beforehand, as OnExpand does.
int kovGameListView::FindGroupRow(uint32_t groupIndex) const
{
    KOVTreeView* tree = GetTreeView();
    if (tree == nullptr || groupIndex >= gGroupTable.size())
        return 0;
    const std::string& name = gGroupTable[groupIndex].name;
    const int rows = tree->model()->rowCount(QModelIndex());
    int named = 0;
    for (int r = 0; r < rows; r++) {
        clTreeItemPtr item = tree->ItemAt(tree->model()->index(r, 0, QModelIndex()));
        const std::string* text = item ? item->GetText("name") : nullptr;
        if (text == nullptr)
            continue;
        if (*text == name)
            return named;
        ++named;
    }
    return 0;
}

// Selects the first row with this name, among the top rows or one level down in open groups.
// Closed groups are passed over, so this never opens one; callers open the group first when they
// need it. The callers also make sure that there is a tree.
bool kovGameListView::SelectGameIn(const clIndexPath& parent, const char* name)
{
    KOVTreeView* tree = GetTreeView();
    const QModelIndex parentIndex = parent.empty() ? QModelIndex() : tree->IndexOfPath(parent);
    const int rows = tree->model()->rowCount(parentIndex);
    for (int r = 0; r < rows; r++) {
        clTreeItemPtr item = tree->ItemAt(tree->model()->index(r, 0, parentIndex));
        if (item == nullptr)
            continue;
        clIndexPath path = parent;
        path.push_back(r);
        if (item->IsLeaf()) {
            if (SameName(item->GetText("name"), name)) {
                SelectNode(path);
                return true;
            }
        } else if (parent.empty() && IsExpanded(path) && SelectGameIn(path, name)) {
            // The test for an empty parent stops the search at one level below the top.
            return true;
        }
    }
    return false;
}

void kovGameListView::SelectLastGame()
{
    KOVTreeView* tree = GetTreeView();
    if (visibleGroups.empty() || tree == nullptr || tree->Content().empty())
        return;
    SelectGameIn({}, gOptions.game);
}

// Hides the groups left without rows during a search and opens the others; with searching false
// each group row is shown again. The flat views have no group rows and are just scrolled to the
// top.
void kovGameListView::ShowMatches(bool searching)
{
    KOVTreeView* tree = GetTreeView();
    if (tree == nullptr || tree->model() == nullptr)
        return;
    if (shownMode == 0) {
        const QModelIndex root;
        const int rows = tree->model()->rowCount(root);
        for (int r = 0; r < rows; r++) {
            const bool matches = tree->model()->rowCount(tree->model()->index(r, 0, root)) > 0;
            tree->setRowHidden(r, root, searching && !matches);
            if (searching && matches) {
                // While the flag is set OnExpand returns at once. Otherwise each group opened
                // would close the one before and replace the player's group in gOptions.group.
                showingMatches = true;
                ExpandGroup(r, true);
                showingMatches = false;
            }
        }
    }
    tree->scrollToTop();
}

// Opens the groups first and selects afterwards, since SelectGameIn cannot see into closed ones.
// Without a kept game the last one played, gOptions.game, is tried.
void kovGameListView::ReopenGroups(const kovGameEntry* kept)
{
    KOVTreeView* tree = GetTreeView();
    if (shownMode != 0 || tree == nullptr || tree->model() == nullptr)
        return;
    if (gGameFilter != nullptr)
        ShowMatches(true);
    else
        ExpandCurrentGroup();
    if (kept == nullptr || kept->game == nullptr) {
        SelectLastGame();
        return;
    }
    const char* name = Text(kept->game->name);
    // During a search the matching groups are open already, so a game not found is not looked for
    // further.
    if (SelectGameIn({}, name) || gGameFilter != nullptr)
        return;
    // The game may be in a group that is closed. The node number serves as the row number here
    // because sorting leaves the groups in their order.
    for (size_t n = 0; n < groupNodes.size(); n++) {
        const clTreeItems& list = groupNodes[n]->list;
        const bool lists = std::any_of(list.begin(), list.end(), [name](const clTreeItemPtr& row) {
            return SameName(row->GetText("name"), name);
        });
        if (lists) {
            // Opening it closes the current group and makes it current, as a click would.
            ExpandGroup(static_cast<int>(n), true);
            SelectGameIn({}, name);
            return;
        }
    }
}

void kovGameListView::UpdatePageInfo()
{
    if (owner != nullptr)
        owner->UpdateInfo();
}

void kovGameListView::RefreshGroup()
{
    if (shownMode != 0) {
        const int32_t mode = shownMode;
        // Without the reset SetViewMode would see its own mode again and merely rearrange, and the
        // group's new list would not reach the tree.
        shownMode = -1;
        if (mode >= 0)
            SetViewMode(static_cast<uint32_t>(mode));
        UpdatePageInfo();
        if (GetTreeView() != nullptr)
            SelectLastGame();
        return;
    }
    if (groupsReady && GetTreeView() != nullptr) {
        Rearrange();
        SelectLastGame();
    }
}

void kovGameListView::ExpandCurrentGroup()
{
    if (shownMode != 0)
        return;
    // The stored number can be out of range when the groups have changed since it was saved; the
    // first group is opened then.
    const uint32_t group = gOptions.group >= 0 && gOptions.group < static_cast<int64_t>(groupCount)
                               ? static_cast<uint32_t>(gOptions.group)
                               : 0;
    ExpandGroup(FindGroupRow(group), true);
    SelectLastGame();
}

void kovGameListView::ToggleLargeIcons()
{
    large = !large;
    gOptions.large = large;
    SetRowHeight(large ? kLargeRowHeight : kRowHeight);
    SetColumnWidth("Icon", IconColumnWidth());
    clMenu::SetItemChecked(clMenu::FindMainMenuItem("LargeIcons:"), large);
}

int32_t kovGameListView::IconColumnWidth() const
{
    // The icons are as much taller as the rows are; the column keeps the room it had beside
    // them (a game's indent below its group and the margins) for the wider ones.
    return ColumnTable()[0].width + (large ? int32_t(kLargeRowHeight - kRowHeight) : 0);
}

// Goes through the table in order of position, filling places from the left, so that a later move
// does not disturb a column already placed.
void kovGameListView::ResetColumns()
{
    for (const ColumnInfo& c : ColumnTable()) {
        MoveColumn(c.identifier, c.position);
        SetColumnWidth(c.identifier, c.position == 0 ? IconColumnWidth() : c.width);
    }
}

void kovGameListView::LoadColumns()
{
    clPreferences key;
    if (!gOptions.OpenCurrentPlayerKey(key))
        return;
    int32_t stored[kColumnCount];
    for (int c = 1; c < kColumnCount; c++) {
        const ColumnInfo& column = ColumnTable()[size_t(c)];
        // These starting values mean nothing stored: -1 matches no position in the loop below, and
        // a width of 0 is not applied.
        int32_t position = -1, width = 0;
        key.GetInt((std::string(column.identifier) + "Column").c_str(), &position);
        key.GetInt((std::string(column.identifier) + "Width").c_str(), &width);
        stored[c] = position;
        if (width > 0)
            SetColumnWidth(column.identifier, width);
    }
    // Position by position; a later column moved to the same place displaces the one before.
    for (int p = 0; p <= 10; p++) {
        // Counting down lets the column listed first in the table win a shared place. If Name and
        // Games both hold 3, Games is moved there first and Name then takes the place from it.
        for (int c = kColumnCount - 1; c >= 1; c--) {
            if (stored[c] == p)
                MoveColumn(ColumnTable()[size_t(c)].identifier, p);
        }
    }
    // Comes last, so that Icon is in front whatever the moves before did to it.
    MoveColumn("Icon", 0);
    key.Close();
}

// Writes the names that LoadColumns reads, such as "NameColumn" and "NameWidth". Icon is left out,
// as its place is fixed and its width follows from the row height.
void kovGameListView::SaveColumns()
{
    if (GetTreeView() == nullptr)
        return;
    clPreferences key;
    if (!gOptions.CreateCurrentPlayerKey(key))
        return;
    for (int c = 1; c < kColumnCount; c++) {
        const ColumnInfo& column = ColumnTable()[size_t(c)];
        key.SetInt((std::string(column.identifier) + "Column").c_str(),
                   FindColumn(column.identifier));
        key.SetInt((std::string(column.identifier) + "Width").c_str(),
                   GetColumnWidth(column.identifier));
    }
    key.Close();
}

// A single click anywhere on a group row opens or closes it; on a game it does nothing more than
// select.
void kovGameListView::OnClick(const clTreeItemPtr& item, const clIndexPath& path)
{
    if (item != nullptr && !item->IsLeaf())
        ExpandNode(path, !IsExpanded(path));
}

void kovGameListView::OnDoubleClick(const clTreeItemPtr& item, const clIndexPath&)
{
    if (item == nullptr || !item->IsLeaf() || gCurrentGame == nullptr)
        return;
    const std::string* name = item->GetText("name");
    if (name == nullptr || name->empty())
        return;
    // Starting the game may delete this view with its page: nothing follows the call.
    const std::string chosen = *name;
    // The name is passed from a copy because the original belongs to the row, which may go while
    // the call still reads it.
    gCurrentGame->PlayGame(chosen.c_str());
}

// Makes the opened group the current one and closes the one that was open. With group 2 open,
// opening group 4 stores 4 and collapses the row of 2.
void kovGameListView::OnExpand(const clTreeItemPtr& item, const clIndexPath& path)
{
    if (item == nullptr || item->IsLeaf() || showingMatches)
        return;
    const std::string* name = item->GetText("name");
    // groupCount stands for not found, as it is one past the last valid index.
    uint32_t g = groupCount;
    for (uint32_t i = 0; i < groupCount && i < gGroupTable.size(); i++) {
        if (name != nullptr && gGroupTable[i].name == *name) {
            g = i;
            break;
        }
    }
    if (groupCount == 0)
        g = 0;
    // At most one group stays open.
    if (gOptions.group >= 0 && gOptions.group < static_cast<int64_t>(groupCount) &&
        gOptions.group != static_cast<int64_t>(g)) {
        const uint32_t open = static_cast<uint32_t>(gOptions.group);
        // The old group is closed only if it has a node; for one without, FindGroupRow would
        // return 0 and the first row would be closed instead.
        for (uint32_t visible : visibleGroups) {
            if (visible == open) {
                // Stored before the collapse, because that can run OnCollapse, which should find
                // the new group as the current one.
                gOptions.group = g;
                ExpandGroup(FindGroupRow(open), false);
                break;
            }
        }
    }
    gOptions.group = g;
    // The path still holds after the other group closed, since it counts rows within their parent
    // and not the rows in view.
    SelectNode(path);
    UpdatePageInfo();
}

void kovGameListView::OnCollapse(const clTreeItemPtr& item, const clIndexPath& path)
{
    if (item == nullptr)
        return;
    SelectNode(path);
    // For the length of this update the current group of the outline is group 0. Afterwards
    // gOptions.group names the closed group again, so ExpandCurrentGroup can reopen it.
    const kovOverride<int64_t> allGames(gOptions.group, 0);
    UpdatePageInfo();
}

// Finds the entry behind the selected row by its name, ignoring case. Selecting a group row leaves
// no game selected.
void kovGameListView::OnSelectionChanged(const clTreeItems& selected)
{
    // An empty selection keeps the last game, so a tree that drops its selection does not make the
    // view forget it.
    if (selected.empty())
        return;
    selection = nullptr;
    const std::string* name = selected.front() ? selected.front()->GetText("name") : nullptr;
    if (name != nullptr && selected.front()->IsLeaf()) {
        for (uint32_t i = 0; i < entryCount && entries != nullptr; i++) {
            if (entries[i].game != nullptr && SameName(name, Text(entries[i].game->name))) {
                selection = &entries[i];
                break;
            }
        }
    }
    UpdatePageInfo();
}
