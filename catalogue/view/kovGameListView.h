// kovGameListView: the outline of the start screen. It shows either the groups tree (view mode
// 0) with the games of each group below its node, or the games of one fixed group (modes 1-5:
// All Games, Favorites, Most Popular, Most Played, Most Recent), in twelve columns whose order
// and widths are kept per player. One game row is built per game and shared by every group
// that lists it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "library/ui/clTreeView.h"

class clMenu;
class kovGameList;
struct kovGameEntry;
struct kovGroupInfo;

class kovGameListView : public clTreeView {
public:
    static constexpr int kColumnCount = 12;
    static constexpr uint32_t kRowHeight = 20;
    static constexpr uint32_t kLargeRowHeight = 33;

    struct ColumnInfo {
        const char* identifier;
        const char* title;
        const char* key;
        int position;
        int width;
    };
    static const std::array<ColumnInfo, kColumnCount>& ColumnTable();

    explicit kovGameListView(kovGameList* owner = nullptr) : owner(owner) {}
    ~kovGameListView() override;

    // Binds the outline and gives it the list's columns when it has none.
    bool Attach(QTreeView* view) override;

    bool InitGroups(uint32_t count);
    void AddGroup(uint32_t index, uint32_t icon);
    void SetEntries(uint32_t count, kovGameEntry* entries);
    void SetViewMode(uint32_t mode);
    int32_t GetShownMode() const { return shownMode; }
    void ClearGroupLists() { shownMode = -1; }

    kovGroupInfo* GetCurrentGroup() const;
    static kovGroupInfo* GetFixedGroup(uint32_t mode);
    uint32_t CountGroupGames() const;
    // The entry of the n-th game the current group lists; null past the end.
    kovGameEntry* GetGroupGame(uint32_t n) const;
    int FindGroupRow(uint32_t groupIndex) const;
    void SelectLastGame();
    // While the player searches, the groups tree shows the groups holding matches opened and
    // the others not at all, from its top; without a search every group shows again.
    void ShowMatches(bool searching);
    // After the groups tree has come back in place of a fixed group: the groups open again as
    // they were (the current group, or every group holding a match of the search), and the
    // game selected before stays selected, in the current group when it lists the game, else
    // in the first group that does.
    void ReopenGroups(const kovGameEntry* kept);
    void RefreshGroup();
    void ExpandCurrentGroup();
    void ToggleLargeIcons();
    bool IsLarge() const { return large; }
    // The Icon column's width: its default, grown by as much as the icons grow in large rows.
    int32_t IconColumnWidth() const;

    void ResetColumns();
    void LoadColumns();
    void SaveColumns();
    void ResetAndLoadColumns()
    {
        ResetColumns();
        LoadColumns();
    }

    static const char* GetIconFile(uint32_t icon);
    // Checks the View items in the menu or its submenus by the mode: the item of the mode alone.
    static void CheckViewItems(clMenu& menu, int32_t mode);

    kovGameEntry* GetSelection() const { return selection; }
    uint32_t GetVisibleGroupCount() const { return static_cast<uint32_t>(visibleGroups.size()); }
    const clTreeItems& GetGroupNodes() const { return groupNodes; }

    void OnClick(const clTreeItemPtr& item, const clIndexPath& path) override;
    void OnDoubleClick(const clTreeItemPtr& item, const clIndexPath& path) override;
    void OnExpand(const clTreeItemPtr& item, const clIndexPath& path) override;
    void OnCollapse(const clTreeItemPtr& item, const clIndexPath& path) override;
    void OnSelectionChanged(const clTreeItems& selected) override;

    // The row of a game entry as the outline shows it.
    static clTreeItemPtr MakeGameRow(const kovGameEntry& entry, uint32_t order);

private:
    void UpdatePageInfo();
    // Selects the first row of the game named, below the parent and in the open groups when
    // the parent is the top; false when none shows it.
    bool SelectGameIn(const clIndexPath& parent, const char* name);

    kovGameList* owner; // not owned
    int32_t shownMode = -1;
    uint32_t groupCount = 0;
    bool groupsReady = false;
    std::vector<uint32_t> visibleGroups; // group index of each node, in the order added
    clTreeItems groupNodes;
    kovGameEntry* selection = nullptr;
    bool large = false;
    // Set while a search opens every group holding matches: the one-open-group rule and the
    // selection that follows an expansion wait until the player opens a group.
    bool showingMatches = false;
    uint32_t entryCount = 0;
    kovGameEntry* entries = nullptr; // the page's, not owned
};
