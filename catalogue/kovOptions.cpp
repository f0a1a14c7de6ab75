#include "catalogue/kovOptions.h"

#include <cstring>
#include <memory>
#include <vector>

#include "library/clDataFile.h"
#include "library/clString.h"

kovOptions gOptions;

namespace {

constexpr const char* kDefaultCardSet = "quorvel.cards";
constexpr const char* kDefaultImage = "quorvel.png";
// The score server is not ours to name; this address never resolves.
constexpr const char* kScoreServer = "http://scores.invalid";

}  // namespace

kovOptions::kovOptions() {
    player[0] = 0;
    game[0] = 0;
    help = true;
    quick = true;
    std::string base = std::string(kScoreServer) + "/topscores/scores/tpx";
    clString::Copy(listingPage, sizeof listingPage, (base + "/listing_kov.html").c_str());
    clString::Copy(scorePagesBase, sizeof scorePagesBase, base.c_str());
    clString::Copy(submitPage, sizeof submitPage,
                (std::string(kScoreServer) + "/topscores/kov/submit.php").c_str());

    ResetPlayerFields();

    background = 2;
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

    cardSetIndex = 0;
    cardBacksIndex = 0;
    cardSymbolsIndex = 0;
    mainFrame = clRect{};
    for (uint32_t& c : colors) c = 0;
}

kovOptions::~kovOptions() = default;

void kovOptions::ResetPlayerFields() {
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
    virtualwidth = 720;
    virtualheight = 540;
    defaultBackground = 2;
    defaultColor = 0x00FF00;
    clString::Copy(defaultImage, sizeof defaultImage, kDefaultImage);
    minsize = 0;
    maxsize = 0;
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
    clString::Copy(cardset, sizeof cardset, kDefaultCardSet);
    clString::Copy(backs, sizeof backs, kDefaultCardSet);
    clString::Copy(symbols, sizeof symbols, kDefaultCardSet);
    cardback = 0;
    gameFrame = clRect{};
}

// --- deal numbers ---------------------------------------------------------------------------

int32_t kovOptions::FoldDeal(int64_t n) {
    // The deal uses the low 32 bits as a signed number.
    const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n)));
    if (v > kDealCount) return (v - 1) % kDealCount + 1;
    // Zero means "no deal yet". A negative number can only come from a damaged preference;
    // it is no deal either (it would otherwise seed the shuffle with an out-of-range value).
    if (v < 0) return 0;
    return v;
}

void kovOptions::SetDeal(int64_t n) { deal = FoldDeal(n); }

// --- setters -----------------------------------------------------------------------------------

void kovOptions::SetPlayerName(const char* text) {
    if (text != nullptr) clString::Copy(player, sizeof player, text);
}
void kovOptions::SetGameName(const char* text) {
    if (text != nullptr) clString::Copy(game, sizeof game, text);
}
void kovOptions::SetSortColumn(const char* text) {
    if (text != nullptr) clString::Copy(sort, sizeof sort, text);
}
void kovOptions::SetName(const char* text) {
    if (text != nullptr) clString::Copy(name, sizeof name, text);
}
void kovOptions::SetLocation(const char* text) {
    if (text != nullptr) clString::Copy(location, sizeof location, text);
}
void kovOptions::SetEmail(const char* text) {
    if (text != nullptr) clString::Copy(email, sizeof email, text);
}

// --- background ---------------------------------------------------------------------------------

void kovOptions::SetSolidBackground(int64_t colour) {
    background = 1;
    color = colour;
}
void kovOptions::SetFadeBackground(int64_t colour) {
    background = 2;
    color = colour;
}
void kovOptions::SetBackgroundImage(const char* file) {
    if (file != nullptr) clString::Copy(image, sizeof image, file);
}
void kovOptions::SetDefaultSolidBackground(int64_t colour) {
    defaultBackground = 1;
    defaultColor = colour;
}
void kovOptions::SetDefaultFadeBackground(int64_t colour) {
    defaultBackground = 2;
    defaultColor = colour;
}
void kovOptions::SetDefaultBackgroundImage(const char* file) {
    if (file != nullptr) clString::Copy(defaultImage, sizeof defaultImage, file);
}
void kovOptions::UseDefaultBackground() {
    background = defaultBackground;
    color = defaultColor;
    clString::Copy(image, sizeof image, defaultImage);
}

// --- names in key paths and folders ----------------------------------------------------------

std::string kovOptions::EncodeKeyName(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\\') out += "%5C";
        else if (*p == '%') out += "%25";
        else out += *p;
    }
    return out;
}

std::string kovOptions::DecodeKeyName(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const char* p = text; *p; ++p) {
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

std::string kovOptions::FolderName(const char* playerName) {
    std::string out;
    if (playerName == nullptr) return out;
    for (const char* p = playerName; *p; ++p) {
        if (*p == '/') out += "%2F";
        else if (*p == '%') out += "%25";
        else if (*p == '.' && p == playerName) out += "%2E";
        else out += *p;
    }
    return out;
}

std::string kovOptions::PlayerFolder() const { return FolderName(player); }

// --- card sets ----------------------------------------------------------------------------------
// The card-set list is scanned by the table presentation; until it is there the chosen files
// are kept by name and no entry is selected.

void kovOptions::SetCardSetName(const char* file) {
    if (file != nullptr) clString::Copy(cardset, sizeof cardset, file);
}
void kovOptions::SetCardBacksName(const char* file) {
    if (file != nullptr) clString::Copy(backs, sizeof backs, file);
}
void kovOptions::SetCardSymbolsName(const char* file) {
    if (file != nullptr) clString::Copy(symbols, sizeof symbols, file);
}
void kovOptions::ScanCardSets() {
    cardSetIndex = 0;
    cardBacksIndex = 0;
    cardSymbolsIndex = 0;
}
void kovOptions::BuildCardSetMenu() {}
int64_t kovOptions::GetCardSetCount() const { return 0; }
kovCardSetInfo* kovOptions::GetCardSetEntry(int64_t) const { return nullptr; }
kovCardSetInfo* kovOptions::GetCardSet() const { return nullptr; }
kovCardSetInfo* kovOptions::GetCardBacks() const { return nullptr; }
kovCardSetInfo* kovOptions::GetCardSymbols() const { return nullptr; }

