/*
 * Translates the words that describe a card game's rules into the integer codes the engine works
 * with. Constant rows pair a word with its code, and KOV_TABLE wraps each row array in a static
 * kovKeywordTable that also carries a fallback code. A query goes from Lookup to the two-argument
 * Find, then to the row search, which compares words through Equal without regard to ASCII case.
 * Null or unknown text ends in the table's fallback, so only the Find methods tell a real match
 * from a default. The tables are constant and queries change nothing in them. Compile-time checks
 * tie the row order of the numbered tables to their code ranges, so a new row must go in at the
 * position of its code.
 */
#include "engine/model/kovKeywordTable.h"

#include "engine/model/kovBehaviourCodes.h"

#include <iterator>

namespace {
// Folds A to Z by plain arithmetic instead of tolower, so the result does not depend on the
// locale. 'G' is 71, and 71 - 65 + 97 gives 103, which is 'g'. Digits, punctuation and bytes above
// 127 come back unchanged.
unsigned char LowerAscii(unsigned char c)
{
    // The subtraction and addition are done in int, hence the cast back to unsigned char. The
    // largest result is 'z', so nothing is lost.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Defines one static table member. The row count comes from sizeof on the array, so rows must be
// the array itself; a pointer would give a wrong count. The caller supplies the closing semicolon,
// and the member must be declared in the class under the same name.
#define KOV_TABLE(member, name, rows, fallback)                                                    \
    const kovKeywordTable kovKeywordTable::member(name, rows, sizeof(rows) / sizeof(rows[0]),      \
                                                  fallback)

// Rows stand in ascending code order because Covers rejects any other order. The third value is 0
// here, as the word needs nothing beyond its code.
constexpr kovKeyword kGoal[] = {
    {"foundations", kovGoalFoundations, 0},
    {"discard", kovGoalDiscard, 0},
    {"waste", kovGoalWaste, 0},
    {"acesup", kovGoalAcesUp, 0},
    {"gaps", kovGoalGaps, 0},
    {"empty", kovGoalEmpty, 0},
    {"emptystock", kovGoalEmptyStock, 0},
    {"emptystockwaste", kovGoalEmptyStockWaste, 0},
    {"downinsuit", kovGoalDownInSuit, 0},
    {"downalternating", kovGoalDownAlternating, 0},
    {"samerank", kovGoalSameRank, 0},
    {"sorted", kovGoalSorted, 0},
    {"tableau", kovGoalTableau, 0},
    {"upinsuit", kovGoalUpInSuit, 0},
    {"upinsequence", kovGoalUpInSequence, 0},
    {"puzzle", kovGoalPuzzle, 0},
    {"blockten", kovGoalBlockTen, 0},
    {"kingsinthecorners", kovGoalKingsInTheCorners, 0},
    {"kingsway", kovGoalKingsway, 0},
    {"marriage", kovGoalMarriage, 0},
    {"maze", kovGoalMaze, 0},
    {"octave", kovGoalOctave, 0},
    {"queens", kovGoalQueens, 0},
    {"spacesandaces", kovGoalSpacesAndAces, 0},
    {"foundationsonly", kovGoalFoundationsOnly, 0},
    {"allfoundations", kovGoalAllFoundations, 0},
};

// Many words repeat those of kGoal but lead to a separate set of codes. A word therefore has a
// meaning only together with its table, and a goal code must not be passed where a scoring code is
// expected.
constexpr kovKeyword kScoring[] = {
    {"foundations", kovScoreFoundations, 0},
    {"discard", kovScoreDiscard, 0},
    {"emptystock", kovScoreEmptyStock, 0},
    {"gaps", kovScoreGaps, 0},
    {"waste", kovScoreWaste, 0},
    {"golf", kovScoreGolf, 0},
    {"kingtut", kovScoreKingTut, 0},
    {"spider", kovScoreSpider, 0},
    {"downinsuit", kovScoreDownInSuit, 0},
    {"downalternating", kovScoreDownAlternating, 0},
    {"samerank", kovScoreSameRank, 0},
    {"sorted", kovScoreSorted, 0},
    {"tableau", kovScoreTableau, 0},
    {"upinsuit", kovScoreUpInSuit, 0},
    {"forwards", kovScoreForwards, 0},
    {"puzzle", kovScorePuzzle, 0},
    {"kingsinthecorners", kovScoreKingsInTheCorners, 0},
    {"kingsway", kovScoreKingsway, 0},
    {"marriage", kovScoreMarriage, 0},
    {"maze", kovScoreMaze, 0},
    {"octave", kovScoreOctave, 0},
    {"spacesandaces", kovScoreSpacesAndAces, 0},
};

// These codes can be combined: "nokingsqueens" is the OR of two others. A value read from this
// table should be tested bit by bit for such parts, not only compared as a whole. Combined values
// do not form a gapless range, so the table has no Covers check.
constexpr kovKeyword kCardType[] = {
    {"onesuit", kovCardOneSuit, 0},
    {"twosuits", kovCardTwoSuits, 0},
    {"chinese", kovCardThreeSuits, 0},
    {"piquet", kovCardPiquet, 0},
    {"euchre", kovCardEuchre, 0},
    {"nokings", kovCardNoKings, 0},
    {"nokingsqueens", kovCardNoKings | kovCardNoQueens, 0},
    {"amazons", kovCardAmazons, 0},
};

// The numbered shuffle has to be asked for by this one word; other text, or none, selects the
// random shuffle through the fallback.
constexpr kovKeyword kShuffle[] = {
    {"freecell", kovShuffleNumbered, 0},
};

// The general methods come first and those tied to particular layouts follow, but the order that
// counts is that of the codes. A method added at the end also needs kovDealLastMethod moved, or
// the check below stops the build.
constexpr kovKeyword kDealMethod[] = {
    {"broad", kovDealBroad, 0},
    {"deep", kovDealDeep, 0},
    {"reverse", kovDealReverse, 0},
    {"grow", kovDealGrow, 0},
    {"base", kovDealBase, 0},
    {"matchall", kovDealMatchAll, 0},
    {"downfirst", kovDealDownFirst, 0},
    {"autobase", kovDealAutoBase, 0},
    {"autofill", kovDealAutoFill, 0},
    {"autorow", kovDealAutoRow, 0},
    {"autorowfill", kovDealAutoRowFill, 0},
    {"dummy", kovDealDummy, 0},
    {"revealtop", kovDealRevealTop, 0},
    {"splitdeck", kovDealSplitDeck, 0},
    {"yukon", kovDealYukon, 0},
    {"nestor", kovDealNestor, 0},
    {"alliance", kovDealAlliance, 0},
    {"annodomini", kovDealAnnoDomini, 0},
    {"archway", kovDealArchway, 0},
    {"bakersdozen", kovDealBakersDozen, 0},
    {"brisbane", kovDealBrisbane, 0},
    {"citadel", kovDealCitadel, 0},
    {"cloverleaf", kovDealCloverleaf, 0},
    {"doublefives", kovDealDoubleFives, 0},
    {"doubleorquits", kovDealDoubleOrQuits, 0},
    {"exit", kovDealExit, 0},
    {"fiveanddiamond", kovDealFiveAndDiamond, 0},
    {"floradora", kovDealFloradora, 0},
    {"frog", kovDealFrog, 0},
    {"hypotenuse", kovDealHypotenuse, 0},
    {"intelligence", kovDealIntelligence, 0},
    {"interregnum", kovDealInterregnum, 0},
    {"kings", kovDealKings, 0},
    {"marriage", kovDealMarriage, 0},
    {"microbe", kovDealMicrobe, 0},
    {"nationale", kovDealNationale, 0},
    {"needle", kovDealNeedle, 0},
    {"numeration", kovDealNumeration, 0},
    {"openpeek", kovDealOpenPeek, 0},
    {"primeminister", kovDealPrimeMinister, 0},
    {"princeserg", kovDealPrinceSerg, 0},
    {"rightandleft", kovDealRightAndLeft, 0},
    {"rittenhouse", kovDealRittenhouse, 0},
    {"samara", kovDealSamara, 0},
    {"seniorwrangler", kovDealSeniorWrangler, 0},
    {"speculation", kovDealSpeculation, 0},
    {"suityourself", kovDealSuitYourself, 0},
    {"suspenseful", kovDealSuspenseful, 0},
    {"thatcher", kovDealThatcher, 0},
    {"thirteenpacks", kovDealThirteenPacks, 0},
};

// Codes 8 and 21 have no keyword.
constexpr kovKeyword kAction[] = {
    {"redealtableau", kovActionRedealTableau, 0},
    {"redealfans", kovActionRedealFans, 0},
    {"redealcruel", kovActionRedealCruel, 0},
    {"redealperseverance", kovActionRedealPerseverance, 0},
    {"redealgaps", kovActionRedealGaps, 0},
    {"redealmontana", kovActionRedealMontana, 0},
    {"redealsthelena", kovActionRedealStHelena, 0},
    {"refreshstock", kovActionRefreshStock, 0},
    {"refreshstockfromreservewaste", kovActionRefreshStockFromReserveWaste, 0},
    {"refreshstockfromtableau", kovActionRefreshStockFromTableau, 0},
    {"refreshstockfromtableaupiles", kovActionRefreshStockFromTableauPiles, 0},
    {"dealstocktowaste", kovActionDealStockToWaste, 0},
    {"dealstocktowasterush", kovActionDealStockToWasteRush, 0},
    {"dealstocktoreservetowaste", kovActionDealStockToReserveToWaste, 0},
    {"dealstocktotableau", kovActionDealStockToTableau, 0},
    {"dealstocktoreserve", kovActionDealStockToReserve, 0},
    {"dealspider", kovActionDealSpider, 0},
    {"dealfivepiles", kovActionDealFivePiles, 0},
    {"dealvirginiareel", kovActionDealVirginiaReel, 0},
    {"movecardtotop", kovActionMoveCardToTop, 0},
    {"matchrank", kovActionMatchRank, 0},
    {"match13", kovActionMatch13, 0},
    {"match14", kovActionMatch14, 0},
    {"match15", kovActionMatch15, 0},
    {"matchnear", kovActionMatchNear, 0},
    {"comparesuit", kovActionCompareSuit, 0},
    {"redealintelligence", kovActionRedealIntelligence, 0},
    {"redealcrescent", kovActionRedealCrescent, 0},
    {"redealsevenbyseven", kovActionRedealSevenBySeven, 0},
    {"fillmontecarlo", kovActionFillMonteCarlo, 0},
    {"openpack", kovActionOpenPack, 0},
    {"refreshstocktournament", kovActionRefreshStockTournament, 0},
    {"dealstocktotableau2", kovActionDealStockToTableau2, 0},
    {"dealstocktotableau3", kovActionDealStockToTableau3, 0},
    {"dealstocktotableau4", kovActionDealStockToTableau4, 0},
    {"dealstocktospace", kovActionDealStockToSpace, 0},
    {"dealstocktononspace", kovActionDealStockToNonSpace, 0},
    {"dealalgerian", kovActionDealAlgerian, 0},
    {"matchsuitorrank", kovActionMatchSuitOrRank, 0},
    {"match10", kovActionMatch10, 0},
    {"matchelevens", kovActionMatchElevens, 0},
    {"revealmatchrank", kovActionRevealMatchRank, 0},
    {"dealstocktoreserverepeat", kovActionDealStockToReserveRepeat, 0},
    {"redealrainbow", kovActionRedealRainbow, 0},
    {"redealseniorwrangler", kovActionRedealSeniorWrangler, 0},
    {"dealdoublefives", kovActionDealDoubleFives, 0},
    {"fillfourteens", kovActionFillFourteens, 0},
    {"match15aces", kovActionMatch15Aces, 0},
    {"matchadjacent", kovActionMatchAdjacent, 0},
    {"movecardtobottom", kovActionMoveCardToBottom, 0},
    {"matchexit", kovActionMatchExit, 0},
    {"dealcone", kovActionDealCone, 0},
    {"refreshstockfromtableaureverse", kovActionRefreshStockFromTableauReverse, 0},
    {"dealamazons", kovActionDealAmazons, 0},
    {"reveal", kovActionReveal, 0},
    {"dealkingsway", kovActionDealKingsway, 0},
    {"match10pairs", kovActionMatch10Pairs, 0},
    {"groupfifteens", kovActionGroupFifteens, 0},
    {"refreshstockfromreserves", kovActionRefreshStockFromReserves, 0},
    {"match13pairs", kovActionMatch13Pairs, 0},
    {"matchblockten", kovActionMatchBlockTen, 0},
    {"matchmarriage", kovActionMatchMarriage, 0},
    {"matchrankordealtableau", kovActionMatchRankOrDealTableau, 0},
    {"dealstocktosamewaste", kovActionDealStockToSameWaste, 0},
    {"dealmatrimony", kovActionDealMatrimony, 0},
    {"dealsaliclaw", kovActionDealSaliclaw, 0},
    {"reveallastchance", kovActionRevealLastChance, 0},
    {"groupeighteens", kovActionGroupEighteens, 0},
    {"match13ordealstock", kovActionMatch13OrDealStock, 0},
    {"refreshstockfromwastes", kovActionRefreshStockFromWastes, 0},
    {"matchdozen", kovActionMatchDozen, 0},
    {"matchnines", kovActionMatchNines, 0},
    {"matchtens", kovActionMatchTens, 0},
    {"matchseventeens", kovActionMatchSeventeens, 0},
    {"matchsixteens", kovActionMatchSixteens, 0},
    {"match14orfillspace", kovActionMatch14OrFillSpace, 0},
    {"redealripple", kovActionRedealRipple, 0},
    {"matchbackwards", kovActionMatchBackwards, 0},
    {"dealstocktotableaureserve", kovActionDealStockToTableauReserve, 0},
    {"refreshstockfromreservetableau", kovActionRefreshStockFromReserveTableau, 0},
    {"redealdemonfan", kovActionRedealDemonFan, 0},
    {"dealstocktononbase", kovActionDealStockToNonBase, 0},
    {"matchrankandcolor", kovActionMatchRankAndColor, 0},
    {"matchconsecutive", kovActionMatchConsecutive, 0},
    {"forcemove", kovActionForceMove, 0},
};

// An AUTOPLAY element without a known type still switches plain automatic play on.
constexpr kovKeyword kAutoPlay[] = {
    {"none", kovAutoPlayNone, 0},           {"balanced", kovAutoPlayBalanced, 0},
    {"wholesuit", kovAutoPlayWholeSuit, 0}, {"wholesequence", kovAutoPlayWholeSequence, 0},
    {"reserves", kovAutoPlayReserves, 0},
};

// Several words are the beginning of others, such as "fillspacefromstock" and
// "fillspacefromstock2". That does no harm, because Equal accepts a word only when both strings
// end together, so the shorter word cannot capture the longer one.
constexpr kovKeyword kForce[] = {
    {"revealtopcard", kovForceRevealTopCard, 0},
    {"revealtopreserve", kovForceRevealTopReserve, 0},
    {"revealtableaurow", kovForceRevealTableauRow, 0},
    {"fillspacefromreserve", kovForceFillSpaceFromReserve, 0},
    {"fillspacefromreservereveal", kovForceFillSpaceFromReserveReveal, 0},
    {"fillspacefromstock", kovForceFillSpaceFromStock, 0},
    {"fillspacefromstock2", kovForceFillSpaceFromStock2, 0},
    {"fillspacefromstock3", kovForceFillSpaceFromStock3, 0},
    {"fillspacefromstock4", kovForceFillSpaceFromStock4, 0},
    {"fillspacefromstockwaste", kovForceFillSpaceFromStockWaste, 0},
    {"fillspacefromwaste", kovForceFillSpaceFromWaste, 0},
    {"fillspacefromwastestock", kovForceFillSpaceFromWasteStock, 0},
    {"fillspacefromwastestock4", kovForceFillSpaceFromWasteStock4, 0},
    {"fillspacefromwastestock6", kovForceFillSpaceFromWasteStock6, 0},
    {"fillspacefromstockandreveal", kovForceFillSpaceFromStockAndReveal, 0},
    {"fillspacefromstockwasteandreveal", kovForceFillSpaceFromStockWasteAndReveal, 0},
    {"fillreservefromwastestock", kovForceFillReserveFromWasteStock, 0},
    {"fillreservefromstockwaste", kovForceFillReserveFromStockWaste, 0},
    {"fillreservefromstock", kovForceFillReserveFromStock, 0},
    {"movetableauleft", kovForceMoveTableauLeft, 0},
    {"movetableauright", kovForceMoveTableauRight, 0},
    {"removerankset", kovForceRemoveRankSet, 0},
    {"britishconstitution", kovForceBritishConstitution, 0},
    {"clock", kovForceClock, 0},
    {"fort", kovForceFort, 0},
    {"foursome", kovForceFoursome, 0},
    {"headsandtails", kovForceHeadsAndTails, 0},
    {"hiddentreasures", kovForceHiddenTreasures, 0},
    {"indianpatience", kovForceIndianPatience, 0},
    {"interment", kovForceInterment, 0},
    {"monaco", kovForceMonaco, 0},
    {"octave", kovForceOctave, 0},
    {"pigtail", kovForcePigtail, 0},
    {"qc", kovForceQC, 0},
    {"seniorwrangler", kovForceSeniorWrangler, 0},
    {"simplex", kovForceSimplex, 0},
    {"suspenseful", kovForceSuspenseful, 0},
    {"terrace", kovForceTerrace, 0},
    {"tetsol", kovForceTetsol, 0},
    {"undercover", kovForceUndercover, 0},
    {"undercovereasy", kovForceUndercoverEasy, 0},
};

// Words such as "octave", "terrace" and "suspenseful" also occur in other tables. A game that
// needs several special behaviours has to name each in its own setting, since a match here affects
// the update code alone.
constexpr kovKeyword kUpdate[] = {
    {"freecell", kovUpdateFreeCell, 0},
    {"seatowers", kovUpdateSeaTowers, 0},
    {"pyramid", kovUpdatePyramid, 0},
    {"antares", kovUpdateAntares, 0},
    {"britishsquare", kovUpdateBritishSquare, 0},
    {"crazyquilt", kovUpdateCrazyQuilt, 0},
    {"darwin", kovUpdateDarwin, 0},
    {"doublefives", kovUpdateDoubleFives, 0},
    {"dutchess", kovUpdateDutchess, 0},
    {"eightbyeight", kovUpdateEightByEight, 0},
    {"flow", kovUpdateFlow, 0},
    {"fortressmoat", kovUpdateFortressMoat, 0},
    {"freeparking", kovUpdateFreeParking, 0},
    {"gaps", kovUpdateGaps, 0},
    {"golf", kovUpdateGolf, 0},
    {"grandduchess", kovUpdateGrandDuchess, 0},
    {"greatwheel", kovUpdateGreatWheel, 0},
    {"harp", kovUpdateHarp, 0},
    {"indianpatience", kovUpdateIndianPatience, 0},
    {"kleinenapoleon", kovUpdateKleineNapoleon, 0},
    {"knittingpairs", kovUpdateKnittingPairs, 0},
    {"missmilligan", kovUpdateMissMilligan, 0},
    {"moojub", kovUpdateMoojub, 0},
    {"numeration", kovUpdateNumeration, 0},
    {"octave", kovUpdateOctave, 0},
    {"scorpiontowers", kovUpdateScorpionTowers, 0},
    {"solidsquare", kovUpdateSolidSquare, 0},
    {"suspenseful", kovUpdateSuspenseful, 0},
    {"terrace", kovUpdateTerrace, 0},
    {"trapdoor", kovUpdateTrapdoor, 0},
    {"twocastles", kovUpdateTwoCastles, 0},
};

// There is no word for the plain search; leaving the type out gives kovFindNone.
constexpr kovKeyword kFind[] = {
    {"nonspace", kovFindNonSpace, 0},
    {"insuit", kovFindInSuit, 0},
    {"leftmost", kovFindLeftmost, 0},
    {"stepping", kovFindStepping, 0},
};

// The general rule "foundationsets" holds the first code and is the lower bound of the range
// check. An unknown word yields kovLegalityNone, so a misspelt rule is read as no special rule
// unless the caller looks at the result of Find.
constexpr kovKeyword kLegality[] = {
    {"foundationsets", kovLegalityFoundationSets, 0},
    {"accordion", kovLegalityAccordion, 0},
    {"alliance", kovLegalityAlliance, 0},
    {"amazons", kovLegalityAmazons, 0},
    {"annodomini", kovLegalityAnnoDomini, 0},
    {"blind", kovLegalityBlind, 0},
    {"britishconstitution", kovLegalityBritishConstitution, 0},
    {"clock", kovLegalityClock, 0},
    {"doublefoundations", kovLegalityDoubleFoundations, 0},
    {"feistyfifteens", kovLegalityFeistyFifteens, 0},
    {"fixedbase", kovLegalityFixedBase, 0},
    {"fortynine", kovLegalityFortyNine, 0},
    {"forwards", kovLegalityForwards, 0},
    {"fourteens", kovLegalityFourteens, 0},
    {"freeparking", kovLegalityFreeParking, 0},
    {"giant", kovLegalityGiant, 0},
    {"junction", kovLegalityJunction, 0},
    {"kingsinthecorners", kovLegalityKingsInTheCorners, 0},
    {"kingsway", kovLegalityKingsway, 0},
    {"knittingpairs", kovLegalityKnittingPairs, 0},
    {"littleforty", kovLegalityLittleForty, 0},
    {"littlespider", kovLegalityLittleSpider, 0},
    {"marriage", kovLegalityMarriage, 0},
    {"maze", kovLegalityMaze, 0},
    {"microbe", kovLegalityMicrobe, 0},
    {"montecarlo", kovLegalityMonteCarlo, 0},
    {"moojub", kovLegalityMoojub, 0},
    {"numeration", kovLegalityNumeration, 0},
    {"ordertime", kovLegalityOrderTime, 0},
    {"osmosis", kovLegalityOsmosis, 0},
    {"plot", kovLegalityPlot, 0},
    {"precedence", kovLegalityPrecedence, 0},
    {"saliclaw", kovLegalitySaliclaw, 0},
    {"shifting", kovLegalityShifting, 0},
    {"spacesandaces", kovLegalitySpacesAndAces, 0},
    {"sthelena", kovLegalityStHelena, 0},
    {"sticko", kovLegalitySticko, 0},
    {"strategy", kovLegalityStrategy, 0},
    {"striptease", kovLegalityStriptease, 0},
    {"terrace", kovLegalityTerrace, 0},
    {"terraceeasy", kovLegalityTerraceEasy, 0},
    {"tetsol", kovLegalityTetsol, 0},
    {"trapdoor", kovLegalityTrapdoor, 0},
    {"twistythirteens", kovLegalityTwistyThirteens, 0},
    {"virginiareel", kovLegalityVirginiaReel, 0},
    {"zodiac", kovLegalityZodiac, 0},
};

// One lookup gives one code, so these exceptions cannot be joined in a single word.
constexpr kovKeyword kKludge[] = {
    {"merci", kovKludgeMerci, 0},
    {"draw", kovKludgeDraw, 0},
    {"foundationswap", kovKludgeFoundationSwap, 0},
    {"orsamerank", kovKludgeOrSameRank, 0},
    {"tableaudiscard", kovKludgeTableauDiscard, 0},
    {"rightquick", kovKludgeRightQuick, 0},
    {"amazons", kovKludgeAmazons, 0},
};

// There is deliberately no numeral for the Ace, Jack, Queen or King.
constexpr kovKeyword kRank[] = {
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

// No word stands for any suit; that is the fallback. Lookup therefore gives the same answer for a
// missing suit and a misspelt one.
constexpr kovKeyword kSuit[] = {
    {"red", kovSuitRed, 0},       {"black", kovSuitBlack, 0},       {"spades", kovSuitSpades, 0},
    {"hearts", kovSuitHearts, 0}, {"diamonds", kovSuitDiamonds, 0}, {"clubs", kovSuitClubs, 0},
};

// Shares its three codes with kStartFace but accepts fewer words. "even", for example, is known
// there and unknown here, where it falls back to kovFaceAsTheyAre.
constexpr kovKeyword kPileFace[] = {
    {"up", kovFaceUp, 0},
    {"down", kovFaceDown, 0},
    {"top", kovFaceTop, 0},
};

// "none" has the same code as the fallback, so after Lookup an explicit "none" looks like missing
// text. The two-argument Find separates them by its return value.
constexpr kovKeyword kSymbol[] = {
    {"nodeal", kovMarkerNoDeal, 0},      {"redeal", kovMarkerRedeal, 0},
    {"blank", kovMarkerBlank, 0},        {"none", kovMarkerNone, 0},
    {"nomove", kovMarkerHalfOutline, 0},
};

// The number words are built as offsets from kovFaceOneDown, so word n has the code kovFaceOneDown
// + n - 1: "seven" gives kovFaceOneDown + 6. This relies on the codes in between being consecutive
// and used for nothing else. Numerals such as "7" are not accepted here, unlike in the rank table.
constexpr kovKeyword kStartFace[] = {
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

// A constant start has no word of its own; it is what the fallback gives.
constexpr kovKeyword kStartType[] = {
    {"increasing", kovStartIncreasing, 0},
    {"decreasing", kovStartDecreasing, 0},
    {"updown", kovStartUpDown, 0},
};

// Here one word sets two things, a sequence and a suit pattern, and the third value carries the
// pattern. "upinsuit" and "upalternating" share the code kovSequenceUp and differ only in that
// value. A caller that needs the pattern must use the Find that returns the row; Lookup and the
// other Find pass on the sequence code alone.
constexpr kovKeyword kRuleType[] = {
    {"any", kovSequenceAny, kovPatternNone},
    {"upinsequence", kovSequenceUp, kovPatternNone},
    {"downinsequence", kovSequenceDown, kovPatternNone},
    {"upinsuit", kovSequenceUp, kovPatternInSuit},
    {"downinsuit", kovSequenceDown, kovPatternInSuit},
    {"upalternating", kovSequenceUp, kovPatternAlternating},
    {"downalternating", kovSequenceDown, kovPatternAlternating},
};

// "any" is not the same as leaving the word out: it gives kovSequenceAny, while missing text gives
// kovSequenceNone.
constexpr kovKeyword kSequence[] = {
    {"any", kovSequenceAny, 0},
    {"up", kovSequenceUp, 0},
    {"down", kovSequenceDown, 0},
    {"same", kovSequenceSame, 0},
    {"upordown", kovSequenceUpOrDown, 0},
    {"uporsame", kovSequenceUpOrSame, 0},
    {"downorsame", kovSequenceDownOrSame, 0},
};

// Only the spelling "incolor" is listed, although the code is spelt InColour; "incolour" would
// fall back to kovPatternNone.
constexpr kovKeyword kPattern[] = {
    {"insuit", kovPatternInSuit, 0},
    {"alternating", kovPatternAlternating, 0},
    {"incolor", kovPatternInColour, 0},
    {"differing", kovPatternDiffering, 0},
};

// "absolute" repeats the fallback, so writing it out and leaving it out give the same code.
constexpr kovKeyword kPositionType[] = {
    {"absolute", kovPositionAbsolute, 0}, {"left", kovPositionLeft, 0},
    {"center", kovPositionCenter, 0},     {"right", kovPositionRight, 0},
    {"across", kovPositionAcross, 0},     {"down", kovPositionDown, 0},
};

// "all" and "true" are synonyms with one code. The mapping thus runs only from word to code; a
// code cannot be turned back into the word that was written.
constexpr kovKeyword kRotated[] = {
    {"all", kovRotatedAll, 0}, {"true", kovRotatedAll, 0},  {"false", kovRotatedNone, 0},
    {"odd", kovRotatedOdd, 0}, {"even", kovRotatedEven, 0},
};

// "left", "right" and "down" are position words too, with codes of their own. Take the code from
// the table that belongs to the setting being read.
constexpr kovKeyword kSpreadType[] = {
    {"tableau", kovSpreadTableau, 0}, {"fan", kovSpreadFan, 0}, {"left", kovSpreadLeft, 0},
    {"right", kovSpreadRight, 0},     {"up", kovSpreadUp, 0},   {"down", kovSpreadDown, 0},
};

// The fallback of this table is -1, so a caller must deal with that value before using the code as
// a choice of shortcut style.
constexpr kovKeyword kShortcutType[] = {
    {"numbers", kovShortcutNumbers, 0},
    {"letters", kovShortcutLetters, 0},
    {"custom", kovShortcutCustom, 0},
    {"grid", kovShortcutGrid, 0},
};

// A setting with three outcomes: "true", "false", and -1 when the text is missing or is neither
// word. A caller that treats the result as a plain bool would take -1 for true.
constexpr kovKeyword kPileSet[] = {
    {"true", kovPileSetTrue, 0},
    {"false", kovPileSetFalse, 0},
};

// The behaviours index their dispatch by these codes, so each numbered table must name every
// code of its range once, in order: the first and last codes as given, and no gaps but the
// codes that have no word.
template <size_t N>
constexpr bool Covers(const kovKeyword (&rows)[N], int32_t first, int32_t last, size_t gaps = 0)
{
    // Starts at 1 because each row is compared with the one before it. The test is <=, so a
    // repeated code fails just as a misplaced one does. With a single row the loop does not run.
    for (size_t i = 1; i < N; ++i)
        if (rows[i].code <= rows[i - 1].code)
            return false;
    // With strictly rising codes and both ends fixed, the row count alone shows how many codes are
    // absent. Codes 1, 2, 4, 5 for the range 1 to 5 give 4 + 1 == 5 with one gap allowed, and 4 !=
    // 5 with none. Only the number of gaps is checked, not which codes they are.
    return rows[0].code == first && rows[N - 1].code == last &&
           N + gaps == static_cast<size_t>(last - first + 1);
}

// Evaluated by the compiler, so a code added without its word, or a word in the wrong row, stops
// the build and costs nothing at run time.
static_assert(Covers(kGoal, kovGoalFoundations, kovGoalLast));
// Goal and scoring codes are checked apart, so extending one set does not require a row in the
// other.
static_assert(Covers(kScoring, kovScoreFoundations, kovScoreLast));
// First and last are the same code here: one row, and a range of last - first + 1 = 1.
static_assert(Covers(kShuffle, kovShuffleNumbered, kovShuffleNumbered));
static_assert(Covers(kDealMethod, kovDealBroad, kovDealLastMethod));
// Codes 8 and 21 are actions of no pile.
static_assert(Covers(kAction, kovActionRedealTableau, kovActionForceMove, 2));
// Plain automatic play has no word: it is what a present element without a type gives.
static_assert(Covers(kAutoPlay, kovAutoPlayNone, kovAutoPlayLast, 1));
// No gap is allowed for from here on, so each code between the two ends needs a word. A new last
// code means changing the upper bound in the check as well as adding the row.
static_assert(Covers(kForce, kovForceRevealTopCard, kovForceUndercoverEasy));
static_assert(Covers(kUpdate, kovUpdateFreeCell, kovUpdateTwoCastles));
static_assert(Covers(kFind, kovFindNonSpace, kovFindStepping));
static_assert(Covers(kLegality, kovLegalityFoundationSets, kovLegalityLast));
// Tables with synonyms or shared codes are left out of these checks because they could not pass:
// kRank lists code 2 three times, and the strict order test rejects the first repeat.
static_assert(Covers(kKludge, kovKludgeMerci, kovKludgeAmazons));
} // namespace

// The row arrays have static storage, so a row pointer handed out by Find stays valid for the
// whole run. The last argument is the code Lookup gives when no word matches.
KOV_TABLE(Goal, "goal", kGoal, kovGoalDefault);
KOV_TABLE(Scoring, "scoring", kScoring, kovScoreDefault);
// Zero means that no card type bit is set.
KOV_TABLE(CardType, "card type", kCardType, 0);
KOV_TABLE(Shuffle, "shuffle", kShuffle, kovShuffleRandom);
KOV_TABLE(DealMethod, "deal method", kDealMethod, kovDealDefault);
KOV_TABLE(Action, "action", kAction, kovActionNone);
// The fallback differs from the code of "none". Lookup on null text gives plain play, so whether
// the element exists at all has to be settled before asking this table.
KOV_TABLE(AutoPlay, "autoplay", kAutoPlay, kovAutoPlayPlain);
KOV_TABLE(Force, "force", kForce, kovForceNone);
KOV_TABLE(Update, "update", kUpdate, kovUpdateNone);
KOV_TABLE(FindType, "find", kFind, kovFindNone);
KOV_TABLE(Legality, "legality", kLegality, kovLegalityNone);
KOV_TABLE(Kludge, "kludge", kKludge, kovKludgeNone);
// "10" gives 10, but "11" is in no row and gives kovRankNone; the word "jack" is needed for 11.
KOV_TABLE(Rank, "rank", kRank, kovRankNone);
KOV_TABLE(Suit, "suit", kSuit, kovSuitAny);
KOV_TABLE(PileFace, "pile face", kPileFace, kovFaceAsTheyAre);
KOV_TABLE(Symbol, "symbol", kSymbol, kovMarkerNone);
// Unknown text means face up here, while the pile face table leaves the cards as they are. The two
// are not interchangeable even for the words they share.
KOV_TABLE(StartFace, "start face", kStartFace, kovFaceUp);
KOV_TABLE(StartType, "start type", kStartType, kovStartConstant);
// The fallback covers the sequence only. With no match there is no row to take a pattern from, so
// a caller reading the row must choose the pattern itself.
KOV_TABLE(RuleType, "rule type", kRuleType, kovSequenceNone);
KOV_TABLE(Sequence, "sequence", kSequence, kovSequenceNone);
KOV_TABLE(Pattern, "pattern", kPattern, kovPatternNone);
KOV_TABLE(PositionType, "position type", kPositionType, kovPositionAbsolute);
KOV_TABLE(Rotated, "rotation", kRotated, kovRotatedNone);
KOV_TABLE(SpreadType, "spread type", kSpreadType, kovSpreadNone);
// With -1 as the fallback, missing and unknown types are reported alike.
KOV_TABLE(ShortcutType, "shortcut type", kShortcutType, -1);
KOV_TABLE(PileSet, "pile set", kPileSet, -1);

// Compares two whole words, ignoring the case of ASCII letters only. It copies nothing and trims
// nothing, so "King" equals "king" but " king" does not.
bool kovKeywordTable::Equal(const char* a, const char* b)
{
    // Null equals nothing, not even another null, and the loop below may then read both strings
    // freely.
    if (a == nullptr || b == nullptr)
        return false;
    // Read as unsigned so that bytes above 127 keep positive values on platforms where char is
    // signed, as LowerAscii expects.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    // Stops at the first difference or at the end of the shorter string, so neither pointer runs
    // past its terminator.
    for (; *p != 0 && *q != 0; ++p, ++q)
        if (LowerAscii(*p) != LowerAscii(*q))
            return false;
    // At least one side is at its terminator here, so the two are equal only if both are. For
    // "top" and "topdown" the loop ends after three letters with 0 against 'd', which gives false.
    return *p == *q;
}

// Returns the matching row itself, which gives access to the third value as well as the code. The
// row belongs to the table and must not be freed; null means no match.
const kovKeyword* kovKeywordTable::Find(const char* text) const
{
    if (text == nullptr)
        return nullptr;
    // A linear search from the top, so the first of two equal words would win and the second could
    // not be reached. Covers compares codes, not words, and would not notice such a pair.
    for (size_t i = 0; i < mCount; ++i)
        if (Equal(text, mRows[i].word))
            return &mRows[i];
    return nullptr;
}

// Sets code in both cases, to the row's code or to the fallback, so the caller's earlier value
// does not survive a failed search. The return value alone tells whether the word was known, since
// a row may carry the same code as the fallback.
bool kovKeywordTable::Find(const char* text, int32_t& code) const
{
    // The single argument selects the overload that returns the row, so this is not a recursive
    // call.
    const kovKeyword* row = Find(text);
    code = row != nullptr ? row->code : mFallback;
    return row != nullptr;
}

// For callers content with the default: the match result is dropped, and a misspelt word passes
// silently as the fallback.
int32_t kovKeywordTable::Lookup(const char* text) const
{
    // The 0 is only an initial value. Find overwrites it on both of its paths, so it is not what
    // an unknown word returns.
    int32_t code = 0;
    Find(text, code);
    return code;
}
