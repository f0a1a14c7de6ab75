/*
 * Builds the in-memory table of game records from the built-in games file and an optional user's
 * file, and finds records in it by name. LoadGames drops the old state, loads and counts both
 * documents, sizes the table once and lets LoadGame fill it, built-in games first. The records
 * hold bare pointers into the two global documents, so table and documents are replaced and freed
 * together. LoadAll adds the game groups on top, and FreeAll takes it all down again, groups
 * first.
 */
#include "catalogue/kovGameInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "catalogue/kovGameGroupFile.h"
#include "library/clDataFile.h"
#include "library/clFile.h"
#include "library/clError.h"
#include "library/clXMLDocument.h"
#include "platform/FileRead.h"

clXMLDocument* gGamesDocument = nullptr;
clXMLDocument* gCustomGamesDocument = nullptr;
// Lookups hand out pointers into this vector, so they are good only until the next LoadGames or
// FreeAll.
std::vector<kovGameInfo> gGameInfoTable;
// GAME elements counted in the built-in file, capped at kBuiltInLimit; an element that fails to
// load still counts here.
uint32_t gBuiltInGameCount = 0;
// Records really filled. It can be smaller than the table's size, because skipped elements leave
// unused slots at the end.
uint32_t gGameInfoCount = 0;

namespace {

struct IconEntry {
    const char* keyword;
    const char* typeText;
};

// The position in this array is the icon number stored in a record, so the order matters: "Castle"
// is 0, and "Default" must stay at 15 to match kDefaultIcon.
constexpr IconEntry kIcons[] = {
    {"Castle", "Castle Type"},
    {"Golf", "Golf Type"},
    {"BlackJack", "BlackJack Type"},
    {"Addition", "Addition Type"},
    {"Pyramid", "Pyramid Type"},
    {"FreeCell", "FreeCell Type"},
    {"Klondike", "Klondike Type"},
    {"Fan", "Fan Type"},
    {"Yukon", "Yukon Type"},
    {"Spider", "Spider Type"},
    {"Pelmanism", "Pelmanism Type"},
    {"Matching", "Matching Type"},
    {"Gaps", "Gaps Type"},
    {"Canfield", "Canfield Type"},
    {"Thieves", "Forty Thieves Type"},
    {"Default", ""},
    {"One", "One Deck Type"},
    {"Two", "Two Deck Type"},
    {"Three", "Three Deck Type"},
    {"Four", "Four Deck Type"},
};
constexpr uint32_t kIconCount = sizeof kIcons / sizeof kIcons[0];

// Group nodes of the game list have icons up to 25; a larger index shows icon 20.
constexpr uint32_t kGroupIconLimit = 26;
constexpr uint32_t kGroupFallbackIcon = 20;

constexpr uint32_t kSolidDefault = 0x00A000;
constexpr uint32_t kFadeDefault = 0x00FF00;
constexpr const char* kDefaultImage = "quorvel.png";

bool IsAsciiAlnum(unsigned char c)
{
    // Fixed ASCII ranges do not depend on the locale, so a game's name gives the same file name
    // everywhere.
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A base name from the games file is used only when it is a plain file name.
bool IsSafeBaseName(const char* text)
{
    return text != nullptr && text[0] != 0 && strchr(text, '/') == nullptr;
}

// Reads the BACKGROUND element at the cursor.
void ReadBackground(clXMLDocument* doc, kovGameInfo* record)
{
    const char* type = doc->GetAttribute("type");
    if (type == nullptr)
        type = "default";
    if (strcasecmp(type, "solid") == 0 || strcasecmp(type, "fade") == 0) {
        const bool solid = strcasecmp(type, "solid") == 0;
        record->backgroundKind = solid ? 1 : 2;
        // The default goes in first because the result of reading the attribute is not checked.
        uint32_t colour = solid ? kSolidDefault : kFadeDefault;
        doc->GetAttribute("color", &colour);
        record->backgroundColor = colour;
    } else if (strcasecmp(type, "tile") == 0 || strcasecmp(type, "stretch") == 0) {
        record->backgroundKind = strcasecmp(type, "tile") == 0 ? 3 : 4;
        const char* image = doc->GetAttribute("image");
        std::string path = image != nullptr ? image : kDefaultImage;
        // An image given as "cards\felt.png" is stored as "cards/felt.png".
        for (char& c : path)
            if (c == '\\')
                c = '/';
        record->backgroundImage.Set(path.c_str());
    }
}

// The first GAME child of the document's root, with the cursor on it; false when none.
bool EnterFirstGame(clXMLDocument* doc)
{
    // The cursor is shared by every user of the document, so the search has to start from a known
    // place.
    doc->ResetCursor();
    if (!doc->FindElement("QUORVEL"))
        return false;
    return doc->FindElement("GAME");
}

// Loads one games file; null when it cannot be read, with *error saying why no bytes came
// (0 when they came but were no games file).
clXMLDocument* LoadDocument(const char* path, int* error)
{
    *error = 0;
    clXMLDocument* doc = new (std::nothrow) clXMLDocument();
    if (doc == nullptr)
        return nullptr;
    // A file over the limit is refused before a byte of it is read.
    if (!doc->DecryptFile(path, clFileLimit::kGamesFile)) {
        *error = doc->GetReadError();
        // The read error is taken out before this, since it is held by the document being deleted.
        delete doc;
        return nullptr;
    }
    // The caller owns the document from here; LoadGames keeps it in one of the two globals.
    return doc;
}

// Number of GAME children of the root QUORVEL; the cursor is left on the root.
uint32_t CountGames(clXMLDocument* doc, bool* hasRoot)
{
    doc->ResetCursor();
    *hasRoot = doc->FindElement("QUORVEL");
    if (!*hasRoot)
        return 0;
    const uint32_t count = doc->CountElements("GAME");
    doc->ResetCursor();
    return count;
}

// Reads at most `limit` GAME elements of a document into the table from slot `slot` on.
void ReadGames(clXMLDocument* doc, uint32_t limit, bool custom, uint32_t* slot)
{
    if (limit == 0 || !EnterFirstGame(doc))
        return;
    // The loop counts elements visited, not slots filled. As an element fills at most one slot,
    // the limit also keeps *slot inside the table.
    for (uint32_t visited = 0; visited < limit; ++visited) {
        kovGameInfo& record = gGameInfoTable[*slot];
        // A failed element does not advance the slot, so the next one reuses it: with the second
        // of three elements nameless, the third lands in slot 1 and *slot ends at 2.
        if (kovGameInfo::LoadGame(doc, &record)) {
            record.custom = custom;
            ++*slot;
        }
        // This relies on LoadGame leaving the cursor on the GAME element it was given.
        if (!doc->FindNextElement("GAME"))
            break;
    }
}

void FreeDocuments()
{
    // Records may still point here when this runs; that does no harm as long as the table is
    // cleared too, because their destructor never follows the links.
    delete gGamesDocument;
    gGamesDocument = nullptr;
    delete gCustomGamesDocument;
    gCustomGamesDocument = nullptr;
}

// The user's games file lies in the data folder; a copy installed with the program is
// used when the user has none.
std::string CustomGamesPath(const char* customName)
{
    char folder[1024];
    if (clDataFile::GetPath(folder, sizeof folder, nullptr)) {
        std::string path = std::string(folder) + "/" + customName;
        // A file of the user's that cannot be read is still theirs: it is tried, and the player
        // told why it fails, never quietly passed over for the installed copy.
        if (access(path.c_str(), F_OK) == 0)
            return path;
    }
    // The bare name is returned even if no such file exists; the load that follows finds that out.
    return customName;
}

// Whether the file begins as an XML text does (after blanks, perhaps a byte-order mark), where
// a packed games file begins with its compressed stream.
bool IsPlainXML(const std::string& path)
{
    const int file = platform::OpenFileForReading(path.c_str(), clFileLimit::kGamesFile);
    if (file < 0)
        return false;
    unsigned char head[64] = {};
    const ssize_t got = read(file, head, sizeof head);
    close(file);
    // A failed read returns -1 and counts as no bytes, which makes the answer false.
    const size_t count = got > 0 ? static_cast<size_t>(got) : 0;
    size_t at = count >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF ? 3 : 0;
    // With a byte-order mark, a newline and then "<", the position goes from 3 to 4 and the answer
    // is true. Blanks filling all the bytes read give false.
    while (at < count &&
           (head[at] == ' ' || head[at] == '\t' || head[at] == '\r' || head[at] == '\n'))
        ++at;
    return at < count && head[at] == '<';
}

// A user's games file that exists but cannot be read is left untouched; the player is told
// once, not every time the game list is rebuilt (again when the file has become another fault).
// A hand-written XML file gets the way to make it readable.
void ReportUnreadableCustomFile(const std::string& path, int error)
{
    static std::string reported;
    // Having no user's file is the normal case and gives no message.
    if (access(path.c_str(), F_OK) != 0)
        return;
    const std::string quoted = "\"" + path + "\"";
    // What the system would not give (a folder, no regular file, over the limit, a failed
    // read) is told as that; only a file that was read can be damaged.
    const bool refused = error != 0;
    const std::string message =
        refused
            ? "The games file " + quoted +
                  " cannot be used: " + platform::FileReadFailure(error, clFileLimit::kGamesFile) +
                  ", so its games are not listed. The file has not been changed."
        : IsPlainXML(path)
            ? "The games file " + quoted +
                  " is plain XML, so its games are not listed: a games file must be packed "
                  "with larkpack. Keep the XML under another name and pack it into this "
                  "file:\n\nlarkpack pack mygames.xml " +
                  quoted + "\n\nThe file has not been changed."
            : "The games file " + quoted +
                  " is damaged, so its games are not listed. The file has not been changed.";
    // The whole text is compared, so another path or another reason is reported again. Only the
    // last message is kept: faults A, B, A give three messages.
    if (reported == message)
        return;
    reported = message;
    ErrorMessage(message.c_str());
}

} // namespace

kovGameInfo::kovGameInfo() = default;

// The documents belong to the globals, so a record only drops its links.
kovGameInfo::~kovGameInfo()
{
    document = nullptr;
    element = nullptr;
}

kovGameInfo::kovGameInfo(const kovGameInfo& other) { *this = other; }

kovGameInfo& kovGameInfo::operator=(const kovGameInfo& other)
{
    // Without this test, assigning a record to itself would clear its own document links below.
    if (this == &other)
        return *this;
    name.Set(other.name.GetString());
    base.Set(other.base.GetString());
    typeText.Set(other.typeText.GetString());
    backgroundImage.Set(other.backgroundImage.GetString());
    code = other.code;
    icon = other.icon;
    popular = other.popular;
    isNew = other.isNew;
    custom = other.custom;
    width = other.width;
    height = other.height;
    decks = other.decks;
    backgroundKind = other.backgroundKind;
    backgroundColor = other.backgroundColor;
    groupIndex = other.groupIndex;
    document = nullptr;
    element = nullptr;
    return *this;
}

// Tries the keywords first, then a number: "golf" gives 1, "7" gives 7 and "25" fails. On failure
// *index is left alone, so a caller's preset survives.
bool kovGameInfo::ParseIcon(const char* text, uint32_t* index)
{
    if (text == nullptr || index == nullptr)
        return false;
    for (uint32_t i = 0; i < kIconCount; ++i) {
        if (strcasecmp(text, kIcons[i].keyword) == 0) {
            *index = i;
            return true;
        }
    }
    // Requiring a digit first keeps out "-1", which strtoul would accept and wrap to a huge value.
    if (text[0] >= '0' && text[0] <= '9') {
        const unsigned long value = strtoul(text, nullptr, 10);
        // A number too long for the type comes back as the largest value and fails this test as
        // well.
        if (value < kIconCount) {
            *index = static_cast<uint32_t>(value);
            return true;
        }
    }
    return false;
}

// Unlike ParseIcon this takes keywords only, so "7" gives "". The text returned is static and must
// not be freed.
const char* kovGameInfo::GetTypeText(const char* text)
{
    if (text == nullptr)
        return "";
    for (const IconEntry& entry : kIcons)
        if (strcasecmp(text, entry.keyword) == 0)
            return entry.typeText;
    return "";
}

void kovGameInfo::MakeBaseName(const char* gameName, clString* out)
{
    std::string result;
    if (gameName != nullptr) {
        for (const char* p = gameName; *p; ++p) {
            // The byte must be unsigned: a negative char would give an index outside kHex below.
            const unsigned char c = static_cast<unsigned char>(*p);
            if (IsAsciiAlnum(c))
                result += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        // A name such as "!?" has no usable character and becomes "213f". A null or empty name
        // still ends as an empty base name.
        if (result.empty()) {
            static const char kHex[] = "0123456789abcdef";
            for (const char* p = gameName; *p; ++p) {
                const unsigned char c = static_cast<unsigned char>(*p);
                result += kHex[c >> 4];
                result += kHex[c & 15];
            }
        }
    }
    out->Set(result.c_str());
}

void kovGameInfo::SetElement(clXMLDocument* doc)
{
    if (doc == nullptr)
        return;
    document = doc;
    element = doc->GetCursor();
}

// Moves the cursor shared by all records of the same document, so finish reading one record's
// element before asking another record for its own.
clXMLDocument* kovGameInfo::GetElement()
{
    if (document == nullptr)
        return nullptr;
    if (element != nullptr)
        document->SetCursor(element);
    return document;
}

// Expects the cursor on a GAME element and leaves it there, since each child entered is left again
// through ParentElement. A false return can leave the record partly filled, so its contents count
// only after true.
bool kovGameInfo::LoadGame(clXMLDocument* doc, kovGameInfo* record)
{
    if (doc == nullptr || record == nullptr)
        return false;
    record->SetElement(doc);
    const char* gameName = doc->GetAttribute("name");
    if (gameName == nullptr)
        return false;
    const char* baseName = doc->GetAttribute("base");
    // The attribute is read through a signed copy that starts from the record's present value; a
    // value of -1 would be stored as 4294967295.
    int32_t code = static_cast<int32_t>(record->code);
    doc->GetAttribute("code", &code);
    record->code = static_cast<uint32_t>(code);
    record->isNew = false;
    doc->GetAttribute("new", &record->isNew);

    const char* type = "";
    if (doc->FindElement("HELP")) {
        const char* iconText = doc->GetAttribute("icon");
        uint32_t index = kDefaultIcon;
        const bool parsed = ParseIcon(iconText, &index);
        record->icon = parsed ? index : kDefaultIcon;
        type = doc->GetAttribute("type");
        // An explicit type wins over the icon's own text. With icon "Thieves" and no type, the
        // record gets icon 14 and "Forty Thieves Type"; an unknown icon without a type gets "".
        if (type == nullptr)
            type = parsed ? kIcons[index].typeText : "";
        record->popular = false;
        doc->GetAttribute("popular", &record->popular);
        // Back to the GAME element, or LAYOUT would be looked for inside HELP.
        doc->ParentElement();
    }

    if (!record->name.Assign(gameName))
        return false;
    if (IsSafeBaseName(baseName))
        record->base.Set(baseName);
    else
        MakeBaseName(gameName, &record->base);
    if (!record->typeText.Assign(type))
        return false;

    if (doc->FindElement("LAYOUT")) {
        doc->GetAttribute("width", &record->width);
        doc->GetAttribute("height", &record->height);
        doc->ParentElement();
    }
    if (doc->FindElement("CARDS")) {
        doc->GetAttribute("decks", &record->decks);
        doc->ParentElement();
    }
    if (doc->FindElement("BACKGROUND")) {
        ReadBackground(doc, record);
        doc->ParentElement();
    }
    return true;
}

// The old catalogue is dropped before anything is read, so a failure leaves an empty table, not
// the previous one.
kovGameInfo* kovGameInfo::LoadGames(const char* builtInName, const char* customName)
{
    if (builtInName == nullptr)
        return nullptr;
    FreeDocuments();
    gGameInfoTable.clear();
    gBuiltInGameCount = 0;
    gGameInfoCount = 0;
    // The throws below lead to the one cleanup in the handler, which also catches a failed
    // allocation while the table or a path is built.
    try {
        int error = 0;
        gGamesDocument = LoadDocument(builtInName, &error);
        if (gGamesDocument == nullptr)
            throw "clXMLDocument::Decrypt";
        bool hasRoot = false;
        gBuiltInGameCount = CountGames(gGamesDocument, &hasRoot);
        if (!hasRoot)
            throw "clXMLDocument::FindElement";
        uint32_t total = gBuiltInGameCount;

        uint32_t customCount = 0;
        if (customName != nullptr) {
            const std::string customPath = CustomGamesPath(customName);
            gCustomGamesDocument = LoadDocument(customPath.c_str(), &error);
            // Losing the user's file is no failure of the whole load; the built-in games are still
            // listed.
            if (gCustomGamesDocument == nullptr)
                ReportUnreadableCustomFile(customPath, error);
            if (gCustomGamesDocument != nullptr) {
                // A user's file without the root element counts as zero games, so hasRoot needs no
                // test here.
                customCount = CountGames(gCustomGamesDocument, &hasRoot);
                total += customCount;
            }
        }
        // The sum covers both files, so a built-in file without games is accepted when the user's
        // file has some.
        if (total == 0)
            return nullptr;
        // With 150 built-in and 4 user's games the total becomes 105, which leaves exactly 4 for
        // the second ReadGames call.
        if (gBuiltInGameCount > kBuiltInLimit) {
            gBuiltInGameCount = kBuiltInLimit;
            total = kBuiltInLimit + customCount;
        }
        // Sized in one step before any record is filled: growth later would copy the records, and
        // a copy loses its document links.
        gGameInfoTable.resize(total);

        uint32_t slot = 0;
        ReadGames(gGamesDocument, gBuiltInGameCount, false, &slot);
        if (gCustomGamesDocument != nullptr)
            ReadGames(gCustomGamesDocument, total - gBuiltInGameCount, true, &slot);
        gGameInfoCount = slot;
        return gGameInfoTable.data();
    } catch (...) {
        gBuiltInGameCount = 0;
        gGameInfoCount = 0;
        gGameInfoTable.clear();
        FreeDocuments();
        return nullptr;
    }
}

bool kovGameInfo::LoadAll(const char* builtInName, const char* customName)
{
    if (builtInName == nullptr)
        return false;
    if (LoadGames(builtInName, customName) == nullptr)
        return false;
    // The groups come after the table is in place, and their outcome does not change the result.
    kovGameGroupFile::LoadGroups();
    return true;
}

void kovGameInfo::FreeAll()
{
    kovGameGroupFile::FreeGroups();
    gGameInfoTable.clear();
    // Clearing alone keeps the vector's memory; this asks for it to be given back.
    gGameInfoTable.shrink_to_fit();
    gBuiltInGameCount = 0;
    gGameInfoCount = 0;
    FreeDocuments();
}

// The first match wins, and built-in records come first, so a built-in game hides a user's game of
// the same name.
kovGameInfo* kovGameInfo::Find(const char* gameName)
{
    if (gameName == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < gGameInfoCount && i < gGameInfoTable.size(); ++i) {
        const char* candidate = gGameInfoTable[i].name.GetString();
        if (candidate != nullptr && strcasecmp(candidate, gameName) == 0)
            return &gGameInfoTable[i];
    }
    return nullptr;
}

// Name and base name are tested together in one pass, so an earlier record matching by base name
// beats a later one matching by name.
kovGameInfo* kovGameInfo::FindByNameOrBase(const char* gameName)
{
    if (gameName == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < gGameInfoCount && i < gGameInfoTable.size(); ++i) {
        const char* candidate = gGameInfoTable[i].name.GetString();
        const char* base = gGameInfoTable[i].base.GetString();
        if (candidate == nullptr || base == nullptr)
            continue;
        if (strcasecmp(candidate, gameName) == 0 || strcasecmp(base, gameName) == 0)
            return &gGameInfoTable[i];
    }
    return nullptr;
}

bool kovGameInfo::SetGroupNode(const char* nodeName, uint32_t nodeIcon, uint32_t nodeGroupIndex)
{
    if (nodeName == nullptr)
        return false;
    // On failure the name is emptied, while icon, type text and group index keep their old values.
    if (!name.Assign(nodeName)) {
        name.Set(nullptr);
        return false;
    }
    icon = nodeIcon < kGroupIconLimit ? nodeIcon : kGroupFallbackIcon;
    typeText.Set(nullptr);
    groupIndex = nodeGroupIndex;
    return true;
}
