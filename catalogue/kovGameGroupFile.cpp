/*
 * Reads the game groups from XML into a table in memory, decides which games a group shows, and
 * writes groups back as XML. Loading runs from LoadGroups through LoadGroupList and ReadGroups to
 * ReadGroup, which fills one slot of gGroupTable. The membership tests work on those slots, and
 * the game list's search text narrows what ListsGame accepts. The editor's handle works on a
 * document of its own, so its edits reach the table only when Save writes the file and loads it
 * again. The XML helpers share the document's single cursor, and much of the code depends on where
 * the previous step left it.
 */
#include "catalogue/kovGameGroupFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "catalogue/kovGameEntry.h"
#include "library/clDataFile.h"
#include "library/clError.h"
#include "library/clFile.h"
#include "library/clString.h"
#include "library/clXMLDocument.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

// Can hold more slots than there are groups, so loops must stop at gGroupCount and not at size().
// FindGroup and GetGroup return pointers into it, which the next load or FreeGroups makes invalid.
std::vector<kovGroupInfo> gGroupTable;
uint32_t gGroupCount = 0;
const char* gGameFilter = nullptr;
char gGameFilterText[64] = {};

namespace {

// ParseFilter returns the position in this array as the filter, so the order must follow
// kovGroupFilter. A filter added to the enum without a keyword here would leave a null entry for
// strcasecmp to read.
constexpr const char* kFilterKeywords[kFilterCount] = {
    "none",        "allgames",      "favorites", "mostpopular", "mostplayed", "mostrecent",
    "newgames",    "notplayed",     "notwon",    "notlost",     "hugecards",  "largecards",
    "mediumcards", "smallcards",    "tinycards", "onedeck",     "twodecks",   "threedecks",
    "fourdecks",   "multipledecks", "manydecks",
};

// Position 0 stands for no restriction; the later positions are one above the icon number in the
// game record, as IconAdmits expects.
constexpr uint32_t kGroupIconCount = 21;
// The plurals differ from the filter keywords ("twodeck" here, "twodecks" there).
constexpr const char* kGroupIconKeywords[kGroupIconCount] = {
    "none",     "castle",  "golf",    "blackjack", "addition",  "pyramid",    "freecell",
    "klondike", "fan",     "yukon",   "spider",    "pelmanism", "matching",   "gaps",
    "canfield", "thieves", "terrace", "onedeck",   "twodeck",   "threedecks", "fourdeck",
};

// The order follows kovGroupType from 0 to 3, because ParseType returns the position as the type.
constexpr const char* kTypeKeywords[] = {"dynamic", "favorite", "automatic", "fixed"};

// Until SetWindowSize is called both are 0, and GetCardSizeClass then gives 5 for a game that has
// a layout size.
int32_t gWindowWidth = 0;
int32_t gWindowHeight = 0;
// Why the last LoadGroupList found no bytes to read (0: it read them, or had no path).
int gGroupsReadError = 0;

// Tries the part at each position of the text. An empty part matches even an empty text, and near
// the end the terminator of the text makes the comparison fail before it runs past it.
bool ContainsIgnoringCase(const char* text, const char* part)
{
    if (part[0] == 0)
        return true;
    const size_t n = strlen(part);
    for (; *text != 0; ++text)
        if (strncasecmp(text, part, n) == 0)
            return true;
    return false;
}

const char* GameNameOf(const kovGameInfo* game)
{
    return game != nullptr ? game->name.GetString() : nullptr;
}

// On failure the caller's path is left unchanged, so it must not be used unless this returns true.
bool DataFilePath(const char* fileName, std::string* path)
{
    char buffer[1024];
    if (!clDataFile::MakePath(buffer, sizeof buffer, fileName, ""))
        return false;
    *path = buffer;
    return true;
}

// Enters the root QUORVEL; false without it.
bool EnterRoot(clXMLDocument* doc)
{
    doc->ResetCursor();
    return doc->FindElement("QUORVEL");
}

// The first GROUP child of the cursor whose name equals the given one (ignoring case), with
// the cursor on it; false (cursor unchanged) when there is none.
bool FindNamedChild(clXMLDocument* doc, const char* element, const char* name)
{
    if (!doc->FindElement(element))
        return false;
    do {
        const char* value = doc->GetAttribute("name");
        if (value != nullptr && strcasecmp(value, name) == 0)
            return true;
    } while (doc->FindNextElement(element));
    // Undoes the descent made by FindElement, so that a caller can add a sibling or search again
    // from the same parent.
    doc->ParentElement();
    return false;
}

// A group counts as enabled unless its attribute says otherwise, so the default is set before the
// attribute is read.
void ReadEnabled(clXMLDocument* doc, bool* enabled)
{
    *enabled = true;
    doc->GetAttribute("enabled", enabled);
}

// Upgrades a file of an older version: the "New Games" group becomes the dynamic group of new
// games, appended when missing. The cursor is left on the root.
void UpgradeDocument(clXMLDocument* doc)
{
    // The version belongs to the root, so the cursor must be there on entry; LoadGroupList sees to
    // that with EnterRoot.
    doc->SetAttribute("version", kovGameGroupFile::kVersion);
    if (FindNamedChild(doc, "GROUP", "New Games")) {
        doc->SetAttribute("type", "dynamic");
        doc->SetAttribute("filter", "newgames");
        doc->SetAttribute("enabled", "true");
        // The games are now found by the filter. Listed ones left behind would still be shown,
        // since ListsGame accepts a listed game before it looks at the filter. The search restarts
        // from the group after each deletion.
        while (doc->FindElement("GAME"))
            doc->DeleteElement();
        doc->ParentElement();
    } else {
        doc->AddElement("GROUP");
        doc->SetAttribute("name", "New Games");
        doc->SetAttribute("type", "dynamic");
        doc->SetAttribute("filter", "newgames");
        doc->ParentElement();
    }
    std::string path;
    // A failed save is reported but does not stop the load: the caller goes on with the upgraded
    // document in memory.
    if (!DataFilePath(kovGameGroupFile::kFileName, &path) || !doc->Save(path.c_str()))
        ErrorMessage("Error: Unable to update groups file.");
    EnterRoot(doc);
}

} // namespace

// Fills the group from the attributes, then from the GAME children, and leaves the cursor on the
// GROUP so that ReadGroups can step to the next one. A group without games is refused if it is
// automatic or fixed; dynamic, favorite and unknown types are kept empty.
bool kovGameGroupFile::ReadGroup(clXMLDocument* doc, kovGroupInfo* group)
{
    const char* name = doc->GetAttribute("name");
    if (name == nullptr)
        return false;
    // The fields are set afresh because ReadGroups hands over the same slot again after a refused
    // group, whose values would otherwise show through.
    group->type = kovGameGroupFile::ParseType(doc->GetAttribute("type"));
    group->enabled = true;
    group->permanent = false;
    group->filter = kFilterNone;
    group->icon = 0;
    doc->GetAttribute("enabled", &group->enabled);
    doc->GetAttribute("permanent", &group->permanent);
    kovGameGroupFile::ParseFilter(doc->GetAttribute("filter"), &group->filter);
    kovGameGroupFile::ParseGroupIcon(doc->GetAttribute("icon"), &group->icon);
    group->name = name;
    group->games.clear();
    if (doc->FindElement("GAME")) {
        do {
            // A name that the catalogue does not know is dropped here but stays in the file. A
            // game listed twice is stored and counted twice.
            if (const kovGameInfo* game = kovGameInfo::Find(doc->GetAttribute("name")))
                group->games.push_back(*game);
        } while (doc->FindNextElement("GAME"));
        doc->ParentElement();
    }
    group->gameCount = static_cast<uint32_t>(group->games.size());
    if (group->gameCount > 0)
        return true;
    if (group->type == kGroupAutomatic || group->type == kGroupFixed)
        return false;
    // An empty "New Games" group is switched off in the table when no game of the catalogue
    // matches it; the file keeps its setting. MatchesRules reads type, filter, icon and games, so
    // this must come after they are set.
    if (group->enabled && strcasecmp(name, "New Games") == 0) {
        bool any = false;
        for (uint32_t i = 0; i < gGameInfoCount && !any; ++i)
            any = kovGameGroupFile::MatchesRules(group, &gGameInfoTable[i]);
        group->enabled = any;
    }
    return true;
}

namespace {

// Base 0 lets the text be decimal, hexadecimal or octal: "0x10" gives 16 and "010" gives 8. Text
// without a number, an overflow and a value of 760 or more give 0, while 759 passes. The caller
// recognizes text without a number by the end pointer still being at the start.
uint32_t ParseListNumber(const char* text, const char** end)
{
    char* stop = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old error would make
    // a good number look bad.
    errno = 0;
    const unsigned long value = strtoul(text, &stop, 0);
    *end = stop;
    if (stop == text || errno != 0 || value >= kovGameGroupFile::kGameNameCount)
        return 0;
    return static_cast<uint32_t>(value);
}

} // namespace

void SetGameFilterText(const char* text)
{
    if (text == nullptr) {
        gGameFilterText[0] = 0;
        gGameFilter = nullptr;
        return;
    }
    // The text is copied, so the caller's string need not outlive the call. An empty text still
    // sets the filter, but ContainsIgnoringCase then lets the names through.
    clString::Copy(gGameFilterText, sizeof gGameFilterText, text);
    gGameFilter = gGameFilterText;
}

// --- keywords ---------------------------------------------------------------------------------

bool kovGameGroupFile::ParseFilter(const char* text, uint32_t* index)
{
    // On failure the index is left alone, which lets ReadGroup set its default first and ignore
    // the result.
    if (text == nullptr)
        return false;
    for (uint32_t i = 0; i < kFilterCount; ++i)
        if (strcasecmp(text, kFilterKeywords[i]) == 0) {
            *index = i;
            return true;
        }
    return false;
}

// Gives the position in the keyword table, not the icon number of a game record: "golf" gives 2,
// which IconAdmits matches to record icon 1. Like ParseFilter, it leaves the index alone on
// failure.
bool kovGameGroupFile::ParseGroupIcon(const char* text, uint32_t* index)
{
    if (text == nullptr)
        return false;
    for (uint32_t i = 0; i < kGroupIconCount; ++i)
        if (strcasecmp(text, kGroupIconKeywords[i]) == 0) {
            *index = i;
            return true;
        }
    return false;
}

// Missing or unknown text becomes kGroupOther, which the membership tests treat like a fixed list.
uint32_t kovGameGroupFile::ParseType(const char* text)
{
    if (text != nullptr)
        for (uint32_t i = 0; i < 4; ++i)
            if (strcasecmp(text, kTypeKeywords[i]) == 0)
                return i;
    return kGroupOther;
}

const char* kovGameGroupFile::FilterKeyword(uint32_t index)
{
    return index < kFilterCount ? kFilterKeywords[index] : nullptr;
}

const char* kovGameGroupFile::GroupIconKeyword(uint32_t index)
{
    return index < kGroupIconCount ? kGroupIconKeywords[index] : nullptr;
}

// --- the group table ----------------------------------------------------------------------------

namespace {

// Reads at most limit GROUP elements of the document's root into the table.
kovGroupInfo* ReadGroups(clXMLDocument* doc, uint32_t limit)
{
    // The table is emptied before the document is checked, so a null result goes with an empty
    // table and not with the previous groups.
    kovGameGroupFile::FreeGroups();
    if (doc == nullptr || !EnterRoot(doc))
        return nullptr;
    uint32_t count = doc->CountElements("GROUP");
    if (count > limit)
        count = limit;
    if (count == 0 || !doc->FindElement("GROUP"))
        return nullptr;
    // Sized once before the loop, so the slots do not move while they are filled.
    gGroupTable.resize(count);
    uint32_t kept = 0;
    uint32_t visited = 0;
    // A refused group does not advance kept, so the next one overwrites its slot. With five groups
    // of which the second is refused, the third goes into slot 1 and four count at the end.
    // Testing visited first stops the walk at the limit without stepping onto a further group.
    do {
        if (kovGameGroupFile::ReadGroup(doc, &gGroupTable[kept]))
            ++kept;
    } while (++visited < count && doc->FindNextElement("GROUP"));
    // The table keeps its slots; only the kept groups count.
    gGroupCount = kept;
    doc->ResetCursor();
    // Not null once the root holds a GROUP, even if ReadGroup refused them all; LoadGroups then
    // takes the file as loaded.
    return gGroupTable.data();
}

} // namespace

kovGroupInfo* kovGameGroupFile::ReadGroupTable(clXMLDocument* doc)
{
    return ReadGroups(doc, UINT32_MAX);
}

kovGroupInfo* kovGameGroupFile::LoadGroupList(const char* fileName)
{
    // A null name returns before FreeGroups, so the present table survives; the failures further
    // down leave it empty.
    if (fileName == nullptr)
        return nullptr;
    FreeGroups();
    std::string path;
    gGroupsReadError = 0;
    if (!DataFilePath(fileName, &path))
        return nullptr;
    clXMLDocument doc;
    if (!doc.Load(path.c_str(), clFileLimit::kGroupsFile)) {
        // Lets LoadGroups tell a file that could not be read from one that was read but made no
        // usable document.
        gGroupsReadError = doc.GetReadError();
        return nullptr;
    }
    if (!EnterRoot(&doc))
        return nullptr;
    const uint32_t count = doc.CountElements("GROUP");
    if (count == 0)
        return nullptr;
    const char* version = doc.GetAttribute("version");
    // A missing version and any text other than kVersion lead to the upgrade, so a change of
    // kVersion sends the existing files through UpgradeDocument once.
    if (version == nullptr || strcasecmp(version, kVersion) != 0) {
        // The load goes on with the groups counted before the upgrade: a "New Games" group
        // it appends is read from the next load on.
        UpgradeDocument(&doc);
    }
    return ReadGroups(&doc, count);
}

// Takes one of three ways when the list does not load: a file that cannot be read stays untouched,
// one with unusable content is moved aside, and a missing one is created. In the first case, and
// when moving aside fails, the defaults live in memory only.
void kovGameGroupFile::LoadGroups()
{
    FreeGroups();
    if (LoadGroupList(kFileName) != nullptr)
        return;
    std::string path;
    struct stat info {};
    const int readError = gGroupsReadError;
    // ENOENT and ENOTDIR mean that there was no file to read, so they go on to the creation of the
    // default file and not to this message.
    if (DataFilePath(kFileName, &path) && stat(path.c_str(), &info) == 0 && readError != 0 &&
        readError != ENOENT && readError != ENOTDIR) {
        // The system would not give the file (a folder, no regular file, over the limit, a
        // failed read): nothing of it was read, so nothing says it is damaged. It is left as it
        // is, and nothing is written over it.
        char message[2048];
        clString::Format(message, sizeof message,
                         "The game groups file \"%s\" cannot be used: %s. The file is left as it "
                         "is, and the default groups are used.",
                         path.c_str(),
                         platform::FileReadFailure(readError, clFileLimit::kGroupsFile).c_str());
        ErrorMessage(message);
        clXMLDocument doc;
        BuildDefaultDocument(&doc);
        // The table takes copies of the names and games, so the local document may go away
        // afterwards.
        ReadGroupTable(&doc);
        return;
    }
    // A file that was read but has no QUORVEL root, or a root without a GROUP, also comes here and
    // is moved aside.
    if (DataFilePath(kFileName, &path) && stat(path.c_str(), &info) == 0) {
        // An unusable file is never deleted: it is kept under the first free ".bad" name so
        // that a player's own groups can still be recovered.
        const std::string aside = platform::SetFileAside(path);
        char message[2048];
        if (!aside.empty())
            clString::Format(message, sizeof message,
                             "The game groups file is damaged and cannot be read. It was kept "
                             "as \"%s\", and the default groups are used.",
                             aside.c_str());
        else
            clString::Format(message, sizeof message,
                             "The game groups file \"%s\" is damaged and cannot be read. The "
                             "default groups are used.",
                             path.c_str());
        ErrorMessage(message);
        if (aside.empty()) {
            // The damaged file stays in place: use the defaults in memory only.
            clXMLDocument doc;
            BuildDefaultDocument(&doc);
            ReadGroupTable(&doc);
            // Going on to WriteDefaultFile would write the defaults over the file that could not
            // be moved.
            return;
        }
    }
    // Comes after the old file was moved aside or when none was found, so that the write does not
    // replace a player's groups.
    WriteDefaultFile();
    LoadGroupList(kFileName);
}

void kovGameGroupFile::FreeGroups()
{
    gGroupTable.clear();
    gGroupCount = 0;
}

// Ignores case and returns the first match when two groups share a name. The pointer holds until
// the table is next loaded or freed.
kovGroupInfo* kovGameGroupFile::FindGroup(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < gGroupCount; ++i)
        if (strcasecmp(gGroupTable[i].name.c_str(), name) == 0)
            return &gGroupTable[i];
    return nullptr;
}

kovGroupInfo* kovGameGroupFile::GetGroup(uint32_t index)
{
    return index < gGroupCount ? &gGroupTable[index] : nullptr;
}

// --- membership ---------------------------------------------------------------------------------

bool kovGameGroupFile::GroupHasGame(const kovGroupInfo* group, const char* name)
{
    if (group == nullptr || name == nullptr)
        return false;
    // The group holds copies of the game records, so a game is recognized by its name, ignoring
    // case, and not by its address.
    for (const kovGameInfo& game : group->games) {
        const char* listed = game.name.GetString();
        if (listed != nullptr && strcasecmp(listed, name) == 0)
            return true;
    }
    return false;
}

// GetCardSizeClass reads the size at each call, so dynamic groups follow a new window size. An
// automatic group made by card size keeps the games it was written with.
void kovGameGroupFile::SetWindowSize(int32_t width, int32_t height)
{
    gWindowWidth = width;
    gWindowHeight = height;
}

uint32_t kovGameGroupFile::GetCardSizeClass(const kovGameInfo* game)
{
    if (game == nullptr || game->width <= 0 || game->height <= 0)
        return 1;
    // The window pixels available for one unit of the game's layout, rounded down. Both directions
    // must reach a limit, so the tighter one decides: a 1280 by 1024 window and a 10 by 5 layout
    // give 128 and 204, which misses 151 across and falls into class 2.
    const int32_t w = gWindowWidth / game->width;
    const int32_t h = gWindowHeight / game->height;
    if (w >= 151 && h >= 201)
        return 1;
    if (w >= 121 && h >= 161)
        return 2;
    if (w >= 91 && h >= 121)
        return 3;
    if (w >= 72 && h >= 97)
        return 4;
    return 5;
}

namespace {

bool IconAdmits(const kovGroupInfo* group, const kovGameInfo* game)
{
    // The test for 0 must come first, since 0 - 1 would wrap around in the unsigned icon.
    // "klondike" is position 7 and admits record icon 6.
    return group->icon == 0 || game->icon == group->icon - 1;
}

// The filters decided by the game record alone; the player's filters refuse.
bool RuleAdmits(uint32_t filter, const kovGameInfo* game)
{
    switch (filter) {
        case kFilterMostPopular: return game->popular;
        case kFilterNewGames: return game->isNew;
        case kFilterHugeCards:
        case kFilterLargeCards:
        case kFilterMediumCards:
        case kFilterSmallCards:
        case kFilterTinyCards:
            // Turns the filter into a size class, medium being 12 - 10 + 1 = 3. This needs the
            // five size filters to stay next to each other in the enum, from huge to tiny.
            return kovGameGroupFile::GetCardSizeClass(game) == filter - kFilterHugeCards + 1;
        case kFilterOneDeck: return game->decks == 1;
        case kFilterTwoDecks: return game->decks == 2;
        case kFilterThreeDecks: return game->decks == 3;
        case kFilterFourDecks: return game->decks == 4;
        // The deck filters overlap: a game with three decks passes "threedecks", "multipledecks"
        // and "manydecks".
        case kFilterMultipleDecks: return game->decks >= 2;
        case kFilterManyDecks: return game->decks >= 3;
        // These need the player's record, which is not at hand here. MatchesEntry answers them
        // itself before it falls back on this function.
        case kFilterFavorites:
        case kFilterMostPlayed:
        case kFilterMostRecent:
        case kFilterNotPlayed:
        case kFilterNotWon:
        case kFilterNotLost: return false;
        default: return true;
    }
}

bool ListedOnly(const kovGroupInfo* group)
{
    return group->type == kGroupFixed || group->type == kGroupOther;
}

} // namespace

// Judges a game without a player's record. Automatic groups are judged by icon and filter here,
// which is how their lists are made, whereas ListsGame goes by the finished list.
bool kovGameGroupFile::MatchesRules(const kovGroupInfo* group, const kovGameInfo* game)
{
    if (group == nullptr || game == nullptr)
        return false;
    if (ListedOnly(group))
        return GroupHasGame(group, GameNameOf(game));
    return IconAdmits(group, game) && RuleAdmits(group->filter, game);
}

bool kovGameGroupFile::IsMember(const kovGroupInfo* group, const kovGameInfo* game)
{
    return game != nullptr && MatchesRules(group, game);
}

bool kovGameGroupFile::MatchesEntry(const kovGroupInfo* group, const kovGameEntry* entry)
{
    if (group == nullptr || entry == nullptr || entry->game == nullptr)
        return false;
    const kovGameInfo* game = entry->game;
    if (ListedOnly(group))
        return GroupHasGame(group, GameNameOf(game));
    if (!IconAdmits(group, game))
        return false;
    switch (group->filter) {
        case kFilterFavorites: return entry->favorite;
        case kFilterMostPlayed: return entry->mostPlayed;
        case kFilterMostRecent: return entry->mostRecent;
        // The three tests overlap for a game never played: with 0 victories in 0 games it is not
        // played, not won and not lost. Three victories in three games pass "notlost", three in
        // four do not.
        case kFilterNotPlayed: return entry->Played() == 0;
        case kFilterNotWon: return entry->victories == 0;
        case kFilterNotLost: return entry->victories >= entry->Played();
        default: return RuleAdmits(group->filter, game);
    }
}

// Decides whether the game list shows an entry under a group.
bool kovGameGroupFile::ListsGame(const kovGroupInfo* group, const kovGameEntry* entry)
{
    if (group == nullptr || entry == nullptr || entry->game == nullptr)
        return false;
    const char* name = GameNameOf(entry->game);
    if (name == nullptr)
        return false;
    // Comes before the list and the rules, so the search text hides even games that the group
    // names outright.
    if (gGameFilter != nullptr && !ContainsIgnoringCase(name, gGameFilter))
        return false;
    // Holds for the other types too: a dynamic group with GAME children shows those games besides
    // the ones its filter finds.
    if (GroupHasGame(group, name))
        return true;
    if (group->type == kGroupDynamic || group->type == kGroupFavorite)
        return MatchesEntry(group, entry);
    return false;
}

// --- writers ------------------------------------------------------------------------------------

void kovGameGroupFile::WriteGame(clXMLDocument* doc, const char* name)
{
    // Names missing from the catalogue are left out, as ReadGroup would drop them again on
    // loading.
    if (doc == nullptr || kovGameInfo::Find(name) == nullptr)
        return;
    doc->AddElement("GAME");
    doc->SetAttribute("name", name);
    doc->ParentElement();
}

// The type follows from the filter. Attributes are written only where they differ from what
// ReadGroup assumes without them: no filter, enabled, not permanent.
void kovGameGroupFile::WriteFilterGroup(clXMLDocument* doc, const char* name, uint32_t filter,
                                        bool groupEnabled, bool permanent)
{
    if (doc == nullptr || name == nullptr || filter >= kFilterCount)
        return;
    doc->AddElement("GROUP");
    doc->SetAttribute("name", name);
    doc->SetAttribute("type", filter == kFilterFavorites ? "favorite" : "dynamic");
    if (filter != kFilterNone)
        doc->SetAttribute("filter", kFilterKeywords[filter]);
    if (!groupEnabled)
        doc->SetAttribute("enabled", "false");
    if (permanent)
        doc->SetAttribute("permanent", "true");
    doc->ParentElement();
}

// The list holds numbers of the game-name table separated by blanks, then game names, each after a
// comma. "12 0x20 x 40,Golf" looks up numbers 12, 32 and 40, skips the x and then adds Golf by
// name.
void kovGameGroupFile::WriteFixedGroup(clXMLDocument* doc, const char* name, const char* list,
                                       bool groupEnabled)
{
    if (doc == nullptr || name == nullptr || list == nullptr)
        return;
    doc->AddElement("GROUP");
    doc->SetAttribute("name", name);
    doc->SetAttribute("type", "fixed");
    if (!groupEnabled)
        doc->SetAttribute("enabled", "false");
    const char* comma = strchr(list, ',');
    // Cutting the text at the first comma lets the number loop end at the terminator, before it
    // reaches the names.
    const std::string numbers(list,
                              comma != nullptr ? static_cast<size_t>(comma - list) : strlen(list));
    const char* cursor = numbers.c_str();
    while (*cursor != 0) {
        while (*cursor == ' ' || *cursor == '\t')
            ++cursor;
        if (*cursor == 0)
            break;
        const char* end = cursor;
        const uint32_t number = ParseListNumber(cursor, &end);
        // strtoul does not move on a word, so without this skip the loop would stay on it forever.
        if (end == cursor) {
            // Not a number: skip the word.
            while (*end != 0 && *end != ' ' && *end != '\t')
                ++end;
        } else if (const char* gameName = GameName(number)) {
            WriteGame(doc, gameName);
        }
        // Goes on right behind the number, so the letters of "12ab" are met in the next round and
        // skipped as a word.
        cursor = end;
    }
    // Takes the text between two commas, or up to the end for the last name. Blanks after a comma
    // are not trimmed and go to the lookup as part of the name.
    while (comma != nullptr) {
        const char* start = comma + 1;
        comma = strchr(start, ',');
        const std::string gameName(start, comma != nullptr ? static_cast<size_t>(comma - start)
                                                           : strlen(start));
        WriteGame(doc, gameName.c_str());
    }
    doc->ParentElement();
}

namespace {

// Writes the matches as plain GAME children in catalogue order. The list is fixed from then on:
// games that join the catalogue later do not enter the group by themselves.
void WriteMatchingGames(clXMLDocument* doc, const kovGroupInfo& rules)
{
    for (uint32_t i = 0; i < gGameInfoCount; ++i)
        if (kovGameGroupFile::MatchesRules(&rules, &gGameInfoTable[i])) {
            doc->AddElement("GAME");
            doc->SetAttribute("name", gGameInfoTable[i].name.GetString());
            doc->ParentElement();
        }
}

} // namespace

void kovGameGroupFile::WriteIconGroup(clXMLDocument* doc, const char* name, uint32_t icon,
                                      bool groupEnabled)
{
    if (doc == nullptr || name == nullptr || icon >= kGroupIconCount)
        return;
    doc->AddElement("GROUP");
    doc->SetAttribute("name", name);
    doc->SetAttribute("type", "automatic");
    if (icon != 0)
        doc->SetAttribute("icon", kGroupIconKeywords[icon]);
    if (!groupEnabled)
        doc->SetAttribute("enabled", "false");
    kovGroupInfo rules;
    // The default type is kGroupOther, for which MatchesRules would search the empty game list and
    // find nothing. Icon 0 with the default filter writes the whole catalogue.
    rules.type = kGroupAutomatic;
    rules.icon = icon;
    WriteMatchingGames(doc, rules);
    doc->ParentElement();
}

void kovGameGroupFile::WriteRuleGroup(clXMLDocument* doc, const char* name, uint32_t filter,
                                      bool groupEnabled)
{
    if (doc == nullptr || name == nullptr || filter >= kFilterCount)
        return;
    doc->AddElement("GROUP");
    doc->SetAttribute("name", name);
    doc->SetAttribute("type", "automatic");
    if (filter != kFilterNone)
        doc->SetAttribute("filter", kFilterKeywords[filter]);
    if (!groupEnabled)
        doc->SetAttribute("enabled", "false");
    kovGroupInfo rules;
    // Needed for the same reason as in WriteIconGroup. A filter on the player's record matches
    // nothing here, and ReadGroup would later refuse the empty automatic group.
    rules.type = kGroupAutomatic;
    rules.filter = filter;
    WriteMatchingGames(doc, rules);
    doc->ParentElement();
}

bool kovGameGroupFile::WriteDefaultFile()
{
    clXMLDocument doc;
    BuildDefaultDocument(&doc);
    std::string path;
    // The folder must exist before Save can create the file in it, so it comes first in the chain.
    if (!clDataFile::CreateFolder(nullptr) || !DataFilePath(kFileName, &path) ||
        !doc.Save(path.c_str())) {
        ErrorMessage("Error: Unable to create groups file.");
        return false;
    }
    return true;
}

// --- the group editor's handle --------------------------------------------------------------

kovGameGroupFile::~kovGameGroupFile() { Close(); }

// Loads a fresh copy of the file, apart from the group table, and leaves the cursor on the first
// group. A file without a group counts as a failure, and the handle is closed again.
bool kovGameGroupFile::Open()
{
    Close();
    std::string path;
    if (!DataFilePath(kFileName, &path))
        return false;
    document = new clXMLDocument();
    if (!document->Load(path.c_str(), clFileLimit::kGroupsFile) || !EnterRoot(document) ||
        !document->FindElement("GROUP")) {
        Close();
        return false;
    }
    ReadEnabled(document, &enabled);
    return true;
}

// Edits not yet saved are lost. The null pointer makes a second Close harmless and turns the other
// editing calls into no-ops.
void kovGameGroupFile::Close()
{
    delete document;
    document = nullptr;
}

void kovGameGroupFile::Save()
{
    if (document == nullptr)
        return;
    // Remembered so that the group being edited is still selected after the save.
    clXMLNode* cursor = document->GetCursor();
    std::string path;
    if (!DataFilePath(kFileName, &path) || !document->Save(path.c_str()))
        ErrorMessage("Error: Unable to save game groups file.");
    document->SetCursor(cursor);
    // Brings the table in line with the file, which after a failed save may lack the edits. Group
    // pointers obtained before are invalid from here on.
    LoadGroupList(kFileName);
}

bool kovGameGroupFile::SelectGroup(const char* name)
{
    if (document == nullptr || name == nullptr || !EnterRoot(document))
        return false;
    // When the name is not found the cursor stays on the root, so the game methods do nothing
    // until a group is selected.
    if (!FindNamedChild(document, "GROUP", name))
        return false;
    ReadEnabled(document, &enabled);
    return true;
}

// Leaves the cursor on the new group, ready for AddGame. No type is written, so it loads as
// kGroupOther and shows just its listed games. An existing group of the same name is not looked
// for.
void kovGameGroupFile::AddGroup(const char* name)
{
    if (document == nullptr || name == nullptr || !EnterRoot(document))
        return;
    document->AddElement("GROUP");
    document->SetAttribute("name", name);
    enabled = true;
}

void kovGameGroupFile::RemoveGroup(const char* name)
{
    if (!SelectGroup(name))
        return;
    document->DeleteElement();
    enabled = true;
    // Selects the first remaining group, if there is one; otherwise the cursor is on no group and
    // the flag stays true.
    if (document->FindElement("GROUP"))
        ReadEnabled(document, &enabled);
}

void kovGameGroupFile::SetEnabled(bool flag)
{
    // The flag is kept even when no group is selected, but the document changes only with the
    // cursor on a GROUP.
    enabled = flag;
    if (document != nullptr && document->GetName() != nullptr &&
        strcmp(document->GetName(), "GROUP") == 0)
        document->SetAttribute("enabled", flag ? "true" : "false");
}

namespace {

// Guards the game methods: with the cursor on the root, after a failed SelectGroup for instance,
// they would otherwise work on GAME elements outside a group.
bool OnGroup(clXMLDocument* doc)
{
    return doc != nullptr && doc->GetName() != nullptr && strcmp(doc->GetName(), "GROUP") == 0;
}

} // namespace

void kovGameGroupFile::RemoveAllGames()
{
    if (!OnGroup(document))
        return;
    while (document->FindElement("GAME"))
        document->DeleteElement();
}

// Unlike WriteGame it checks neither the catalogue nor the existing list, so an unknown name is
// saved but skipped by ReadGroup, and a repeated one is listed twice.
void kovGameGroupFile::AddGame(const char* name)
{
    if (!OnGroup(document) || name == nullptr)
        return;
    document->AddElement("GAME");
    document->SetAttribute("name", name);
    document->ParentElement();
}

void kovGameGroupFile::RemoveGame(const char* name)
{
    if (!OnGroup(document) || name == nullptr)
        return;
    // Deletes the first match only; a second entry with the same name stays.
    if (FindNamedChild(document, "GAME", name))
        document->DeleteElement();
}

bool kovGameGroupFile::HasGame(const char* name)
{
    if (!OnGroup(document) || name == nullptr)
        return false;
    if (!FindNamedChild(document, "GAME", name))
        return false;
    // A successful search leaves the cursor on the GAME. Without this step OnGroup would refuse
    // the next call.
    document->ParentElement();
    return true;
}

uint32_t kovGameGroupFile::GetGameCount()
{
    return OnGroup(document) ? document->CountElements("GAME") : 0;
}

// Walks from the first GAME at each call, so index 2 takes two steps. The ways out after the
// descent put the cursor back on the group.
const char* kovGameGroupFile::GetGameName(uint32_t index)
{
    if (!OnGroup(document) || !document->FindElement("GAME"))
        return nullptr;
    for (uint32_t i = 0; i < index; ++i)
        if (!document->FindNextElement("GAME")) {
            document->ParentElement();
            return nullptr;
        }
    // Must be read before the cursor leaves the GAME, since GetAttribute works on the element
    // under it.
    const char* name = document->GetAttribute("name");
    document->ParentElement();
    return name;
}
