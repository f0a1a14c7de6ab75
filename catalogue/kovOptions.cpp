/*
 * Keeps the settings of the program and of the current player, and moves them between memory and
 * the preferences store. Load runs the start-up: the application's keys come first because they
 * name the player, then damaged player entries are mended, then that player or the first stored
 * one is loaded, and failing both a name is asked for. One table, PlayerKeys, pairs stored keys
 * with fields and drives loading, saving and writing defaults. Player and game names are escaped
 * before they become key levels. Card sets are remembered by path, and their list indexes are
 * worked out again from the paths.
 */
#include "catalogue/kovOptions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <strings.h>
#include <sys/stat.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/kovGameGroupFile.h"
#include "catalogue/kovHighScore.h"
#include "library/clDataFile.h"
#include "library/clFileFind.h"
#include "library/clPreferences.h"
#include "library/clString.h"
#include "platform/Alert.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "catalogue/kovCardSetInfo.h"
#include "catalogue/kovCardSetList.h"

// Holds plain defaults until Load has run, because the constructor reads no preferences.
kovOptions gOptions;

namespace {

// Serves as the default for the cards, the backs and the symbols alike, see ResetPlayerFields.
constexpr const char* kDefaultCardSet = "quorvel.cards";
// BackgroundImageNames repeats this file name as a literal, so a change here has to be made there
// too.
constexpr const char* kDefaultImage = "quorvel.png";
// The score server is not ours to name; this address never resolves.
constexpr const char* kScoreServer = "http://scores.invalid";

} // namespace

// A newly built object doubles as the source of default values: LoadPlayer and WritePlayerDefaults
// construct one and read its fields. A default changed here or in ResetPlayerFields therefore also
// changes what damaged settings return to.
kovOptions::kovOptions()
{
    player[0] = 0;
    game[0] = 0;
    help = true;
    quick = true;
    std::string base = std::string(kScoreServer) + "/topscores/scores/tpx";
    clString::Copy(listingPage, sizeof listingPage, (base + "/listing_kov.html").c_str());
    clString::Copy(scorePagesBase, sizeof scorePagesBase, base.c_str());
    clString::Copy(submitPage, sizeof submitPage,
                   (std::string(kScoreServer) + "/topscores/kov/submit.php").c_str());

    // Sets what belongs to a player. The assignments below cover the current game and the window,
    // which LoadPlayer does not reset when players change.
    ResetPlayerFields();

    background = kovBackground::Faded;
    color = 0x00FF00;
    clString::Copy(image, sizeof image, kDefaultImage);

    fieldScroll = 0;
    gameListActive = false;
    listRebuilding = true;
    gameOver = false;
    noStatusText = false;
    outlineAllPiles = false;

    deal = 0;
    favorite = false;
    autoplay = true;

    // Created only after ResetPlayerFields has run, so that method must not touch the list.
    cardSets = std::make_unique<kovCardSetList>();
    cardSetIndex = 0;
    cardBacksIndex = 0;
    cardSymbolsIndex = 0;
    mainFrame = clRect{};
    for (uint32_t& c : colors)
        c = 0;
}

kovOptions::~kovOptions()
{
    if (cardSets)
        cardSets->Clear();
}

// Puts each stored player setting back to its default, but leaves the player's name, the current
// deal and the current background alone. LoadPlayer depends on this: it resets first and then
// reads the key of the same player. A new setting needs a default here as well as a row in
// PlayerKeys, or the previous player's value would carry over.
void kovOptions::ResetPlayerFields()
{
    game[0] = 0;
    sounds = true;
    toolbar = true;
    gametoolbar = true;
    statusbar = true;
    showtimer = true;
    datetime = true;
    keyboard = false;
    autoscroll = true;
    autosave = true;
    prompt = false;
    confirm = false;
    shading = true;
    shadecolor = 0x808080;
    animation = true;
    dealanimation = false;
    undoanimation = false;
    climbmode = false;
    forcevirtual = false;
    // A default has to lie inside the range its row in PlayerKeys allows, here 0 to 32767.
    // Otherwise LoadPlayer would find the mended value out of range again at the next load and
    // report it every time.
    virtualwidth = 720;
    virtualheight = 540;
    defaultBackground = kovBackground::Faded;
    defaultColor = 0x00FF00;
    clString::Copy(defaultImage, sizeof defaultImage, kDefaultImage);
    minsize = kovCardSize::Automatic;
    maxsize = kovCardSize::Automatic;
    view = 0;
    group = 0;
    sort[0] = 0;
    ascend = true;
    large = false;
    played = 5;
    recent = 5;
    page = 0;
    online = true;
    name[0] = 0;
    location[0] = 0;
    email[0] = 0;
    timeout = 15;
    // The names are copied directly and not through SetCardSetName and its siblings: those search
    // the card-set list, which does not exist yet when the constructor calls this method. The
    // indexes are left as they are, so a caller that needs them to match runs SelectCardSetsByPath
    // afterwards.
    clString::Copy(cardset, sizeof cardset, kDefaultCardSet);
    clString::Copy(backs, sizeof backs, kDefaultCardSet);
    clString::Copy(symbols, sizeof symbols, kDefaultCardSet);
    cardback = 0;
    gameFrame = clRect{};
    gameZoomed = false;
}

// --- deal numbers ---------------------------------------------------------------------------

int32_t kovOptions::FoldDeal(int64_t n)
{
    // The deal uses the low 32 bits as a signed number.
    const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n)));
    // Taking 1 off before the remainder and adding it back keeps the result in 1 to kDealCount, so
    // a multiple of kDealCount gives kDealCount and not 0, which means no deal. kDealCount + 1
    // gives 1.
    if (v > kDealCount)
        return (v - 1) % kDealCount + 1;
    // Zero means "no deal yet". A negative number can only come from a damaged preference;
    // it is no deal either (it would otherwise seed the shuffle with an out-of-range value).
    if (v < 0)
        return 0;
    // Only 0 to kDealCount gets here. Because of the cut to 32 bits, 4294967303 (2^32 + 7) arrives
    // as 7, while 4294967295 became -1 and was turned into 0 above.
    return v;
}

void kovOptions::SetDeal(int64_t n) { deal = FoldDeal(n); }

// --- setters -----------------------------------------------------------------------------------

void kovOptions::SetPlayerName(const char* text)
{
    // Null leaves the old name in place, as in the other text setters; an empty text does clear
    // it. Only the field changes here: the settings of the new player are not loaded until
    // LoadPlayer runs.
    if (text != nullptr)
        clString::Copy(player, sizeof player, text);
}
void kovOptions::SetGameName(const char* text)
{
    if (text != nullptr)
        clString::Copy(game, sizeof game, text);
}
void kovOptions::SetSortColumn(const char* text)
{
    if (text != nullptr)
        clString::Copy(sort, sizeof sort, text);
}
void kovOptions::SetName(const char* text)
{
    if (text != nullptr)
        clString::Copy(name, sizeof name, text);
}
void kovOptions::SetLocation(const char* text)
{
    if (text != nullptr)
        clString::Copy(location, sizeof location, text);
}
void kovOptions::SetEmail(const char* text)
{
    if (text != nullptr)
        clString::Copy(email, sizeof email, text);
}

// --- background ---------------------------------------------------------------------------------

kovBackground::Kind kovBackground::OfRecord(int32_t recordKind)
{
    // The numbers of a record are translated one by one and not cast, so the enum can be reordered
    // without changing what old records mean. Zero and unknown numbers give Default.
    switch (recordKind) {
        case 1: return Solid;
        case 2: return Faded;
        case 3: return Tiled;
        case 4: return Stretched;
        default: return Default;
    }
}

void kovOptions::SetSolidBackground(int64_t colour)
{
    // The image is left as it was; only the kind and the colour change.
    background = kovBackground::Solid;
    color = colour;
}
void kovOptions::SetFadeBackground(int64_t colour)
{
    background = kovBackground::Faded;
    color = colour;
}
void kovOptions::SetBackgroundImage(const char* file)
{
    // Stores the file name without changing the kind of background. A caller that wants the
    // picture shown has to set background to an image kind itself.
    if (file != nullptr)
        clString::Copy(image, sizeof image, file);
}
void kovOptions::SetDefaultSolidBackground(int64_t colour)
{
    defaultBackground = kovBackground::Solid;
    defaultColor = colour;
}
void kovOptions::SetDefaultFadeBackground(int64_t colour)
{
    defaultBackground = kovBackground::Faded;
    defaultColor = colour;
}
void kovOptions::SetDefaultBackgroundImage(const char* file)
{
    if (file != nullptr)
        clString::Copy(defaultImage, sizeof defaultImage, file);
}
// Copies the player's default as it is now. A later change of the default does not reach the
// current background until this is called again.
void kovOptions::UseDefaultBackground()
{
    background = defaultBackground;
    color = defaultColor;
    clString::Copy(image, sizeof image, defaultImage);
}

// --- names in key paths and folders ----------------------------------------------------------

std::string kovOptions::EncodeKeyName(const char* text)
{
    // The backslash separates the levels of a key path, so one inside a name would split it into
    // two keys. The percent sign is escaped too, which keeps decoding unambiguous: "A\B" becomes
    // "A%5CB", while a name that really reads "A%5CB" becomes "A%255CB".
    std::string out;
    if (text == nullptr)
        return out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\\')
            out += "%5C";
        else if (*p == '%')
            out += "%25";
        else
            out += *p;
    }
    return out;
}

// Reverses EncodeKeyName in a single pass, so decoded text is not decoded again: "A%255CB" gives
// "A%5CB" and stops there. A percent sign that starts neither escape is kept, so an unescaped key
// such as "50%" still reads as itself.
std::string kovOptions::DecodeKeyName(const char* text)
{
    std::string out;
    if (text == nullptr)
        return out;
    for (const char* p = text; *p; ++p) {
        // The tests run left to right and stop at the first mismatch, so a "%" at the very end
        // does not lead to a read past the terminator.
        if (p[0] == '%' && p[1] == '5' && (p[2] == 'C' || p[2] == 'c')) {
            out += '\\';
            p += 2;
        } else if (p[0] == '%' && p[1] == '2' && p[2] == '5') {
            out += '%';
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

namespace {
// The escaped form of a player name that is not one plain folder name without "%".
std::string EscapeFolderName(const char* playerName)
{
    // A name of one of the data folder's own files has every "." escaped: the program's files
    // hold no "%", so the folder can never be one of them.
    const bool reserved = kovOptions::IsReservedFolderName(playerName);
    std::string out;
    // A dot is escaped only at the start of a name, or everywhere in a reserved one: ".ann"
    // becomes "%2Eann", "a.b/c" becomes "a.b%2Fc" and "custom.kovgames" becomes
    // "custom%2Ekovgames".
    for (const char* p = playerName; *p; ++p) {
        if (*p == '/')
            out += "%2F";
        else if (*p == '%')
            out += "%25";
        else if (*p == '.' && (p == playerName || reserved))
            out += "%2E";
        else
            out += *p;
    }
    return out;
}

// Names with "%" are not plain even when the file system would take them, because they could be
// mistaken for the escaped form of another name.
bool IsPlainFolderName(const char* playerName)
{
    return clDataFile::IsSafeName(playerName) && std::strchr(playerName, '%') == nullptr;
}

// The player name whose folder name this is, when it is the escaped form of one.
bool UnescapeFolderName(const std::string& folder, std::string& name)
{
    // On a false return the name may hold a partly decoded text, so callers must not use it then.
    name.clear();
    for (size_t i = 0; i < folder.size(); ++i) {
        if (folder[i] != '%') {
            name += folder[i];
            continue;
        }
        // For a "%" in the last place substr starts at the end of the string and gives an empty
        // text, which matches no code and is refused.
        const std::string code = folder.substr(i + 1, 2);
        if (code == "2F")
            name += '/';
        else if (code == "25")
            name += '%';
        else if (code == "2E")
            name += '.';
        else
            return false;
        i += 2;
    }
    // Decoding alone is not enough: the text must be exactly what EscapeFolderName would make of a
    // name that needs escaping. "50%25" passes as the form of "50%", but "a%2Eb" fails, since
    // "a.b" is plain and would never have been escaped.
    return !name.empty() &&
           (!IsPlainFolderName(name.c_str()) || kovOptions::IsReservedFolderName(name.c_str())) &&
           EscapeFolderName(name.c_str()) == folder;
}

bool FolderExists(const std::string& folder)
{
    char path[1024];
    struct stat info {};
    return clDataFile::GetPath(path, sizeof path, folder.c_str()) && stat(path, &info) == 0 &&
           S_ISDIR(info.st_mode);
}
} // namespace

// Maps a player name to the one folder in use for it. A plain, unreserved name is its own folder,
// "Ann" giving "Ann"; other names get the escaped form, "50%" giving "50%25". For names with "%"
// the answer can depend on which folders exist on disk, so it may change once the escaped folder
// has been created.
std::string kovOptions::FolderName(const char* playerName)
{
    if (playerName == nullptr)
        return std::string();
    if (IsPlainFolderName(playerName) && !IsReservedFolderName(playerName))
        return playerName;
    const std::string escaped = EscapeFolderName(playerName);
    // Before "%" was always escaped, a name such as "50%" kept its folder under the name itself.
    // That folder is still this player's unless the same text is another name's escaped form.
    std::string other;
    // All four conditions are needed. The player name "50%25", for example, must not claim a
    // folder of that name, because it belongs to the player "50%"; and once the escaped folder
    // exists it wins over the older one.
    if (clDataFile::IsSafeName(playerName) && !UnescapeFolderName(playerName, other) &&
        !FolderExists(escaped) && FolderExists(playerName))
        return playerName;
    return escaped;
}

// Lists every folder name that may stand for the player, with the one in use now first. A plain
// name has just one. For others the second entry is whichever of the escaped and unescaped forms
// FolderName did not choose, and the unescaped form is left out when it is the escaped form of
// another name. The second folder need not exist.
std::vector<std::string> kovOptions::FolderNames(const char* playerName)
{
    std::vector<std::string> names;
    if (playerName == nullptr || playerName[0] == 0)
        return names;
    names.push_back(FolderName(playerName));
    if (IsPlainFolderName(playerName))
        return names;
    const std::string escaped = EscapeFolderName(playerName);
    std::string other;
    if (escaped != names[0])
        names.push_back(escaped);
    else if (clDataFile::IsSafeName(playerName) && !UnescapeFolderName(playerName, other))
        names.push_back(playerName);
    return names;
}

bool kovOptions::IsReservedFolderName(const char* name)
{
    if (name == nullptr)
        return false;
    // The files the program keeps in the data folder beside the players' folders.
    static constexpr const char* kDataFiles[] = {kovGameGroupFile::kFileName, "custom.kovgames",
                                                 "quorvel.error"};
    for (const char* file : kDataFiles) {
        // Comparing the character after the prefix keeps the match to whole names: "quorvel.error"
        // and "quorvel.error.bad" are reserved, "quorvel.errors" is not.
        const size_t length = std::strlen(file);
        // The file itself, and what is made from its name: a damaged one kept aside
        // ("groups.xml.bad"), a save's temporary file ("groups.xml.<pid>-<tag>.tmp").
        if (std::strncmp(name, file, length) == 0 && (name[length] == '\0' || name[length] == '.'))
            return true;
    }
    return false;
}

// Accepts a name that has at least one character other than a space and no control characters. An
// empty name is refused as well, because onlySpaces is then still true at the end.
bool kovOptions::IsUsablePlayerName(const char* playerName)
{
    if (playerName == nullptr)
        return false;
    bool onlySpaces = true;
    // The bytes are read as unsigned: with a signed char the bytes of accented letters would be
    // negative, fall below 0x20 and be refused as controls.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(playerName); *p; ++p) {
        if (*p < 0x20 || *p == 0x7F)
            return false;
        // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
        if (*p == 0xC2 && p[1] >= 0x80 && p[1] <= 0x9F)
            return false;
        if (*p != ' ')
            onlySpaces = false;
    }
    return !onlySpaces;
}

std::string kovOptions::PlayerFolder() const { return FolderName(player); }

// --- card sets ----------------------------------------------------------------------------------
// The chosen files are kept by name; each also selects the entry of the card-set list with that
// path (letter case ignored, the last match winning), and keeps its entry when none matches.

namespace {

void SelectByPath(const kovCardSetList& list, const char* file, int64_t& index)
{
    // The search goes on after a match, which is what makes the last one win. With no match the
    // index is not written, so callers that must not keep an old choice set it to 0 first.
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        const char* path = list.GetInfo(i)->GetPath();
        if (path != nullptr && strcasecmp(path, file) == 0)
            index = i;
    }
}

} // namespace

void kovOptions::SelectCardSetsByPath()
{
    SelectByPath(*cardSets, cardset, cardSetIndex);
    SelectByPath(*cardSets, backs, cardBacksIndex);
    SelectByPath(*cardSets, symbols, cardSymbolsIndex);
}

void kovOptions::SetCardSetName(const char* file)
{
    if (file == nullptr)
        return;
    clString::Copy(cardset, sizeof cardset, file);
    SelectByPath(*cardSets, cardset, cardSetIndex);
}
void kovOptions::SetCardBacksName(const char* file)
{
    if (file == nullptr)
        return;
    clString::Copy(backs, sizeof backs, file);
    SelectByPath(*cardSets, backs, cardBacksIndex);
}
void kovOptions::SetCardSymbolsName(const char* file)
{
    if (file == nullptr)
        return;
    clString::Copy(symbols, sizeof symbols, file);
    SelectByPath(*cardSets, symbols, cardSymbolsIndex);
}
// A new scan can put other sets at the old positions, so the indexes are dropped and found again
// from the stored paths. A path that is no longer in the list leaves its index at 0, while the
// stored name stays and can match again after a later scan.
void kovOptions::ScanCardSets()
{
    cardSets->Scan();
    cardSetIndex = 0;
    cardBacksIndex = 0;
    cardSymbolsIndex = 0;
    SelectCardSetsByPath();
}

namespace {

// The first entry whose description is the text (letter case ignored), or -1.
int64_t FindDescription(const kovCardSetList& list, const char* description)
{
    if (description == nullptr)
        return -1;
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        const char* text = list.GetInfo(i)->GetDescription();
        if (text != nullptr && strcasecmp(text, description) == 0)
            return i;
    }
    return -1;
}

} // namespace

// Works from the text shown in a list back to the path that is stored. An unknown or null
// description changes nothing. When two sets share a description the first is taken.
void kovOptions::SelectCardSet(const char* description)
{
    const int64_t i = FindDescription(*cardSets, description);
    if (i < 0)
        return;
    // Path and index change together, so that the current choice and the one restored by
    // SelectCardSetsByPath agree.
    clString::Copy(cardset, sizeof cardset, cardSets->GetInfo(i)->GetPath());
    cardSetIndex = i;
}
void kovOptions::SelectCardBacks(const char* description)
{
    const int64_t i = FindDescription(*cardSets, description);
    if (i < 0)
        return;
    clString::Copy(backs, sizeof backs, cardSets->GetInfo(i)->GetPath());
    cardBacksIndex = i;
}
void kovOptions::BuildCardSetMenu() {}
int64_t kovOptions::GetCardSetCount() const { return cardSets->GetCount(); }
kovCardSetInfo* kovOptions::GetCardSetEntry(int64_t i) const { return cardSets->GetInfo(i); }
kovCardSetInfo* kovOptions::GetCardSet() const { return cardSets->GetInfo(cardSetIndex); }
kovCardSetInfo* kovOptions::GetCardBacks() const { return cardSets->GetInfo(cardBacksIndex); }
kovCardSetInfo* kovOptions::GetCardSymbols() const { return cardSets->GetInfo(cardSymbolsIndex); }
kovCardSetList& kovOptions::GetCardSetList() { return *cardSets; }

// Lists the sets that have a description and at least one card, or one back when backs is true;
// this parameter hides the field of the same name. The position put in selected counts in the
// returned list, not in the card-set list: if entry 0 is skipped and entry 2 is the chosen one,
// selected becomes 1. It stays -1 when the chosen set is itself left out.
std::vector<std::string> kovOptions::CardSetDescriptions(bool backs, int* selected) const
{
    std::vector<std::string> descriptions;
    const int64_t chosen = backs ? cardBacksIndex : cardSetIndex;
    if (selected != nullptr)
        *selected = -1;
    for (int64_t i = 0; i < GetCardSetCount(); ++i) {
        const kovCardSetInfo* info = GetCardSetEntry(i);
        if (info == nullptr || info->GetDescription() == nullptr)
            continue;
        if ((backs ? info->GetBackCount() : info->GetCardCount()) == 0)
            continue;
        if (i == chosen && selected != nullptr)
            *selected = static_cast<int>(descriptions.size());
        descriptions.emplace_back(info->GetDescription());
    }
    return descriptions;
}

// The default picture always comes first, followed by the files found, grouped by extension in the
// order of the patterns. A path that GetPath cannot deliver into the buffer is skipped.
std::vector<std::string> kovOptions::BackgroundImageNames()
{
    std::vector<std::string> names{"quorvel.png"};
    for (const char* pattern : {"images/*.bmp", "images/*.jpg", "images/*.png"}) {
        clFileFind find;
        for (bool found = find.FindFirst(pattern); found; found = find.FindNext()) {
            char path[kPathSize];
            if (find.GetPath(path, sizeof path))
                names.emplace_back(path);
        }
    }
    return names;
}

// Returns the names in the order of the store, decoded for display. The selected position is that
// of the first name equal to the current player with letter case ignored, or -1 when there is none
// or no player is stored.
std::vector<std::string> kovOptions::PlayerNames(int* selected)
{
    std::vector<std::string> names;
    if (selected != nullptr)
        *selected = -1;
    clPreferences key;
    if (!OpenPlayersKey(key))
        return names;
    char buffer[kPathSize];
    for (uint32_t i = 0; key.EnumKeys(i, buffer, sizeof buffer); ++i) {
        const std::string playerName = DecodeKeyName(buffer);
        if (selected != nullptr && strcasecmp(playerName.c_str(), player) == 0 && *selected < 0)
            *selected = static_cast<int>(names.size());
        names.push_back(playerName);
    }
    return names;
}

// --- key builders --------------------------------------------------------------------------------

namespace {

constexpr const char* kPlayersKey = "Players";
constexpr const char* kSoundsKey = "Sounds";
// Longest key path the preferences store takes.
constexpr size_t kMaxKeyPath = 1023;

} // namespace

// The common gate for the path-based key methods. PlayerPath and GamePath return an empty path for
// a null or empty name, and refusing it here makes those calls fail instead of opening some other
// key. The root key is opened with a null path and does not pass through here.
bool kovOptions::OpenPath(clPreferences& key, const std::string& path, bool create)
{
    // A path that does not fit is refused, never cut: a cut path could name another key.
    if (path.empty() || path.size() > kMaxKeyPath)
        return false;
    return create ? key.CreateKey(path.c_str()) : key.OpenKey(path.c_str());
}

// Gives a path such as "Players\Ann"; the player "A\B" gives "Players\A%5CB", still two levels
// deep. GamePath adds the game as a third level.
std::string kovOptions::PlayerPath(const char* playerName) const
{
    if (playerName == nullptr || playerName[0] == 0)
        return std::string();
    return std::string(kPlayersKey) + "\\" + EncodeKeyName(playerName);
}

std::string kovOptions::GamePath(const char* playerName, const char* gameName) const
{
    const std::string playerPath = PlayerPath(playerName);
    if (playerPath.empty() || gameName == nullptr || gameName[0] == 0)
        return std::string();
    return playerPath + "\\" + EncodeKeyName(gameName);
}

bool kovOptions::OpenRootKey(clPreferences& key)
{
    return key.OpenKey(static_cast<const char*>(nullptr));
}
bool kovOptions::CreateRootKey(clPreferences& key)
{
    return key.CreateKey(static_cast<const char*>(nullptr));
}
bool kovOptions::OpenPlayersKey(clPreferences& key) { return OpenPath(key, kPlayersKey, false); }
bool kovOptions::CreatePlayersKey(clPreferences& key) { return OpenPath(key, kPlayersKey, true); }
bool kovOptions::OpenSoundsKey(clPreferences& key) { return OpenPath(key, kSoundsKey, false); }
bool kovOptions::CreateSoundsKey(clPreferences& key) { return OpenPath(key, kSoundsKey, true); }

bool kovOptions::OpenPlayerKey(clPreferences& key, const char* playerName)
{
    return OpenPath(key, PlayerPath(playerName), false);
}
bool kovOptions::CreatePlayerKey(clPreferences& key, const char* playerName)
{
    return OpenPath(key, PlayerPath(playerName), true);
}
bool kovOptions::OpenCurrentPlayerKey(clPreferences& key) { return OpenPlayerKey(key, player); }
bool kovOptions::CreateCurrentPlayerKey(clPreferences& key) { return CreatePlayerKey(key, player); }

bool kovOptions::OpenGameKey(clPreferences& key, const char* gameName)
{
    return OpenGameKey(key, player, gameName);
}
bool kovOptions::CreateGameKey(clPreferences& key, const char* gameName)
{
    return CreateGameKey(key, player, gameName);
}
bool kovOptions::OpenGameKey(clPreferences& key, const char* playerName, const char* gameName)
{
    return OpenPath(key, GamePath(playerName, gameName), false);
}
bool kovOptions::CreateGameKey(clPreferences& key, const char* playerName, const char* gameName)
{
    return OpenPath(key, GamePath(playerName, gameName), true);
}

void kovOptions::DeletePlayer(const char* playerName)
{
    if (playerName == nullptr || playerName[0] == 0)
        return;
    clPreferences probe;
    // Opening first means that deleting from an empty store does not create the list of players as
    // a side effect. Only when the list is known to exist is it opened again for writing.
    if (!OpenPlayersKey(probe))
        return;
    probe.Close();
    clPreferences key;
    if (!CreatePlayersKey(key))
        return;
    // DeleteKey gets the name as a single escaped level, matching PlayerPath. The player's data
    // folder and the fields in memory are not touched, even if this is the current player.
    key.DeleteKey(EncodeKeyName(playerName).c_str());
    key.Close();
}

// --- player keys ---------------------------------------------------------------------------------
// One table drives loading, saving and writing the defaults, so that the three always agree
// on keys, types and order.

namespace {

enum class KeyKind { Bool, Int, Text, Frame };

// One row ties a stored key to a field of one particular kovOptions object, so a table must not
// outlive the object it was built from. The kind decides how the untyped pointer is cast: bool for
// Bool, int64_t for Int, a char array of the given size for Text and clRect for Frame. A row whose
// kind does not fit its field would read or write the wrong memory.
struct PlayerKey {
    const char* key;
    KeyKind kind;
    void* field;
    size_t size;       // text fields
    const char* words; // the setting as the player knows it
    // The values a number may take; one outside them starts again from its default.
    int64_t low = INT64_MIN;
    // Both limits are inclusive, and without limits any number passes. The rows minsize, maxsize,
    // background and cardback give none because ClampLoadedValues handles them.
    int64_t high = INT64_MAX;
};

constexpr int64_t kColourMax = 0xFFFFFF;
// A table side is a 16-bit quantity on screen.
constexpr int64_t kSideMax = 32767;

// Builds the rows afresh for the given object. The order is the same on every call, and LoadPlayer
// counts on that when it looks up a default by position. The keys background, color and image
// belong to the player's default background, not to the one now shown, which LoadBackground and
// SaveBackground handle.
std::vector<PlayerKey> PlayerKeys(kovOptions& o)
{
    return {
        {"game", KeyKind::Text, o.game, sizeof o.game, "the last game played"},
        {"sounds", KeyKind::Bool, &o.sounds, 0, "sounds on or off"},
        {"toolbar", KeyKind::Bool, &o.toolbar, 0, "the toolbar shown"},
        {"gametoolbar", KeyKind::Bool, &o.gametoolbar, 0, "the game toolbar shown"},
        {"statusbar", KeyKind::Bool, &o.statusbar, 0, "the status bar shown"},
        {"showtimer", KeyKind::Bool, &o.showtimer, 0, "the game timer shown"},
        {"datetime", KeyKind::Bool, &o.datetime, 0, "dates and times of results"},
        {"keyboard", KeyKind::Bool, &o.keyboard, 0, "keyboard play"},
        {"autoscroll", KeyKind::Bool, &o.autoscroll, 0, "automatic scrolling"},
        {"autosave", KeyKind::Bool, &o.autosave, 0, "automatic saving of games"},
        {"prompt", KeyKind::Bool, &o.prompt, 0, "asking before resigning"},
        {"confirm", KeyKind::Bool, &o.confirm, 0, "asking before restarting"},
        {"shading", KeyKind::Bool, &o.shading, 0, "shading of cards"},
        {"shadecolor", KeyKind::Int, &o.shadecolor, 0, "the shading colour", 0, kColourMax},
        {"animation", KeyKind::Bool, &o.animation, 0, "card animation"},
        {"dealanimation", KeyKind::Bool, &o.dealanimation, 0, "deal animation"},
        {"undoanimation", KeyKind::Bool, &o.undoanimation, 0, "undo animation"},
        {"climbmode", KeyKind::Bool, &o.climbmode, 0, "climb mode"},
        {"forcevirtual", KeyKind::Bool, &o.forcevirtual, 0, "the fixed table size"},
        {"virtualwidth", KeyKind::Int, &o.virtualwidth, 0, "the table width", 0, kSideMax},
        {"virtualheight", KeyKind::Int, &o.virtualheight, 0, "the table height", 0, kSideMax},
        {"background", KeyKind::Int, &o.defaultBackground, 0, "the background"},
        {"color", KeyKind::Int, &o.defaultColor, 0, "the background colour", 0, kColourMax},
        {"image", KeyKind::Text, o.defaultImage, sizeof o.defaultImage, "the background picture"},
        {"minsize", KeyKind::Int, &o.minsize, 0, "the card sizes"},
        {"maxsize", KeyKind::Int, &o.maxsize, 0, "the card sizes"},
        {"view", KeyKind::Int, &o.view, 0, "the game list view", 0, 5},
        {"group", KeyKind::Int, &o.group, 0, "the game list group", 0, INT32_MAX},
        {"sort", KeyKind::Text, o.sort, sizeof o.sort, "the sort column of the game list"},
        {"ascend", KeyKind::Bool, &o.ascend, 0, "the sort order of the game list"},
        {"large", KeyKind::Bool, &o.large, 0, "large game icons"},
        {"played", KeyKind::Int, &o.played, 0, "the number of Most Played games", 0, INT32_MAX},
        {"recent", KeyKind::Int, &o.recent, 0, "the number of Most Recent games", 0, INT32_MAX},
        {"page", KeyKind::Int, &o.page, 0, "the preferences page shown last", 0,
         kovOptions::kPreferencesPages - 1},
        {"online", KeyKind::Bool, &o.online, 0, "online scores"},
        {"name", KeyKind::Text, o.name, sizeof o.name, "the online name"},
        {"location", KeyKind::Text, o.location, sizeof o.location, "the online location"},
        {"email", KeyKind::Text, o.email, sizeof o.email, "the online e-mail address"},
        {"timeout", KeyKind::Int, &o.timeout, 0, "the online time-out", 1, 3599},
        {"cardset", KeyKind::Text, o.cardset, sizeof o.cardset, "the card set"},
        {"backs", KeyKind::Text, o.backs, sizeof o.backs, "the set of card backs"},
        {"symbols", KeyKind::Text, o.symbols, sizeof o.symbols, "the set of card symbols"},
        {"cardback", KeyKind::Int, &o.cardback, 0, "the card back"},
        {"position", KeyKind::Frame, &o.gameFrame, 0, "the game window position"},
        {"zoomed", KeyKind::Bool, &o.gameZoomed, 0, "the game window filling the screen"},
    };
}

// A frame is stored as 8 bytes: top, left, bottom, right, each 16 bits little-endian.
void FrameToBytes(const clRect& frame, unsigned char* bytes)
{
    const int16_t values[4] = {frame.top, frame.left, frame.bottom, frame.right};
    for (int i = 0; i < 4; ++i) {
        // Going through an unsigned value keeps the bits of negative coordinates: 300 (0x012C) is
        // stored as 2C 01 and -2 (0xFFFE) as FE FF. The fixed byte order makes the stored form
        // independent of the machine and of the layout of clRect.
        const uint16_t v = static_cast<uint16_t>(values[i]);
        bytes[2 * i] = static_cast<unsigned char>(v & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(v >> 8);
    }
}

void FrameFromBytes(const unsigned char* bytes, clRect* frame)
{
    int16_t values[4];
    for (int i = 0; i < 4; ++i)
        values[i] =
            static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    frame->top = values[0];
    frame->left = values[1];
    frame->bottom = values[2];
    frame->right = values[3];
}

// Reads one setting into its field. Text and frames go through a buffer that is first filled with
// the present value, so a read that delivers nothing puts the old value back.
void ReadKey(clPreferences& key, const PlayerKey& entry)
{
    switch (entry.kind) {
        case KeyKind::Bool: key.GetBool(entry.key, static_cast<bool*>(entry.field)); break;
        case KeyKind::Int: key.GetInt(entry.key, static_cast<int64_t*>(entry.field)); break;
        case KeyKind::Text: {
            // Read into a scratch buffer so that a stored text that fills the field is cut
            // at a character boundary and terminated.
            std::vector<char> text(entry.size + 1, 0);
            const char* field = static_cast<const char*>(entry.field);
            clString::Copy(text.data(), text.size(), field);
            key.GetString(entry.key, text.data(), text.size());
            text.back() = 0;
            clString::Copy(static_cast<char*>(entry.field), entry.size, text.data());
            break;
        }
        // Without filling the bytes first, a missing position would turn uninitialised memory into
        // window coordinates.
        case KeyKind::Frame: {
            unsigned char bytes[8];
            FrameToBytes(*static_cast<clRect*>(entry.field), bytes);
            key.GetBinary(entry.key, bytes, sizeof bytes);
            FrameFromBytes(bytes, static_cast<clRect*>(entry.field));
            break;
        }
    }
}

// The counterpart of ReadKey: for each kind it writes the form that ReadKey and Readable expect,
// so a change to one has to be made in all three.
void WriteKey(clPreferences& key, const PlayerKey& entry)
{
    switch (entry.kind) {
        case KeyKind::Bool: key.SetBool(entry.key, *static_cast<bool*>(entry.field)); break;
        case KeyKind::Int: key.SetInt(entry.key, *static_cast<int64_t*>(entry.field)); break;
        case KeyKind::Text: key.SetString(entry.key, static_cast<const char*>(entry.field)); break;
        case KeyKind::Frame: {
            unsigned char bytes[8];
            FrameToBytes(*static_cast<clRect*>(entry.field), bytes);
            key.SetBinary(entry.key, bytes, sizeof bytes);
            break;
        }
    }
}

// A value outside the range becomes the fallback, not the nearer limit: Clamp(40, 0, 5, 2) gives
// 2. Both limits themselves are accepted.
int64_t Clamp(int64_t v, int64_t low, int64_t high, int64_t fallback)
{
    return v < low || v > high ? fallback : v;
}

// Whether the stored value can be read as the setting's kind: a value of another kind is passed
// over by the reads, and the setting starts again from its default.
bool Readable(const platform::PreferenceValue& value, KeyKind kind)
{
    switch (kind) {
        case KeyKind::Bool: return value.is_boolean();
        case KeyKind::Int: return value.is_number();
        case KeyKind::Text: return value.is_string();
        // A longer binary value is accepted, since a frame needs only 8 bytes.
        case KeyKind::Frame: return value.is_binary() && value.get_binary().size() >= 8;
    }
    return false;
}

// "a, b and c", each once.
std::string ListInWords(const std::vector<std::string>& items)
{
    // Repeats do occur: minsize and maxsize are both called "the card sizes", and the message
    // should name them once.
    std::vector<std::string> once;
    for (const std::string& item : items) {
        if (std::find(once.begin(), once.end(), item) == once.end())
            once.push_back(item);
    }
    std::string text;
    for (size_t i = 0; i < once.size(); ++i) {
        if (i > 0)
            text += i + 1 == once.size() ? " and " : ", ";
        text += once[i];
    }
    return text;
}

} // namespace

void kovOptions::ClampLoadedValues()
{
    // Values from an edited or damaged preferences file that nothing could use.
    minsize = Clamp(minsize, kovCardSize::Automatic, kovCardSize::Tiny, kovCardSize::Automatic);
    maxsize = Clamp(maxsize, kovCardSize::Automatic, kovCardSize::Tiny, kovCardSize::Automatic);
    // The range begins at Solid here, but at Default in LoadBackground: a game may point to the
    // player's default, while that default has to be a background of its own.
    defaultBackground =
        Clamp(defaultBackground, kovBackground::Solid, kovBackground::Tiled, kovBackground::Faded);
    // Only negative numbers are caught. How many backs the chosen set has is not looked at here.
    if (cardback < 0)
        cardback = 0;
}

// Loads the current player and repairs what cannot be used, in four steps: reset and read, find
// values of the wrong kind, bring numbers into range, then write back and report the mended ones.
// Returns false with all fields unchanged when no player is named or the player has no key.
bool kovOptions::LoadPlayer()
{
    clPreferences key;
    if (player[0] == 0 || !OpenCurrentPlayerKey(key))
        return false;
    // Nothing of the previous player carries over into a value this player has not stored.
    ResetPlayerFields();
    for (const PlayerKey& entry : PlayerKeys(*this))
        ReadKey(key, entry);
    key.Close();
    // Values that cannot be used (of the wrong kind, or out of range) give way to the defaults:
    // the player is told which, once, as the mended values are written back at once.
    std::vector<const PlayerKey*> reset;
    // The list of settings to mend holds pointers into this vector, so it is built once and must
    // not change before the message has been put together.
    const std::vector<PlayerKey> entries = PlayerKeys(*this);
    platform::PreferenceValue stored;
    // The stored values are looked at directly, because the reads above pass over a value of the
    // wrong kind without a word. The fields of such settings still hold their defaults from the
    // reset, so they only have to be listed.
    if (platform::PreferenceStore::Application().CopyDictionaryAt(
            {kPlayersKey, EncodeKeyName(player)}, stored) ==
        platform::PreferenceStore::Lookup::Found) {
        for (const PlayerKey& entry : entries) {
            auto found = stored.find(entry.key);
            if (found != stored.end() && !Readable(*found, entry.kind))
                reset.push_back(&entry);
        }
    }
    // The three arrays here run in parallel, and "background" is the stored key of
    // defaultBackground. A further field corrected by ClampLoadedValues needs an entry in each of
    // them, or its repair would be neither reported nor written back.
    const int64_t before[] = {minsize, maxsize, defaultBackground, cardback};
    ClampLoadedValues();
    const int64_t after[] = {minsize, maxsize, defaultBackground, cardback};
    const char* const clamped[] = {"minsize", "maxsize", "background", "cardback"};
    for (size_t i = 0; i < std::size(before); ++i) {
        if (before[i] == after[i])
            continue;
        for (const PlayerKey& entry : entries) {
            if (std::strcmp(entry.key, clamped[i]) == 0)
                reset.push_back(&entry);
        }
    }
    // Every other number outside the values it may take starts again from its default.
    std::unique_ptr<kovOptions> defaults;
    // For example, a timeout of 5000 lies outside 1 to 3599 and returns to 15, and a table width
    // of 40000 returns to 720.
    for (size_t i = 0; i < entries.size(); ++i) {
        const PlayerKey& entry = entries[i];
        if (entry.kind != KeyKind::Int)
            continue;
        int64_t& value = *static_cast<int64_t*>(entry.field);
        if (value >= entry.low && value <= entry.high)
            continue;
        // Built only when the first bad number turns up, as most loads need no second options
        // object.
        if (defaults == nullptr)
            defaults = std::make_unique<kovOptions>();
        // Position i names the same setting in both tables, so the default is read from the same
        // row of the fresh object.
        value = *static_cast<const int64_t*>(PlayerKeys(*defaults)[i].field);
        reset.push_back(&entry);
    }
    // Only the listed settings are written, so other stored values stay as they are. The rows
    // point at the live fields, which by now hold the mended values. If the key cannot be opened
    // for writing, the defaults still apply in memory and the message is still given.
    if (!reset.empty()) {
        std::vector<std::string> words;
        clPreferences repair;
        const bool repairing = CreateCurrentPlayerKey(repair);
        for (const PlayerKey* entry : reset) {
            words.push_back(entry->words);
            if (repairing)
                WriteKey(repair, *entry);
        }
        const std::string message = std::string("Some settings of the player \"") + player +
                                    "\" in the preferences could not be used and start again "
                                    "from their defaults: " +
                                    ListInWords(words) + ".";
        platform::PreferenceMendReport::Add(message);
        if (repairing)
            repair.Close();
    }
    // A set this player names but that is not installed falls back to the first one, never
    // to the set the previous player had.
    cardSetIndex = 0;
    cardBacksIndex = 0;
    cardSymbolsIndex = 0;
    SelectCardSetsByPath();
    return true;
}

// The fallback for when the named player cannot be loaded. It replaces the current player name
// with the first one in the store, and that name stays changed even if loading it fails.
bool kovOptions::LoadFirstPlayer()
{
    clPreferences key;
    if (!OpenPlayersKey(key))
        return false;
    char first[kPathSize];
    const bool found = key.EnumKeys(0, first, sizeof first);
    key.Close();
    if (!found)
        return false;
    first[sizeof first - 1] = 0;
    SetPlayerName(DecodeKeyName(first).c_str());
    return LoadPlayer();
}

// Stores a full set of defaults under the given name without touching the settings in memory. The
// window position and its zoomed state are taken from the current options, so a new player starts
// with the window where it is now.
void kovOptions::WritePlayerDefaults(const char* playerName)
{
    clPreferences key;
    if (!CreatePlayerKey(key, playerName))
        return;
    auto defaults = std::make_unique<kovOptions>();
    defaults->gameFrame = gameFrame;
    defaults->gameZoomed = gameZoomed;
    for (const PlayerKey& entry : PlayerKeys(*defaults)) {
        // A new player has no last game, so no value is stored for it.
        if (strcmp(entry.key, "game") == 0)
            continue;
        WriteKey(key, entry);
    }
    key.Close();
}

// Without a player name CreateCurrentPlayerKey fails and nothing is written, so a save before any
// player is known does no harm to the store.
void kovOptions::SavePlayer()
{
    clPreferences key;
    if (!CreateCurrentPlayerKey(key))
        return;
    for (const PlayerKey& entry : PlayerKeys(*this))
        WriteKey(key, entry);
    key.Close();
}

void kovOptions::LoadAppKeys()
{
    static const uint32_t kDefaultColors[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
        0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // This copies as many bytes as the field holds, so colors must not grow beyond the 16 entries
    // of the table above. The defaults are in place before the store is opened and remain if there
    // is nothing to read.
    memcpy(colors, kDefaultColors, sizeof colors);
    clPreferences key;
    if (!OpenRootKey(key))
        return;
    // One byte longer than kNameSize and filled with the present name, for the same reasons as the
    // text buffer in ReadKey.
    char name64[kNameSize + 1];
    clString::Copy(name64, sizeof name64, player);
    key.GetString("player", name64, sizeof name64);
    name64[kNameSize] = 0;
    clString::Copy(player, sizeof player, name64);
    key.GetBool("help", &help);
    key.GetBool("quick", &quick);
    unsigned char bytes[8];
    FrameToBytes(mainFrame, bytes);
    key.GetBinary("position", bytes, sizeof bytes);
    FrameFromBytes(bytes, &mainFrame);
    // A copy filled with the defaults, so the colours survive when no stored table is read.
    unsigned char table[sizeof colors];
    memcpy(table, colors, sizeof table);
    key.GetBinary("colors", table, sizeof table);
    memcpy(colors, table, sizeof colors);
    key.Close();
    // Comes last because mending saves all application values again: the fields must already hold
    // what was readable, or good settings would be overwritten with defaults.
    MendAppKeys();
}

// The application's own values that cannot be used (of the wrong kind, or too short) were
// passed over by the reads and start again from their defaults, as a player's settings do: the
// player is told which, once, before any question, and the mended values are written back.
void kovOptions::MendAppKeys()
{
    struct AppKey {
        const char* key;
        bool (*usable)(const platform::PreferenceValue& value);
        const char* words; // the setting as the player knows it
    };
    // The keys are the same as in LoadAppKeys and SaveAppKeys, and a new one belongs in all three
    // places. Each test must be as strict as the matching read, so that whatever the read passes
    // over is also reported.
    static const AppKey kAppKeys[] = {
        {"player", [](const platform::PreferenceValue& v) { return v.is_string(); },
         "which player played last (the first player of the list plays now)"},
        {"help", [](const platform::PreferenceValue& v) { return v.is_boolean(); },
         "the Help Center shown at start"},
        {"quick", [](const platform::PreferenceValue& v) { return v.is_boolean(); },
         "the quick-launch panel shown at start"},
        {"position", [](const platform::PreferenceValue& v) { return Readable(v, KeyKind::Frame); },
         "the game list window position"},
        {"colors",
         [](const platform::PreferenceValue& v) {
             return v.is_binary() && v.get_binary().size() >= sizeof kovOptions::colors;
         },
         "the custom colours"},
    };
    std::vector<const AppKey*> reset;
    for (const AppKey& entry : kAppKeys) {
        const std::optional<platform::PreferenceValue> stored =
            platform::PreferenceStore::Application().CopyValue(entry.key);
        // A key that is absent is normal, for instance at the first start, and is not reported.
        if (stored && !entry.usable(*stored))
            reset.push_back(&entry);
    }
    if (reset.empty())
        return;
    std::vector<std::string> words;
    clPreferences root;
    const bool repairing = CreateRootKey(root);
    // Deleting comes before saving because SaveAppKeys does not write an empty player name. A
    // "player" value of the wrong kind would otherwise stay in the store and be reported at every
    // start.
    for (const AppKey* entry : reset) {
        words.push_back(entry->words);
        if (repairing)
            root.DeleteValue(entry->key);
    }
    if (repairing)
        root.Close();
    SaveAppKeys();
    const std::string message = "Some settings in the preferences could not be used and start "
                                "again from their defaults: " +
                                ListInWords(words) + ".";
    platform::PreferenceMendReport::Add(message);
}

void kovOptions::SaveAppKeys()
{
    clPreferences key;
    if (!CreateRootKey(key))
        return;
    // An empty name is not stored, so a name saved earlier is kept.
    if (player[0] != 0)
        key.SetString("player", player);
    key.SetBool("help", help);
    key.SetBool("quick", quick);
    unsigned char bytes[8];
    FrameToBytes(mainFrame, bytes);
    key.SetBinary("position", bytes, sizeof bytes);
    // Stored as the array lies in memory, unlike the position, which has a byte order of its own.
    key.SetBinary("colors", colors, sizeof colors);
    key.Close();
}

void kovOptions::Save()
{
    SavePlayer();
    SaveAppKeys();
}

namespace {
platform::PortSlot<kovPlayerNameDialog>& NameDialog()
{
    // The silent dialog is declared first, so it exists before the slot that refers to it and is
    // destroyed after it. Being local to the function, both are built at the first call, whatever
    // the order in which other globals start up.
    static kovSilentNameDialog silent;
    static platform::PortSlot<kovPlayerNameDialog> slot(silent);
    return slot;
}
} // namespace

kovPlayerNameDialog* kovOptions::SetNameDialog(kovPlayerNameDialog* dialog)
{
    return NameDialog().Install(dialog);
}

bool kovRecordingNameDialog::AskPlayerName(char* buffer, size_t size)
{
    // Counted before the checks, so refused requests are counted too. An empty name makes the call
    // return false, which Load treats as a dialog that was cancelled.
    ++asked;
    if (name.empty() || buffer == nullptr || size == 0)
        return false;
    clString::Copy(buffer, size, name.c_str());
    return true;
}

namespace {

// The settings of a key path as the player knows them, for the message about a value of the
// wrong kind in their place.
std::string SettingsInWords(const std::vector<std::string>& names)
{
    const auto name = [&names](size_t i) { return kovOptions::DecodeKeyName(names[i].c_str()); };
    if (!names.empty() && names[0] == kPlayersKey) {
        if (names.size() == 1)
            return "the list of players";
        if (names.size() == 2)
            return "the settings of the player \"" + name(1) + "\"";
        if (names.size() == 3)
            return "the settings of the game \"" + name(2) + "\" of the player \"" + name(1) + "\"";
    }
    if (names.size() == 1 && names[0] == kSoundsKey)
        return "the sound settings";
    std::string shown;
    for (const std::string& level : names)
        shown += (shown.empty() ? "" : ", ") + kovOptions::DecodeKeyName(level.c_str());
    return "the settings \"" + shown + "\"";
}

constexpr char kReplaced[] = "\xEF\xBF\xBD"; // U+FFFD, what a byte that is not text became

// Whether two names are one name of which a byte was damaged in the file: each U+FFFD on either
// side stands for the one byte it replaced, and one more byte may differ (a damaged byte that
// still read as text, beside one that did not). At least one U+FFFD must be there.
bool SameButMended(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0, replaced = 0, differing = 0;
    const auto at = [](const std::string& text, size_t k) {
        return text.compare(k, 3, kReplaced) == 0;
    };
    // Walks both names together. With "A", U+FFFD, "n" against "Ann", the mark takes 3 bytes on
    // one side and 1 on the other, both ends are reached and the names match. "Ann" against "Anna"
    // fails because a byte is left over. A mark at the same place in both names is compared as
    // ordinary bytes and does not count as replaced.
    while (i < a.size() && j < b.size()) {
        if (at(a, i) && !at(b, j)) {
            i += 3;
            ++j;
            ++replaced;
        } else if (at(b, j) && !at(a, i)) {
            j += 3;
            ++i;
            ++replaced;
        } else {
            if (a[i] != b[j])
                ++differing;
            ++i;
            ++j;
        }
    }
    // Requiring at least one mark keeps two intact names that differ in one letter, such as "Ann"
    // and "Amn", from being taken for the same player.
    return i == a.size() && j == b.size() && replaced > 0 && differing <= 1;
}

// Before anything is asked: a value of the wrong kind where the players' settings belong gives
// way now, so that the player hears of it first (never after the name dialog it would bring).
void MendPlayerSettings(kovOptions& options)
{
    platform::PreferenceStore& store = platform::PreferenceStore::Application();
    platform::PreferenceValue players;
    if (store.CopyDictionaryAt({kPlayersKey}, players) ==
        platform::PreferenceStore::Lookup::NotDictionary) {
        clPreferences key;
        if (options.CreatePlayersKey(key))
            key.Close();
        return;
    }
    // With no name there is nothing to look for, and LoadFirstPlayer will choose.
    if (options.player[0] == 0)
        return;
    // The stored keys are escaped, so the name has to be escaped before it is compared with them.
    const std::string named = kovOptions::EncodeKeyName(options.player);
    auto found = players.find(named);
    if (found != players.end() && !found->is_object()) {
        clPreferences key;
        if (options.CreatePlayerKey(key, options.player))
            key.Close();
        return;
    }
    // The ordinary case: the player's settings are there and nothing needs mending.
    if (found != players.end())
        return;
    // The named player has no settings. A byte of the file that was not text was mended, in the
    // player's key or in the name: the player is found again, under the name that is whole.
    std::vector<std::string> matches;
    for (const auto& entry : players.items()) {
        if (entry.value().is_object() && SameButMended(entry.key(), named))
            matches.push_back(entry.key());
    }
    // Only a single candidate is accepted. With two or more it would be a guess whose settings
    // these are, so the code goes on to the warning below.
    if (matches.size() == 1) {
        const std::string& key = matches[0];
        // Decides which side is whole. If only the stored key is damaged, the settings move under
        // the intact name; otherwise the options take over the name found in the store.
        if (key.find(kReplaced) != std::string::npos &&
            named.find(kReplaced) == std::string::npos) {
            // The settings are copied to the right name before the damaged entry is erased, and
            // the whole list is then written back, so that the LoadPlayer that follows finds them.
            players[named] = players[key];
            players.erase(key);
            store.SetValue(kPlayersKey, &players);
            store.Synchronize();
        } else {
            // From here on the decoded stored name is the player's name, so both the settings key
            // and the data folder follow from it.
            options.SetPlayerName(kovOptions::DecodeKeyName(key.c_str()).c_str());
        }
        platform::Log("The settings of the player \"%s\" were found again under a mended name.",
                      options.player);
        return;
    }
    // Another player will play; the records of the one named stay where they are, and the
    // player is told where.
    char folder[kovOptions::kPathSize];
    struct stat info {};
    // Without a data folder there are no records to point the player to, so no warning is shown.
    if (!clDataFile::GetPath(folder, sizeof folder, options.PlayerFolder().c_str()) ||
        stat(folder, &info) != 0 || !S_ISDIR(info.st_mode))
        return;
    const std::string message =
        std::string("The preferences name the player \"") + options.player +
        "\" but hold no settings for that name. The statistics and saved games of \"" +
        options.player + "\" are kept in the folder \"" + folder +
        "\"; add a player of that name on the Players page of the preferences to play with them "
        "again.";
    platform::Log("%s", message.c_str());
    platform::RunAlert(platform::AlertStyle::Warning, "A player was not found", message);
}

} // namespace

// The start-up sequence, in a fixed order. The data folder is set before any path is asked for,
// and the wording of key paths before any key is read. Returns false only when no stored player
// could be loaded and the name dialog gave no name.
bool kovOptions::Load()
{
    clDataFile::SetFolder("Larkspire");
    clPreferences::SetPathWords(&SettingsInWords);
    {
        // What the file, the application's keys and the player's settings needed mending is
        // told in one message, before any question.
        platform::PreferenceMendReport report;
        LoadAppKeys();
        MendPlayerSettings(*this);
        // The second call is made only when the first fails, so a stored name that can be loaded
        // is never replaced by the first player of the list.
        if (LoadPlayer() || LoadFirstPlayer())
            return true;
    }
    // No player is stored yet: the application asks for the first one.
    char first[kNameSize] = {};
    if (!NameDialog().Get().AskPlayerName(first, sizeof first) || first[0] == 0)
        return false;
    SetPlayerName(first);
    // The defaults are stored first because LoadPlayer fails for a player without a key. Loading
    // them back then takes the new player through the same path as any other, including the choice
    // of card sets.
    WritePlayerDefaults(player);
    LoadPlayer();
    SavePlayer();
    SaveAppKeys();
    return true;
}

// --- background ------------------------------------------------------------------------------------

void kovOptions::LoadBackground(clPreferences& key, bool reset)
{
    if (reset || background == kovBackground::Default) {
        background = kovBackground::Default;
        color = defaultColor;
        clString::Copy(image, sizeof image, defaultImage);
    } else if (kovBackground::IsColour(background)) {
        clString::Copy(image, sizeof image, defaultImage);
    } else if (kovBackground::IsImage(background)) {
        color = defaultColor;
    }
    key.GetInt("background", &background);
    key.GetInt("color", &color);
    // The row is made up on the spot to reuse the text handling of ReadKey; its last field plays
    // no part in reading.
    ReadKey(key, PlayerKey{"image", KeyKind::Text, image, sizeof image, "the background picture"});
    // A kind that is out of range becomes Default here, not Faded, so the game then follows the
    // player's own choice.
    background =
        Clamp(background, kovBackground::Default, kovBackground::Tiled, kovBackground::Default);
}

void kovOptions::SaveBackground(clPreferences& key)
{
    // The kind is always written, the colour or the image only when that kind uses it. For Default
    // neither is written, and a colour or image stored earlier is not removed.
    key.SetInt("background", background);
    if (kovBackground::IsColour(background))
        key.SetInt("color", color);
    else if (kovBackground::IsImage(background))
        key.SetString("image", image);
}

// Tells whether an address names a real host, which is how the built-in placeholder is told apart.
// Null, an address without "://" and an empty host all count as not set.
bool kovOptions::IsScoreServerSet(const char* address)
{
    if (address == nullptr)
        return false;
    const std::string text(address);
    const size_t scheme = text.find("://");
    if (scheme == std::string::npos)
        return false;
    const size_t start = scheme + 3;
    // The host ends at a port, path, query or fragment, whichever comes first; without any of them
    // it runs to the end of the text.
    const size_t end = text.find_first_of(":/?#", start);
    std::string host =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A trailing dot is legal in a host name and would hide the ending: "Scores.Invalid." is
    // reduced to "Scores.Invalid" here and to "scores.invalid" by the loop below.
    while (!host.empty() && host.back() == '.')
        host.pop_back();
    // Converted by hand for ASCII only, so the result does not depend on the locale.
    for (char& c : host)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    constexpr std::string_view kNone = ".invalid";
    // Matches the bare word "invalid" or a host ending in ".invalid"; "notinvalid" is an ordinary
    // host because the dot belongs to the ending. The length test comes first, since the
    // subtraction would wrap around for a shorter host.
    const bool placeholder = host == kNone.substr(1) ||
                             (host.size() > kNone.size() &&
                              host.compare(host.size() - kNone.size(), kNone.size(), kNone) == 0);
    return !host.empty() && !placeholder;
}

// The game name is free text, so it is stripped before it becomes part of the address. The ending
// follows the player's current climbmode setting, so the same game has two pages.
std::string kovOptions::GetGameScoresPage() const
{
    char stripped[kNameSize];
    StripNonAlphanumeric(game, stripped, sizeof stripped);
    return std::string(scorePagesBase) + "/" + stripped + (climbmode ? "_climb.html" : "_kov.html");
}
