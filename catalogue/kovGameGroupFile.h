#pragma once
// The game groups of the game list, kept in the plain XML file "groups.xml" in the data folder
// and shared by all players: permanent groups (All Games, Favorites), dynamic groups computed
// from the games and the player's records, automatic groups made once from the games' type
// icons and fixed lists. A missing file is replaced by the default groups; a damaged one is
// kept aside under a numbered ".bad" name and the defaults are used.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/kovGameInfo.h"

class clXMLDocument;
struct kovGameEntry;

enum kovGroupType : uint32_t {
    kGroupDynamic = 0,
    kGroupFavorite = 1,
    kGroupAutomatic = 2,
    kGroupFixed = 3,
    kGroupOther = 4,
};

enum kovGroupFilter : uint32_t {
    kFilterNone = 0,
    kFilterAllGames,
    kFilterFavorites,
    kFilterMostPopular,
    kFilterMostPlayed,
    kFilterMostRecent,
    kFilterNewGames,
    kFilterNotPlayed,
    kFilterNotWon,
    kFilterNotLost,
    kFilterHugeCards,
    kFilterLargeCards,
    kFilterMediumCards,
    kFilterSmallCards,
    kFilterTinyCards,
    kFilterOneDeck,
    kFilterTwoDecks,
    kFilterThreeDecks,
    kFilterFourDecks,
    kFilterMultipleDecks,
    kFilterManyDecks,
    kFilterCount,
};

// One group of the game list.
struct kovGroupInfo {
    std::string name;
    std::vector<kovGameInfo> games; // copies of the listed games of the catalogue
    uint32_t gameCount = 0;
    uint32_t type = kGroupOther;
    bool enabled = false;
    bool permanent = false;
    uint32_t filter = kFilterNone;
    uint32_t icon = 0; // 0 every game; k admits the games of record icon k - 1
};

extern std::vector<kovGroupInfo> gGroupTable;
extern uint32_t gGroupCount;
extern const char* gGameFilter; // the game list's search text, or null
extern char gGameFilterText[64];

// The game list's search text (at most 63 characters); null clears it.
void SetGameFilterText(const char* text);

class kovGameGroupFile {
public:
    static constexpr const char* kFileName = "groups.xml";
    static constexpr const char* kVersion = "1.1";
    // Numbers of the game-name table that fixed default groups list.
    static constexpr uint32_t kGameNameCount = 760;

    kovGameGroupFile() = default;
    ~kovGameGroupFile();
    kovGameGroupFile(const kovGameGroupFile&) = delete;
    kovGameGroupFile& operator=(const kovGameGroupFile&) = delete;

    // --- the group table -------------------------------------------------------------------
    // Loads "groups.xml"; a missing or unusable file is replaced by the default groups (an
    // unusable one is first kept aside, and the player told).
    static void LoadGroups();
    // The table (also gGroupTable), or null when the file cannot be read, has no root or no
    // group. An older file is upgraded and saved first.
    static kovGroupInfo* LoadGroupList(const char* fileName);
    // Reads the groups of a document whose cursor may be anywhere; null without a root or a
    // group. Nothing is saved.
    static kovGroupInfo* ReadGroupTable(clXMLDocument* document);
    // Reads the GROUP element at the document's cursor into the group; false when the group is
    // not kept (no name, or no game of the catalogue where a group needs games).
    static bool ReadGroup(clXMLDocument* document, kovGroupInfo* group);
    static void FreeGroups();
    static kovGroupInfo* FindGroup(const char* name);
    static kovGroupInfo* GetGroup(uint32_t index);

    // --- membership --------------------------------------------------------------------------
    static bool ListsGame(const kovGroupInfo* group, const kovGameEntry* entry);
    static bool MatchesEntry(const kovGroupInfo* group, const kovGameEntry* entry);
    static bool MatchesRules(const kovGroupInfo* group, const kovGameInfo* game);
    static bool IsMember(const kovGroupInfo* group, const kovGameInfo* game);
    static bool GroupHasGame(const kovGroupInfo* group, const char* name);
    // 1 huge, 2 large, 3 medium, 4 small, 5 tiny for the current play window; a game without
    // a layout size is huge, so that it never lands in a group of small cards.
    static uint32_t GetCardSizeClass(const kovGameInfo* game);
    // The play window's size in pixels, as the card-image manager keeps it.
    static void SetWindowSize(int32_t width, int32_t height);

    // --- keywords ------------------------------------------------------------------------------
    static bool ParseFilter(const char* text, uint32_t* index);
    static bool ParseGroupIcon(const char* text, uint32_t* index);
    static uint32_t ParseType(const char* text);
    static const char* FilterKeyword(uint32_t index); // null out of range
    static const char* GroupIconKeyword(uint32_t index);

    // --- writers: each appends its element under the cursor and returns to it -----------------
    static void WriteFilterGroup(clXMLDocument* doc, const char* name, uint32_t filter,
                                 bool enabled, bool permanent);
    static void WriteFixedGroup(clXMLDocument* doc, const char* name, const char* list,
                                bool enabled);
    static void WriteIconGroup(clXMLDocument* doc, const char* name, uint32_t icon, bool enabled);
    static void WriteRuleGroup(clXMLDocument* doc, const char* name, uint32_t filter, bool enabled);
    static void WriteGame(clXMLDocument* doc, const char* name);
    // Builds the default groups into a new document (the game-name table is filled first).
    static void BuildDefaultDocument(clXMLDocument* doc);
    // Writes the default "groups.xml"; false (and the player told) when it cannot be saved.
    static bool WriteDefaultFile();
    // The game-name table entry, or null when it is empty or out of range.
    static const char* GameName(uint32_t number);

    // --- the group editor's handle -------------------------------------------------------------
    bool Open();
    void Close();
    void Save();
    bool SelectGroup(const char* name);
    void AddGroup(const char* name);
    void RemoveGroup(const char* name);
    void SetEnabled(bool flag);
    void RemoveAllGames();
    void AddGame(const char* name);
    void RemoveGame(const char* name);
    bool HasGame(const char* name);
    uint32_t GetGameCount();
    const char* GetGameName(uint32_t index);
    bool IsEnabled() const { return enabled; }

private:
    clXMLDocument* document = nullptr;
    bool enabled = true;
};
