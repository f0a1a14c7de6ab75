// kovGameList: the start screen, the current page whenever no game runs. It holds one entry per
// game of the catalogue with the current player's totals and marks, shows them in its outline
// (kovGameListView), and starts the chosen game: the running game becomes the current page and
// the list is deleted. The list's widgets live in one panel (kovGameListPanel) that the main
// window embeds; the panel outlives the lists, which come and go with the games.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/kovGameEntry.h"
#include "catalogue/view/kovGameListPanel.h"
#include "catalogue/view/kovGameListView.h"
#include "engine/model/game/kovGame.h"

class QMenu;
class kovGameInfo;

extern kovGameEntry* gGameListEntries; // the current list's entries, or null
extern uint32_t gGameListEntryCount;

class kovGameList : public kovGame {
public:
    kovGameList();
    ~kovGameList() override;

    // The games files the lists read: "lark1.kovgames" and "custom.kovgames" unless changed
    // (a null custom name: none). Null built-in name: back to the defaults.
    static void SetGamesFiles(const char* builtIn, const char* custom);

    bool Initialize() override;
    void Close() override;
    void NewGame() override;
    void RandomGame() override;
    // The open panel picks a saved game; climb mode goes off before it is opened.
    void OpenGame() override;
    void SetSnapshot() override;
    void BackToSnapshot() override;
    void ShowHelp() override;
    void Hint() override;
    void ShowStatistics() override;
    void ToggleFavorite() override;
    void OnOptionsChanged() override;
    void HandlePopupList() override;
    void ChangePlayer(const char* name) override;
    void HandleGameFilter() override;
    bool StoreSelection() override;
    // True only when the game started.
    bool PlayGame(const char* name) override;
    void OpenFile(const char* path) override;
    void SelectView(int32_t mode) override;
    void Reset() override;
    void LargeIcons() override;

    kovGameEntry* GetEntry(uint32_t i);
    kovGameEntry* GetSelection() const { return view.GetSelection(); }
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(entries.size()); }
    void ReloadGroups();
    void UpdateInfo();
    // Menu validation while the list is current: the game items follow the selection, the
    // view and icon items the list.
    void UpdateMenu(QMenu* menu);
    void RefreshView() { view.RefreshGroup(); }
    void SaveViewState();
    void Rebuild();
    // The groups that hold a match of the search text opened and the others hidden (every
    // group shown without a search), the current group opened, the last game selected.
    void ShowMatches();
    kovGameListView& GetView() { return view; }
    uint32_t GetViewMode() const { return viewMode; }

    // The status text of the start screen for a selected entry (null: none) and the number
    // of games the current group lists.
    static std::string InfoText(const kovGameEntry* entry, uint32_t groupGames, bool climbMode);
    // What follows that count while the player searches one fixed group: the group, and the
    // matches of the whole list when it holds more.
    static std::string SearchScopeText(const char* group, uint32_t shown, uint32_t all);
    // Marks the entries of Most Played: the `played` largest counts of games played in both
    // modes (0: every game played), with the ties of the last place; never a game not played.
    static void MarkMostPlayed(std::vector<kovGameEntry>& entries, int64_t played);
    // Marks the entries of Most Recent: the `recent` latest games, and every other game played
    // on the local calendar day of `now` (seconds since 2001-01-01 UTC).
    static void MarkMostRecent(std::vector<kovGameEntry>& entries, int64_t recent, double now);

private:
    // The main window's menu becomes the main menu, with the list's own items set.
    void PrepareStartScreen();
    bool BuildGroups();
    bool StartGame(kovGameInfo* record);
    // The games of the whole list that match the search text.
    uint32_t CountMatches() const;
    std::vector<kovGameEntry> entries;
    uint32_t viewMode = 0;
    std::string sortColumn;
    bool ascending = true;
    int64_t mostPlayedSize = 5;
    int64_t mostRecentSize = 5;
    kovGameListView view;
};
