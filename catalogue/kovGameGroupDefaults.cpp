// The default groups written when the player has no usable groups file, and the table of game
// names by which the fixed default groups list their members.
#include <cstring>

#include "catalogue/kovGameGroupFile.h"
#include "library/clXMLDocument.h"

namespace {

// One entry of the number-to-name table. The numbers are fixed keys that the group strings below
// repeat, so changing one here means changing it there too.
struct NameRow {
    uint32_t number;
    const char* name;
};

// Numbered game names; numbers not listed are empty. The fixed default groups below refer to
// these numbers, and a number whose game is not in the catalogue adds nothing.
constexpr NameRow kGameNames[] = {
    {1, "Klondike"},
    {2, "Yukon"},
    {3, "EastHaven"},
    {4, "Forty Thieves"},
    {5, "Scorpion"},
    {6, "Pyramid"},
    {7, "Baker's Dozen"},
    {8, "Calculation"},
    {9, "Beleaguered Castle"},
    {10, "Canfield"},
    {11, "FreeCell"},
    {12, "Fan"},
    {13, "Gaps"},
    {14, "Terrace"},
    {15, "Monte Carlo"},
    {16, "Golf"},
    {17, "Aces Up"},
    {18, "Clock"},
    {19, "Accordion"},
    {20, "Osmosis"},
    {21, "Spiderette"},
    {22, "Spider"},
    {23, "Double Klondike"},
    {24, "Westcliff"},
    {25, "Streets and Alleys"},
    {757, "Acquaintance One"},
};

// A group with a fixed member list: numbers holds game numbers from the name table, separated by
// spaces. "3 757" stands for EastHaven and Acquaintance One.
struct FixedRow {
    const char* name;
    const char* numbers;
    bool enabled;
};

// Rows are written in this order. Names that end in [TPX] start disabled and the other three
// enabled. The suffix also keeps names unique, since "Klondike Type" and "2 Deck Games" are
// written as other kinds of group too. A game may be in several rows: 5 is under both Spider and
// Yukon, and an empty string lists no game.
constexpr FixedRow kFixedTypeGroups[] = {
    {"Klondike Type [TPX]", "1 3 23 24", false},
    {"Canfield Type [TPX]", "10", false},
    {"FreeCell Type [TPX]", "11 7 25", false},
    {"Spider Type [TPX]", "22 21 5", false},
    {"Forty Thieves Type [TPX]", "4", false},
    {"Fan Type [TPX]", "12", false},
    {"Addition Type [TPX]", "8 20", false},
    {"Castle Type [TPX]", "9 25", false},
    {"Yukon Type [TPX]", "2 5", false},
    {"Terrace Type [TPX]", "14", false},
    {"2 Deck Games [TPX]", "4 22 23 8", false},
    {"3 and 4 Deck Games [TPX]", "", false},
    {"Small Table Games [TPX]", "16 6 17 18 19", false},
    {"Regular Table Games [TPX]", "1 2 10 11 12", false},
    {"Large Table Games [TPX]", "4 22 23", false},
    {"Simple Games", "16 17 18 19 15", true},
    {"Original Games", "3 757", true},
    {"Open Games", "11 9 25 7 13", true},
    {"Most Popular [TPX]", "1 11 22 16 6 4 2", false},
};

// Two separate scales: the first five rows grade difficulty, the last five grade luck against
// skill. Within each scale a number appears at most once, so 17 is both very easy and mostly luck.
// Not every named game is graded: 7 has no difficulty row, and 20 is missing from the luck scale.
constexpr FixedRow kFixedRatingGroups[] = {
    {"Very Easy Games", "17 18 19 15", true},
    {"Easy Games", "16 6 11 21", true},
    {"Medium Games", "1 2 12 25 10", true},
    {"Hard Games", "4 5 9 22 8", true},
    {"Very Hard Games", "14 20 3 757", true},
    {"All Luck Games", "18 19 15", true},
    {"Mostly Luck Games", "1 10 17 23", true},
    {"Skill/Luck Balanced Games", "2 4 16 6 22 21", true},
    {"Mostly Skill Games", "5 12 13 14 24", true},
    {"All Skill Games", "11 7 8 9 25 3 757", true},
};

// A group chosen by an icon number instead of a list of games.
struct IconRow {
    const char* name;
    uint32_t icon;
    bool enabled;
};

// The icon numbers 1 to 20 are each used once. The rows are in the order in which the groups are
// written, not in icon order.
constexpr IconRow kIconGroups[] = {
    {"Klondike Type", 7, true},     {"Canfield Type", 14, true},      {"FreeCell Type", 6, true},
    {"Spider Type", 10, true},      {"Forty Thieves Type", 15, true}, {"Fan Type", 8, true},
    {"Addition Type", 4, true},     {"Castle Type", 1, true},         {"Yukon Type", 9, true},
    {"Terrace Type", 16, true},     {"Gaps Type", 13, true},          {"Golf Type", 2, true},
    {"Matching Type", 12, true},    {"Pyramid Type", 5, true},        {"BlackJack Type", 3, false},
    {"Pelmanism Type", 11, false},  {"One Deck Type", 17, false},     {"Two Deck Type", 18, false},
    {"Three Deck Type", 19, false}, {"Four Deck Type", 20, false},
};

} // namespace

// Searches the table from the start, as the numbers have gaps: 25 gives "Streets and Alleys",
// while 26 gives null, which a caller must expect. The name is a string literal and must not be
// freed.
const char* kovGameGroupFile::GameName(uint32_t number)
{
    for (const NameRow& row : kGameNames)
        if (row.number == number)
            return row.name;
    return nullptr;
}

// Replaces whatever the document held with the root element and every default group. The order of
// the calls below is the order in which the groups are written, so moving a call or a table row
// moves its group.
void kovGameGroupFile::BuildDefaultDocument(clXMLDocument* doc)
{
    doc->Clear();
    doc->AddElement("QUORVEL");
    // Must come straight after the root is added: the call names no element, so it depends on the
    // document's current one.
    doc->SetAttribute("version", kVersion);

    WriteFilterGroup(doc, "All Games", kFilterAllGames, true, true);
    WriteFilterGroup(doc, "Favorites", kFilterFavorites, true, true);
    WriteFilterGroup(doc, "Most Popular", kFilterMostPopular, true, true);
    WriteFilterGroup(doc, "Most Played", kFilterMostPlayed, true, true);
    WriteFilterGroup(doc, "Most Recent", kFilterMostRecent, true, true);
    WriteFilterGroup(doc, "New Games", kFilterNewGames, true, false);

    // The numbers stand for Klondike, FreeCell and Spider.
    WriteFixedGroup(doc, "Windows Games", "1 11 22", false);

    for (const IconRow& row : kIconGroups)
        WriteIconGroup(doc, row.name, row.icon, row.enabled);

    // These groups take their members from a deck filter, unlike the similar [TPX] groups below,
    // whose games are listed by number.
    WriteRuleGroup(doc, "1 Deck Games", kFilterOneDeck, true);
    WriteRuleGroup(doc, "2 Deck Games", kFilterTwoDecks, true);
    WriteRuleGroup(doc, "3 Deck Games", kFilterThreeDecks, false);
    WriteRuleGroup(doc, "4 Deck Games", kFilterFourDecks, false);
    WriteRuleGroup(doc, "Multiple Deck Games", kFilterMultipleDecks, false);
    WriteRuleGroup(doc, "Many Deck Games", kFilterManyDecks, true);

    for (const FixedRow& row : kFixedTypeGroups)
        WriteFixedGroup(doc, row.name, row.numbers, row.enabled);

    WriteFilterGroup(doc, "Huge Card Set", kFilterHugeCards, false, false);
    WriteFilterGroup(doc, "Large Card Set", kFilterLargeCards, false, false);
    WriteFilterGroup(doc, "Medium Card Set", kFilterMediumCards, false, false);
    WriteFilterGroup(doc, "Small Card Set", kFilterSmallCards, false, false);
    WriteFilterGroup(doc, "Tiny Card Set", kFilterTinyCards, false, false);

    for (const FixedRow& row : kFixedRatingGroups)
        WriteFixedGroup(doc, row.name, row.numbers, row.enabled);

    WriteFilterGroup(doc, "Not Played", kFilterNotPlayed, true, false);
    WriteFilterGroup(doc, "Not Won", kFilterNotWon, true, false);
    WriteFilterGroup(doc, "Not Lost", kFilterNotLost, false, false);
    // Takes the cursor back after the writing, so that a caller does not start from wherever the
    // last group left it.
    doc->ResetCursor();
}
