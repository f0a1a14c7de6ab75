#include "engine/model/kovKeywordTable.h"

namespace {
unsigned char LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

#define KOV_TABLE(member, name, rows, fallback)                                                    \
    const kovKeywordTable kovKeywordTable::member(name, rows, sizeof(rows) / sizeof(rows[0]),      \
                                                  fallback)

const kovKeyword kGoal[] = {
    {"foundations", 1, 0},
    {"discard", 2, 0},
    {"waste", 3, 0},
    {"acesup", 4, 0},
    {"gaps", 5, 0},
    {"empty", 6, 0},
    {"emptystock", 7, 0},
    {"emptystockwaste", 8, 0},
    {"downinsuit", 9, 0},
    {"downalternating", 10, 0},
    {"samerank", 11, 0},
    {"sorted", 12, 0},
    {"tableau", 13, 0},
    {"upinsuit", 14, 0},
    {"upinsequence", 15, 0},
    {"puzzle", 16, 0},
    {"blockten", 17, 0},
    {"kingsinthecorners", 18, 0},
    {"kingsway", 19, 0},
    {"marriage", 20, 0},
    {"maze", 21, 0},
    {"octave", 22, 0},
    {"queens", 23, 0},
    {"spacesandaces", 24, 0},
    {"foundationsonly", 25, 0},
    {"allfoundations", 26, 0},
};

const kovKeyword kScoring[] = {
    {"foundations", 1, 0},
    {"discard", 2, 0},
    {"emptystock", 3, 0},
    {"gaps", 4, 0},
    {"waste", 5, 0},
    {"golf", 6, 0},
    {"kingtut", 7, 0},
    {"spider", 8, 0},
    {"downinsuit", 9, 0},
    {"downalternating", 10, 0},
    {"samerank", 11, 0},
    {"sorted", 12, 0},
    {"tableau", 13, 0},
    {"upinsuit", 14, 0},
    {"forwards", 15, 0},
    {"puzzle", 16, 0},
    {"kingsinthecorners", 17, 0},
    {"kingsway", 18, 0},
    {"marriage", 19, 0},
    {"maze", 20, 0},
    {"octave", 21, 0},
    {"spacesandaces", 22, 0},
};

const kovKeyword kCardType[] = {
    {"onesuit", kovCardOneSuit, 0},
    {"twosuits", kovCardTwoSuits, 0},
    {"chinese", kovCardThreeSuits, 0},
    {"piquet", kovCardPiquet, 0},
    {"euchre", kovCardEuchre, 0},
    {"nokings", kovCardNoKings, 0},
    {"nokingsqueens", kovCardNoKings | kovCardNoQueens, 0},
    {"amazons", kovCardAmazons, 0},
};

const kovKeyword kShuffle[] = {
    {"freecell", 1, 0},
};

const kovKeyword kDealMethod[] = {
    {"broad", 1, 0},          {"deep", 2, 0},           {"reverse", 3, 0},
    {"grow", 4, 0},           {"base", 5, 0},           {"matchall", 6, 0},
    {"downfirst", 7, 0},      {"autobase", 8, 0},       {"autofill", 9, 0},
    {"autorow", 10, 0},       {"autorowfill", 11, 0},   {"dummy", 12, 0},
    {"revealtop", 13, 0},     {"splitdeck", 14, 0},     {"yukon", 15, 0},
    {"nestor", 16, 0},        {"alliance", 17, 0},      {"annodomini", 18, 0},
    {"archway", 19, 0},       {"bakersdozen", 20, 0},   {"brisbane", 21, 0},
    {"citadel", 22, 0},       {"cloverleaf", 23, 0},    {"doublefives", 24, 0},
    {"doubleorquits", 25, 0}, {"exit", 26, 0},          {"fiveanddiamond", 27, 0},
    {"floradora", 28, 0},     {"frog", 29, 0},          {"hypotenuse", 30, 0},
    {"intelligence", 31, 0},  {"interregnum", 32, 0},   {"kings", 33, 0},
    {"marriage", 34, 0},      {"microbe", 35, 0},       {"nationale", 36, 0},
    {"needle", 37, 0},        {"numeration", 38, 0},    {"openpeek", 39, 0},
    {"primeminister", 40, 0}, {"princeserg", 41, 0},    {"rightandleft", 42, 0},
    {"rittenhouse", 43, 0},   {"samara", 44, 0},        {"seniorwrangler", 45, 0},
    {"speculation", 46, 0},   {"suityourself", 47, 0},  {"suspenseful", 48, 0},
    {"thatcher", 49, 0},      {"thirteenpacks", 50, 0},
};

// Codes 8 and 21 have no keyword.
const kovKeyword kAction[] = {
    {"redealtableau", 1, 0},
    {"redealfans", 2, 0},
    {"redealcruel", 3, 0},
    {"redealperseverance", 4, 0},
    {"redealgaps", 5, 0},
    {"redealmontana", 6, 0},
    {"redealsthelena", 7, 0},
    {"refreshstock", 9, 0},
    {"refreshstockfromreservewaste", 10, 0},
    {"refreshstockfromtableau", 11, 0},
    {"refreshstockfromtableaupiles", 12, 0},
    {"dealstocktowaste", 13, 0},
    {"dealstocktowasterush", 14, 0},
    {"dealstocktoreservetowaste", 15, 0},
    {"dealstocktotableau", 16, 0},
    {"dealstocktoreserve", 17, 0},
    {"dealspider", 18, 0},
    {"dealfivepiles", 19, 0},
    {"dealvirginiareel", 20, 0},
    {"movecardtotop", 22, 0},
    {"matchrank", 23, 0},
    {"match13", 24, 0},
    {"match14", 25, 0},
    {"match15", 26, 0},
    {"matchnear", 27, 0},
    {"comparesuit", 28, 0},
    {"redealintelligence", 29, 0},
    {"redealcrescent", 30, 0},
    {"redealsevenbyseven", 31, 0},
    {"fillmontecarlo", 32, 0},
    {"openpack", 33, 0},
    {"refreshstocktournament", 34, 0},
    {"dealstocktotableau2", 35, 0},
    {"dealstocktotableau3", 36, 0},
    {"dealstocktotableau4", 37, 0},
    {"dealstocktospace", 38, 0},
    {"dealstocktononspace", 39, 0},
    {"dealalgerian", 40, 0},
    {"matchsuitorrank", 41, 0},
    {"match10", 42, 0},
    {"matchelevens", 43, 0},
    {"revealmatchrank", 44, 0},
    {"dealstocktoreserverepeat", 45, 0},
    {"redealrainbow", 46, 0},
    {"redealseniorwrangler", 47, 0},
    {"dealdoublefives", 48, 0},
    {"fillfourteens", 49, 0},
    {"match15aces", 50, 0},
    {"matchadjacent", 51, 0},
    {"movecardtobottom", 52, 0},
    {"matchexit", 53, 0},
    {"dealcone", 54, 0},
    {"refreshstockfromtableaureverse", 55, 0},
    {"dealamazons", 56, 0},
    {"reveal", 57, 0},
    {"dealkingsway", 58, 0},
    {"match10pairs", 59, 0},
    {"groupfifteens", 60, 0},
    {"refreshstockfromreserves", 61, 0},
    {"match13pairs", 62, 0},
    {"matchblockten", 63, 0},
    {"matchmarriage", 64, 0},
    {"matchrankordealtableau", 65, 0},
    {"dealstocktosamewaste", 66, 0},
    {"dealmatrimony", 67, 0},
    {"dealsaliclaw", 68, 0},
    {"reveallastchance", 69, 0},
    {"groupeighteens", 70, 0},
    {"match13ordealstock", 71, 0},
    {"refreshstockfromwastes", 72, 0},
    {"matchdozen", 73, 0},
    {"matchnines", 74, 0},
    {"matchtens", 75, 0},
    {"matchseventeens", 76, 0},
    {"matchsixteens", 77, 0},
    {"match14orfillspace", 78, 0},
    {"redealripple", 79, 0},
    {"matchbackwards", 80, 0},
    {"dealstocktotableaureserve", 81, 0},
    {"refreshstockfromreservetableau", 82, 0},
    {"redealdemonfan", 83, 0},
    {"dealstocktononbase", 84, 0},
    {"matchrankandcolor", 85, 0},
    {"matchconsecutive", 86, 0},
    {"forcemove", 87, 0},
};

// An AUTOPLAY element without a known type still switches automatic play on (code 1).
const kovKeyword kAutoPlay[] = {
    {"none", 0, 0},          {"balanced", 2, 0}, {"wholesuit", 3, 0},
    {"wholesequence", 4, 0}, {"reserves", 5, 0},
};

const kovKeyword kForce[] = {
    {"revealtopcard", 1, 0},
    {"revealtopreserve", 2, 0},
    {"revealtableaurow", 3, 0},
    {"fillspacefromreserve", 4, 0},
    {"fillspacefromreservereveal", 5, 0},
    {"fillspacefromstock", 6, 0},
    {"fillspacefromstock2", 7, 0},
    {"fillspacefromstock3", 8, 0},
    {"fillspacefromstock4", 9, 0},
    {"fillspacefromstockwaste", 10, 0},
    {"fillspacefromwaste", 11, 0},
    {"fillspacefromwastestock", 12, 0},
    {"fillspacefromwastestock4", 13, 0},
    {"fillspacefromwastestock6", 14, 0},
    {"fillspacefromstockandreveal", 15, 0},
    {"fillspacefromstockwasteandreveal", 16, 0},
    {"fillreservefromwastestock", 17, 0},
    {"fillreservefromstockwaste", 18, 0},
    {"fillreservefromstock", 19, 0},
    {"movetableauleft", 20, 0},
    {"movetableauright", 21, 0},
    {"removerankset", 22, 0},
    {"britishconstitution", 23, 0},
    {"clock", 24, 0},
    {"fort", 25, 0},
    {"foursome", 26, 0},
    {"headsandtails", 27, 0},
    {"hiddentreasures", 28, 0},
    {"indianpatience", 29, 0},
    {"interment", 30, 0},
    {"monaco", 31, 0},
    {"octave", 32, 0},
    {"pigtail", 33, 0},
    {"qc", 34, 0},
    {"seniorwrangler", 35, 0},
    {"simplex", 36, 0},
    {"suspenseful", 37, 0},
    {"terrace", 38, 0},
    {"tetsol", 39, 0},
    {"undercover", 40, 0},
    {"undercovereasy", 41, 0},
};

const kovKeyword kUpdate[] = {
    {"freecell", 1, 0},        {"seatowers", 2, 0},       {"pyramid", 3, 0},
    {"antares", 4, 0},         {"britishsquare", 5, 0},   {"crazyquilt", 6, 0},
    {"darwin", 7, 0},          {"doublefives", 8, 0},     {"dutchess", 9, 0},
    {"eightbyeight", 10, 0},   {"flow", 11, 0},           {"fortressmoat", 12, 0},
    {"freeparking", 13, 0},    {"gaps", 14, 0},           {"golf", 15, 0},
    {"grandduchess", 16, 0},   {"greatwheel", 17, 0},     {"harp", 18, 0},
    {"indianpatience", 19, 0}, {"kleinenapoleon", 20, 0}, {"knittingpairs", 21, 0},
    {"missmilligan", 22, 0},   {"moojub", 23, 0},         {"numeration", 24, 0},
    {"octave", 25, 0},         {"scorpiontowers", 26, 0}, {"solidsquare", 27, 0},
    {"suspenseful", 28, 0},    {"terrace", 29, 0},        {"trapdoor", 30, 0},
    {"twocastles", 31, 0},
};

const kovKeyword kFind[] = {
    {"nonspace", 1, 0},
    {"insuit", 2, 0},
    {"leftmost", 3, 0},
    {"stepping", 4, 0},
};

const kovKeyword kLegality[] = {
    {"foundationsets", 1, 0},
    {"accordion", 2, 0},
    {"alliance", 3, 0},
    {"amazons", 4, 0},
    {"annodomini", 5, 0},
    {"blind", 6, 0},
    {"britishconstitution", 7, 0},
    {"clock", 8, 0},
    {"doublefoundations", 9, 0},
    {"feistyfifteens", 10, 0},
    {"fixedbase", 11, 0},
    {"fortynine", 12, 0},
    {"forwards", 13, 0},
    {"fourteens", 14, 0},
    {"freeparking", 15, 0},
    {"giant", 16, 0},
    {"junction", 17, 0},
    {"kingsinthecorners", 18, 0},
    {"kingsway", 19, 0},
    {"knittingpairs", 20, 0},
    {"littleforty", 21, 0},
    {"littlespider", 22, 0},
    {"marriage", 23, 0},
    {"maze", 24, 0},
    {"microbe", 25, 0},
    {"montecarlo", 26, 0},
    {"moojub", 27, 0},
    {"numeration", 28, 0},
    {"ordertime", 29, 0},
    {"osmosis", 30, 0},
    {"plot", 31, 0},
    {"precedence", 32, 0},
    {"saliclaw", 33, 0},
    {"shifting", 34, 0},
    {"spacesandaces", 35, 0},
    {"sthelena", 36, 0},
    {"sticko", 37, 0},
    {"strategy", 38, 0},
    {"striptease", 39, 0},
    {"terrace", 40, 0},
    {"terraceeasy", 41, 0},
    {"tetsol", 42, 0},
    {"trapdoor", 43, 0},
    {"twistythirteens", 44, 0},
    {"virginiareel", 45, 0},
    {"zodiac", 46, 0},
};

const kovKeyword kKludge[] = {
    {"merci", 1, 0},          {"draw", 2, 0},       {"foundationswap", 3, 0}, {"orsamerank", 4, 0},
    {"tableaudiscard", 5, 0}, {"rightquick", 6, 0}, {"amazons", 7, 0},
};

// There is deliberately no numeral for the Ace, Jack, Queen or King.
const kovKeyword kRank[] = {
    {"ace", 1, 0},
    {"deuce", 2, 0},
    {"two", 2, 0},
    {"2", 2, 0},
    {"three", 3, 0},
    {"3", 3, 0},
    {"four", 4, 0},
    {"4", 4, 0},
    {"five", 5, 0},
    {"5", 5, 0},
    {"six", 6, 0},
    {"6", 6, 0},
    {"seven", 7, 0},
    {"7", 7, 0},
    {"eight", 8, 0},
    {"8", 8, 0},
    {"nine", 9, 0},
    {"9", 9, 0},
    {"ten", 10, 0},
    {"10", 10, 0},
    {"jack", 11, 0},
    {"queen", 12, 0},
    {"king", kovRankKing, 0},
    {"any", kovRankAny, 0},
    {"aceking", kovRankAceKing, 0},
    {"same", kovRankSame, 0},
    {"dynamic", kovRankDynamic, 0},
    {"foundation", kovRankFoundation, 0},
};

const kovKeyword kSuit[] = {
    {"red", kovSuitRed, 0},       {"black", kovSuitBlack, 0},       {"spades", kovSuitSpades, 0},
    {"hearts", kovSuitHearts, 0}, {"diamonds", kovSuitDiamonds, 0}, {"clubs", kovSuitClubs, 0},
};

const kovKeyword kPileFace[] = {
    {"up", kovFaceUp, 0},
    {"down", kovFaceDown, 0},
    {"top", kovFaceTop, 0},
};

const kovKeyword kSymbol[] = {
    {"nodeal", kovMarkerNoDeal, 0},      {"redeal", kovMarkerRedeal, 0},
    {"blank", kovMarkerBlank, 0},        {"none", kovMarkerNone, 0},
    {"nomove", kovMarkerHalfOutline, 0},
};

const kovKeyword kStartFace[] = {
    {"up", kovFaceUp, 0},
    {"down", kovFaceDown, 0},
    {"top", kovFaceTop, 0},
    {"even", kovFaceEven, 0},
    {"odd", kovFaceOdd, 0},
    // "one" .. "twelve" cards face down
    {"one", kovFaceOneDown, 0},
    {"two", kovFaceOneDown + 1, 0},
    {"three", kovFaceOneDown + 2, 0},
    {"four", kovFaceOneDown + 3, 0},
    {"five", kovFaceOneDown + 4, 0},
    {"six", kovFaceOneDown + 5, 0},
    {"seven", kovFaceOneDown + 6, 0},
    {"eight", kovFaceOneDown + 7, 0},
    {"nine", kovFaceOneDown + 8, 0},
    {"ten", kovFaceOneDown + 9, 0},
    {"eleven", kovFaceOneDown + 10, 0},
    {"twelve", kovFaceTwelveDown, 0},
    {"topdown", kovFaceTopDown, 0},
};

const kovKeyword kStartType[] = {
    {"increasing", kovStartIncreasing, 0},
    {"decreasing", kovStartDecreasing, 0},
    {"updown", kovStartUpDown, 0},
};

const kovKeyword kRuleType[] = {
    {"any", kovSequenceAny, kovPatternNone},
    {"upinsequence", kovSequenceUp, kovPatternNone},
    {"downinsequence", kovSequenceDown, kovPatternNone},
    {"upinsuit", kovSequenceUp, kovPatternInSuit},
    {"downinsuit", kovSequenceDown, kovPatternInSuit},
    {"upalternating", kovSequenceUp, kovPatternAlternating},
    {"downalternating", kovSequenceDown, kovPatternAlternating},
};

const kovKeyword kSequence[] = {
    {"any", kovSequenceAny, 0},
    {"up", kovSequenceUp, 0},
    {"down", kovSequenceDown, 0},
    {"same", kovSequenceSame, 0},
    {"upordown", kovSequenceUpOrDown, 0},
    {"uporsame", kovSequenceUpOrSame, 0},
    {"downorsame", kovSequenceDownOrSame, 0},
};

const kovKeyword kPattern[] = {
    {"insuit", kovPatternInSuit, 0},
    {"alternating", kovPatternAlternating, 0},
    {"incolor", kovPatternInColour, 0},
    {"differing", kovPatternDiffering, 0},
};

const kovKeyword kPositionType[] = {
    {"absolute", kovPositionAbsolute, 0}, {"left", kovPositionLeft, 0},
    {"center", kovPositionCenter, 0},     {"right", kovPositionRight, 0},
    {"across", kovPositionAcross, 0},     {"down", kovPositionDown, 0},
};

const kovKeyword kRotated[] = {
    {"all", kovRotatedAll, 0}, {"true", kovRotatedAll, 0},  {"false", kovRotatedNone, 0},
    {"odd", kovRotatedOdd, 0}, {"even", kovRotatedEven, 0},
};

const kovKeyword kSpreadType[] = {
    {"tableau", kovSpreadTableau, 0}, {"fan", kovSpreadFan, 0}, {"left", kovSpreadLeft, 0},
    {"right", kovSpreadRight, 0},     {"up", kovSpreadUp, 0},   {"down", kovSpreadDown, 0},
};

const kovKeyword kShortcutType[] = {
    {"numbers", kovShortcutNumbers, 0},
    {"letters", kovShortcutLetters, 0},
    {"custom", kovShortcutCustom, 0},
    {"grid", kovShortcutGrid, 0},
};

const kovKeyword kPileSet[] = {
    {"true", kovPileSetTrue, 0},
    {"false", kovPileSetFalse, 0},
};
} // namespace

KOV_TABLE(Goal, "goal", kGoal, 0);
KOV_TABLE(Scoring, "scoring", kScoring, 0);
KOV_TABLE(CardType, "card type", kCardType, 0);
KOV_TABLE(Shuffle, "shuffle", kShuffle, 0);
KOV_TABLE(DealMethod, "deal method", kDealMethod, 0);
KOV_TABLE(Action, "action", kAction, 0);
KOV_TABLE(AutoPlay, "autoplay", kAutoPlay, 1);
KOV_TABLE(Force, "force", kForce, 0);
KOV_TABLE(Update, "update", kUpdate, 0);
KOV_TABLE(FindType, "find", kFind, 0);
KOV_TABLE(Legality, "legality", kLegality, 0);
KOV_TABLE(Kludge, "kludge", kKludge, 0);
KOV_TABLE(Rank, "rank", kRank, 0);
KOV_TABLE(Suit, "suit", kSuit, 0);
KOV_TABLE(PileFace, "pile face", kPileFace, kovFaceAsTheyAre);
KOV_TABLE(Symbol, "symbol", kSymbol, kovMarkerNone);
KOV_TABLE(StartFace, "start face", kStartFace, kovFaceUp);
KOV_TABLE(StartType, "start type", kStartType, kovStartConstant);
KOV_TABLE(RuleType, "rule type", kRuleType, 0);
KOV_TABLE(Sequence, "sequence", kSequence, 0);
KOV_TABLE(Pattern, "pattern", kPattern, 0);
KOV_TABLE(PositionType, "position type", kPositionType, kovPositionAbsolute);
KOV_TABLE(Rotated, "rotation", kRotated, kovRotatedNone);
KOV_TABLE(SpreadType, "spread type", kSpreadType, kovSpreadNone);
KOV_TABLE(ShortcutType, "shortcut type", kShortcutType, -1);
KOV_TABLE(PileSet, "pile set", kPileSet, -1);

bool kovKeywordTable::Equal(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    for (; *p != 0 && *q != 0; ++p, ++q)
        if (LowerAscii(*p) != LowerAscii(*q))
            return false;
    return *p == *q;
}

const kovKeyword* kovKeywordTable::Find(const char* text) const
{
    if (text == nullptr)
        return nullptr;
    for (size_t i = 0; i < mCount; ++i)
        if (Equal(text, mRows[i].word))
            return &mRows[i];
    return nullptr;
}

bool kovKeywordTable::Find(const char* text, int32_t& code) const
{
    const kovKeyword* row = Find(text);
    code = row != nullptr ? row->code : mFallback;
    return row != nullptr;
}

int32_t kovKeywordTable::Lookup(const char* text) const
{
    int32_t code = 0;
    Find(text, code);
    return code;
}
