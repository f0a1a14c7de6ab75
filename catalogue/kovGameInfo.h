#pragma once
// The catalogue record of one game: the catalogue side of a GAME element of a games file.
// The built-in file "lark1.kovgames" and the user's "custom.kovgames" are compressed XML
// documents; all records live in one process-wide table, and each record of the table keeps
// a link to its document and GAME element, from which a starting game reads its rules.

#include <cstdint>
#include <vector>

#include "library/clString.h"

class clXMLDocument;
class clXMLNode;

class kovGameInfo {
public:
    // Only this many built-in games are read.
    static constexpr uint32_t kBuiltInLimit = 101;
    // Icon of a record without a known icon ("Default").
    static constexpr uint32_t kDefaultIcon = 15;

    kovGameInfo();
    ~kovGameInfo();
    // A copy has no document links: only records of the table can start a game.
    kovGameInfo(const kovGameInfo& other);
    kovGameInfo& operator=(const kovGameInfo& other);

    clString name;
    clString base; // base name of the game's files ("%s.log", saved games)
    uint32_t code = 0;
    uint32_t icon = kDefaultIcon;
    clString typeText;
    bool popular = false;
    bool isNew = false;
    bool custom = false; // the record came from the user's file
    int32_t width = 0;   // layout size in card units
    int32_t height = 0;
    int32_t decks = 1;
    int32_t backgroundKind = 0; // 0 none, 1 solid, 2 fade, 3 tile, 4 stretch
    uint32_t backgroundColor = 0;
    clString backgroundImage; // with "/" separators
    uint32_t groupIndex = 0;
    clXMLDocument* document = nullptr; // not owned
    clXMLNode* element = nullptr;      // not owned

    // Loads the catalogue at start-up; false when no game could be read.
    static bool LoadAll(const char* builtInName, const char* customName);
    // Rebuilds the table from the two files; the table, or null when the built-in file
    // cannot be read or holds no game.
    static kovGameInfo* LoadGames(const char* builtInName, const char* customName);
    // Fills a record from the GAME element at the document's cursor.
    static bool LoadGame(clXMLDocument* document, kovGameInfo* record);
    // Frees the table and both documents.
    static void FreeAll();
    // The first record whose name equals the given one, ignoring case.
    static kovGameInfo* Find(const char* gameName);
    // The game a name starts, as the game list and saved games name games: the first record
    // whose name and base name are both present and either of which equals the given one,
    // ignoring case ("Forty Thieves" or "fortythieves"); null when no game answers to it.
    static kovGameInfo* FindByNameOrBase(const char* gameName);

    // The record's document with its cursor on the record's GAME element; null without one.
    clXMLDocument* GetElement();
    // Links the record to the document and its cursor element; nothing for null.
    void SetElement(clXMLDocument* doc);

    static bool ParseIcon(const char* text, uint32_t* index);
    // Type text of an icon keyword; "" for null or an unknown keyword.
    static const char* GetTypeText(const char* text);

    // Turns the record into a group node of the game list view.
    bool SetGroupNode(const char* nodeName, uint32_t nodeIcon, uint32_t nodeGroupIndex);

    // The base name of a game's files made from its name: ASCII letters and digits only,
    // lower-cased ("Forty Thieves" gives "fortythieves"). A name without any gives the hex
    // digits of its bytes, so that every name has a file name of its own.
    static void MakeBaseName(const char* gameName, clString* out);
};

// The process-wide catalogue.
extern clXMLDocument* gGamesDocument;
extern clXMLDocument* gCustomGamesDocument;
extern std::vector<kovGameInfo> gGameInfoTable;
extern uint32_t gBuiltInGameCount;
extern uint32_t gGameInfoCount;
