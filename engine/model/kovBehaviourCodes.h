// The rule codes that the behaviours switch on: deal methods, win tests, scoring methods, UPDATE
// rules, legality rules, pairs, automatic play, FORCE and ACTION codes. The values are those the
// definition reader stores for each keyword; they live at the model's layer so that the keyword
// tables, the reader, the checker and the behaviours all name a code from this one definition.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether a dispatch table holds one row for each code from 0 to `last`, every row at its own
// code's index, so that a code finds its row by indexing.
template <class Row, size_t N, class Code>
constexpr bool kovRowsIndexedByCode(const Row (&rows)[N], Code Row::*code, uint32_t last)
{
    // Compares each row's own code with its position and stops at the first that differs, so a
    // swapped, repeated or skipped code is found. Rows with the codes 0, 2, 1 fail at index 1, and
    // 0, 1, 1 fail at index 2. Being constexpr, the test can stand in a static_assert, where a
    // misplaced row stops the build instead of sending a code to another code's row.
    for (size_t i = 0; i < N; ++i)
        if (static_cast<size_t>(rows[i].*code) != i)
            return false;
    // Right order alone is not enough, since a table cut short passes the loop. With last at 2 and
    // rows for 0 and 1 only, N is 2 and the comparison with 3 fails; a row beyond last fails it
    // too. The cast comes before the addition, so with a 64-bit size_t even the highest uint32_t
    // value does not wrap to 0.
    return N == static_cast<size_t>(last) + 1;
}

// How the pack is shuffled (the CARDS element's shuffle).
enum kovShuffle : uint32_t {
    // Zero, so a value-initialised kovShuffle means this one. The fixed uint32_t type lets a
    // variable hold a 32-bit number that no enumerator names, so a switch over it cannot count on
    // meeting named codes alone.
    kovShuffleRandom = 0,
    kovShuffleNumbered = 1, // the numbered deals: deal n is the same pack everywhere
};

// The codes run from 0 to 50 without a gap, as kovRowsIndexedByCode demands of a table over them.
// A new method takes the next number at the end; giving a number in use to another method would
// change what a stored code runs.
enum kovDealMethod : uint32_t {
    kovDealDefault = 0,
    kovDealBroad = 1,
    kovDealDeep = 2,
    kovDealReverse = 3,
    kovDealGrow = 4,
    kovDealBase = 5,
    kovDealMatchAll = 6,
    kovDealDownFirst = 7,
    kovDealAutoBase = 8,
    kovDealAutoFill = 9,
    kovDealAutoRow = 10,
    kovDealAutoRowFill = 11,
    kovDealDummy = 12,
    kovDealRevealTop = 13,
    kovDealSplitDeck = 14,
    kovDealYukon = 15,
    kovDealNestor = 16,
    kovDealAlliance = 17,
    kovDealAnnoDomini = 18,
    kovDealArchway = 19,
    kovDealBakersDozen = 20,
    kovDealBrisbane = 21,
    kovDealCitadel = 22,
    kovDealCloverleaf = 23,
    kovDealDoubleFives = 24,
    kovDealDoubleOrQuits = 25,
    kovDealExit = 26,
    kovDealFiveAndDiamond = 27,
    kovDealFloradora = 28,
    kovDealFrog = 29,
    kovDealHypotenuse = 30,
    kovDealIntelligence = 31,
    kovDealInterregnum = 32,
    kovDealKings = 33,
    kovDealMarriage = 34,
    kovDealMicrobe = 35,
    kovDealNationale = 36,
    kovDealNeedle = 37,
    kovDealNumeration = 38,
    kovDealOpenPeek = 39,
    kovDealPrimeMinister = 40,
    kovDealPrinceSerg = 41,
    kovDealRightAndLeft = 42,
    kovDealRittenhouse = 43,
    kovDealSamara = 44,
    kovDealSeniorWrangler = 45,
    kovDealSpeculation = 46,
    kovDealSuitYourself = 47,
    kovDealSuspenseful = 48,
    kovDealThatcher = 49,
    kovDealThirteenPacks = 50,
    // Shares the number 50 with kovDealThirteenPacks, so the two cannot both be case labels in one
    // switch. It is a written number, not an alias, and must be raised by hand when a method 51 is
    // added: left at 50, a check against it still accepts a table of 51 rows that has none for the
    // new method.
    kovDealLastMethod = 50,
};

// Win tests have numbers of their own, apart from the scoring codes of like name. These enums are
// unscoped and convert to integers silently, so kovScoreOctave (21) given where a goal number is
// expected compiles and selects kovGoalMaze.
enum kovGoal : uint32_t {
    kovGoalDefault = 0,
    kovGoalFoundations = 1,
    kovGoalDiscard = 2,
    kovGoalWaste = 3,
    kovGoalAcesUp = 4,
    kovGoalGaps = 5,
    kovGoalEmpty = 6,
    kovGoalEmptyStock = 7,
    kovGoalEmptyStockWaste = 8,
    kovGoalDownInSuit = 9,
    kovGoalDownAlternating = 10,
    kovGoalSameRank = 11,
    kovGoalSorted = 12,
    kovGoalTableau = 13,
    kovGoalUpInSuit = 14,
    kovGoalUpInSequence = 15,
    kovGoalPuzzle = 16,
    kovGoalBlockTen = 17,
    kovGoalKingsInTheCorners = 18,
    kovGoalKingsway = 19,
    kovGoalMarriage = 20,
    kovGoalMaze = 21,
    kovGoalOctave = 22,
    kovGoalQueens = 23,
    kovGoalSpacesAndAces = 24,
    kovGoalFoundationsOnly = 25,
    kovGoalAllFoundations = 26,
    // Names the final enumerator instead of repeating 26, so it has to be pointed at the new final
    // one when a goal is added. A table checked against it needs 27 rows, for 0 to 26.
    kovGoalLast = kovGoalAllFoundations,
};

// Some codes equal those of kovGoal, such as 9 to 14 and 16, but the match does not hold
// throughout: Waste is 3 there and 5 here, Gaps 5 there and 4 here. A goal's number therefore
// cannot be reused as its scoring code.
enum kovScoring : uint32_t {
    kovScoreDefault = 0,
    kovScoreFoundations = 1,
    kovScoreDiscard = 2,
    kovScoreEmptyStock = 3,
    kovScoreGaps = 4,
    kovScoreWaste = 5,
    kovScoreGolf = 6,
    kovScoreKingTut = 7,
    kovScoreSpider = 8,
    kovScoreDownInSuit = 9,
    kovScoreDownAlternating = 10,
    kovScoreSameRank = 11,
    kovScoreSorted = 12,
    kovScoreTableau = 13,
    kovScoreUpInSuit = 14,
    kovScoreForwards = 15,
    kovScorePuzzle = 16,
    kovScoreKingsInTheCorners = 17,
    kovScoreKingsway = 18,
    kovScoreMarriage = 19,
    kovScoreMaze = 20,
    kovScoreOctave = 21,
    kovScoreSpacesAndAces = 22,
    kovScoreLast = kovScoreSpacesAndAces,
};

// This list has no marker for its last code, so a table check has to name kovUpdateTwoCastles (31)
// itself and expect 32 rows. Once a rule is added after it, such a check has to name the new one.
enum kovUpdateRule : uint32_t {
    kovUpdateNone = 0,
    kovUpdateFreeCell = 1,
    kovUpdateSeaTowers = 2,
    kovUpdatePyramid = 3,
    kovUpdateAntares = 4,
    kovUpdateBritishSquare = 5,
    kovUpdateCrazyQuilt = 6,
    kovUpdateDarwin = 7,
    kovUpdateDoubleFives = 8,
    kovUpdateDutchess = 9,
    kovUpdateEightByEight = 10,
    kovUpdateFlow = 11,
    kovUpdateFortressMoat = 12,
    kovUpdateFreeParking = 13,
    kovUpdateGaps = 14,
    kovUpdateGolf = 15,
    kovUpdateGrandDuchess = 16,
    kovUpdateGreatWheel = 17,
    kovUpdateHarp = 18,
    kovUpdateIndianPatience = 19,
    kovUpdateKleineNapoleon = 20,
    kovUpdateKnittingPairs = 21,
    kovUpdateMissMilligan = 22,
    kovUpdateMoojub = 23,
    kovUpdateNumeration = 24,
    kovUpdateOctave = 25,
    kovUpdateScorpionTowers = 26,
    kovUpdateSolidSquare = 27,
    kovUpdateSuspenseful = 28,
    kovUpdateTerrace = 29,
    kovUpdateTrapdoor = 30,
    kovUpdateTwoCastles = 31,
};

// --- special legality, kludges, target searches and the pairing rules -----------------------

enum kovLegalityRule : uint32_t {
    // Zero stands for no special rule. A name that appears in several lists has a separate number
    // in each: Terrace is 40 here, 29 among the UPDATE rules and 38 among the FORCE rules.
    kovLegalityNone = 0,
    kovLegalityFoundationSets = 1,
    kovLegalityAccordion = 2,
    kovLegalityAlliance = 3,
    kovLegalityAmazons = 4,
    kovLegalityAnnoDomini = 5,
    kovLegalityBlind = 6,
    kovLegalityBritishConstitution = 7,
    kovLegalityClock = 8,
    kovLegalityDoubleFoundations = 9,
    kovLegalityFeistyFifteens = 10,
    kovLegalityFixedBase = 11,
    kovLegalityFortyNine = 12,
    kovLegalityForwards = 13,
    kovLegalityFourteens = 14,
    kovLegalityFreeParking = 15,
    kovLegalityGiant = 16,
    kovLegalityJunction = 17,
    kovLegalityKingsInTheCorners = 18,
    kovLegalityKingsway = 19,
    kovLegalityKnittingPairs = 20,
    kovLegalityLittleForty = 21,
    kovLegalityLittleSpider = 22,
    kovLegalityMarriage = 23,
    kovLegalityMaze = 24,
    kovLegalityMicrobe = 25,
    kovLegalityMonteCarlo = 26,
    kovLegalityMoojub = 27,
    kovLegalityNumeration = 28,
    kovLegalityOrderTime = 29,
    kovLegalityOsmosis = 30,
    kovLegalityPlot = 31,
    kovLegalityPrecedence = 32,
    kovLegalitySaliclaw = 33,
    kovLegalityShifting = 34,
    kovLegalitySpacesAndAces = 35,
    kovLegalityStHelena = 36,
    kovLegalitySticko = 37,
    kovLegalityStrategy = 38,
    kovLegalityStriptease = 39,
    kovLegalityTerrace = 40,
    kovLegalityTerraceEasy = 41,
    kovLegalityTetsol = 42,
    kovLegalityTrapdoor = 43,
    kovLegalityTwistyThirteens = 44,
    kovLegalityVirginiaReel = 45,
    kovLegalityZodiac = 46,
    // An alias of 46, which asks for 47 rows in a table indexed by code.
    kovLegalityLast = kovLegalityZodiac,
};

// The codes are successive numbers, not bits, so two of them cannot be joined with a bitwise or: 1
// and 2 together give 3, which is kovKludgeFoundationSwap. A field of this type holds one kludge
// at a time.
enum kovKludge : uint32_t {
    kovKludgeNone = 0,
    kovKludgeMerci = 1,
    kovKludgeDraw = 2,
    kovKludgeFoundationSwap = 3,
    kovKludgeOrSameRank = 4,
    kovKludgeTableauDiscard = 5,
    kovKludgeRightQuick = 6,
    kovKludgeAmazons = 7,
};

// Dense from 0 to 4, with zero for no search; five rows fill a table indexed by it.
enum kovFindType : uint32_t {
    kovFindNone = 0,
    kovFindNonSpace = 1,
    kovFindInSuit = 2,
    kovFindLeftmost = 3,
    kovFindStepping = 4,
};

// The pile action codes that remove cards in pairs or groups.
enum kovPairRule : uint32_t {
    // The numbering starts at 23 and has gaps because it is borrowed from kovAction. There is no
    // zero enumerator here, so a value-initialised kovPairRule names no rule, and
    // kovRowsIndexedByCode rejects a table of these rules alone at index 0, where it finds 23.
    kovPairMatchRank = 23,
    kovPairMatch13 = 24,
    kovPairMatch14 = 25,
    kovPairMatch15 = 26,
    kovPairMatchNear = 27,
    kovPairCompareSuit = 28,
    kovPairMatchSuitOrRank = 41,
    // The number in a name is not its code: Match10 is 42, while Match13 is 24. Use the
    // enumerator, never a value worked out from the name.
    kovPairMatch10 = 42,
    kovPairMatchElevens = 43,
    kovPairRevealMatchRank = 44,
    kovPairMatch15Aces = 50,
    kovPairMatchAdjacent = 51,
    kovPairMatchExit = 53,
    kovPairMatch10Pairs = 59,
    kovPairGroupFifteens = 60,
    kovPairMatch13Pairs = 62,
    kovPairMatchBlockTen = 63,
    kovPairMatchMarriage = 64,
    kovPairMatchRankOrDealTableau = 65,
    kovPairGroupEighteens = 70,
    kovPairMatch13OrDealStock = 71,
    kovPairMatchDozen = 73,
    kovPairMatchNines = 74,
    kovPairMatchTens = 75,
    kovPairMatchSeventeens = 76,
    kovPairMatchSixteens = 77,
    kovPairMatch14OrFillSpace = 78,
    kovPairMatchBackwards = 80,
    kovPairMatchRankAndColor = 85,
    kovPairMatchConsecutive = 86,
};

// What travels to the foundations by itself after a move (the AUTOPLAY element's type).
enum kovAutoPlayType : uint32_t {
    kovAutoPlayNone = 0,
    kovAutoPlayPlain = 1,
    kovAutoPlayBalanced = 2,
    kovAutoPlayWholeSuit = 3,
    kovAutoPlayWholeSequence = 4,
    kovAutoPlayReserves = 5,
    // Follows kovAutoPlayReserves, so a table checked against it has six rows, for 0 to 5.
    kovAutoPlayLast = kovAutoPlayReserves,
};

// The compulsory housekeeping after a move (the FORCE element's action).
enum kovForceRule : uint32_t {
    // Zero means nothing is forced. The codes run unbroken to 41 but have no last marker, so a
    // table check names kovForceUndercoverEasy and expects 42 rows.
    kovForceNone = 0,
    kovForceRevealTopCard = 1,
    kovForceRevealTopReserve = 2,
    kovForceRevealTableauRow = 3,
    kovForceFillSpaceFromReserve = 4,
    kovForceFillSpaceFromReserveReveal = 5,
    kovForceFillSpaceFromStock = 6,
    // The closing digit is part of the name and not the code: Stock2, Stock3 and Stock4 are 7, 8
    // and 9. The same holds for WasteStock4 and WasteStock6, which are 13 and 14.
    kovForceFillSpaceFromStock2 = 7,
    kovForceFillSpaceFromStock3 = 8,
    kovForceFillSpaceFromStock4 = 9,
    kovForceFillSpaceFromStockWaste = 10,
    kovForceFillSpaceFromWaste = 11,
    kovForceFillSpaceFromWasteStock = 12,
    kovForceFillSpaceFromWasteStock4 = 13,
    kovForceFillSpaceFromWasteStock6 = 14,
    kovForceFillSpaceFromStockAndReveal = 15,
    kovForceFillSpaceFromStockWasteAndReveal = 16,
    kovForceFillReserveFromWasteStock = 17,
    kovForceFillReserveFromStockWaste = 18,
    kovForceFillReserveFromStock = 19,
    kovForceMoveTableauLeft = 20,
    kovForceMoveTableauRight = 21,
    kovForceRemoveRankSet = 22,
    kovForceBritishConstitution = 23,
    kovForceClock = 24,
    kovForceFort = 25,
    kovForceFoursome = 26,
    kovForceHeadsAndTails = 27,
    kovForceHiddenTreasures = 28,
    kovForceIndianPatience = 29,
    kovForceInterment = 30,
    kovForceMonaco = 31,
    kovForceOctave = 32,
    kovForcePigtail = 33,
    kovForceQC = 34,
    kovForceSeniorWrangler = 35,
    kovForceSimplex = 36,
    kovForceSuspenseful = 37,
    kovForceTerrace = 38,
    kovForceTetsol = 39,
    kovForceUndercover = 40,
    kovForceUndercoverEasy = 41,
};

// ACTION keywords: what a click on a pile runs (codes 8 and 21 have no keyword).
enum kovAction : uint32_t {
    kovActionNone = 0,
    kovActionRedealTableau = 1,
    kovActionRedealFans = 2,
    kovActionRedealCruel = 3,
    kovActionRedealPerseverance = 4,
    kovActionRedealGaps = 5,
    kovActionRedealMontana = 6,
    kovActionRedealStHelena = 7,
    // The step from 7 to 9 matters to a table indexed by code: listing just the named actions
    // would put code 9 at index 8, and kovRowsIndexedByCode would return false there. Such a table
    // needs a filler row whose own code is 8.
    kovActionRefreshStock = 9,
    kovActionRefreshStockFromReserveWaste = 10,
    kovActionRefreshStockFromTableau = 11,
    kovActionRefreshStockFromTableauPiles = 12,
    kovActionDealStockToWaste = 13,
    kovActionDealStockToWasteRush = 14,
    kovActionDealStockToReserveToWaste = 15,
    kovActionDealStockToTableau = 16,
    kovActionDealStockToReserve = 17,
    kovActionDealSpider = 18,
    kovActionDealFivePiles = 19,
    kovActionDealVirginiaReel = 20,
    // The second break in the numbering, which calls for a filler row with code 21 in the same
    // way.
    kovActionMoveCardToTop = 22,
    kovActionMatchRank = 23,
    kovActionMatch13 = 24,
    kovActionMatch14 = 25,
    kovActionMatch15 = 26,
    kovActionMatchNear = 27,
    kovActionCompareSuit = 28,
    kovActionRedealIntelligence = 29,
    kovActionRedealCrescent = 30,
    kovActionRedealSevenBySeven = 31,
    kovActionFillMonteCarlo = 32,
    kovActionOpenPack = 33,
    kovActionRefreshStockTournament = 34,
    // The numbered forms are 35 to 37, while kovActionDealStockToTableau itself is 16. Adding an
    // amount to the plain form's code would reach an unrelated action: 16 plus 1 is
    // kovActionDealStockToReserve.
    kovActionDealStockToTableau2 = 35,
    kovActionDealStockToTableau3 = 36,
    kovActionDealStockToTableau4 = 37,
    kovActionDealStockToSpace = 38,
    kovActionDealStockToNonSpace = 39,
    kovActionDealAlgerian = 40,
    // From here on pairing actions stand among deals and redeals, so no single range test picks
    // them out. Those with a name in kovPairRule must keep the same number there, or the
    // assertions below stop the build.
    kovActionMatchSuitOrRank = 41,
    kovActionMatch10 = 42,
    kovActionMatchElevens = 43,
    kovActionRevealMatchRank = 44,
    kovActionDealStockToReserveRepeat = 45,
    kovActionRedealRainbow = 46,
    kovActionRedealSeniorWrangler = 47,
    kovActionDealDoubleFives = 48,
    kovActionFillFourteens = 49,
    kovActionMatch15Aces = 50,
    kovActionMatchAdjacent = 51,
    kovActionMoveCardToBottom = 52,
    kovActionMatchExit = 53,
    kovActionDealCone = 54,
    kovActionRefreshStockFromTableauReverse = 55,
    kovActionDealAmazons = 56,
    kovActionReveal = 57,
    kovActionDealKingsway = 58,
    kovActionMatch10Pairs = 59,
    kovActionGroupFifteens = 60,
    kovActionRefreshStockFromReserves = 61,
    kovActionMatch13Pairs = 62,
    kovActionMatchBlockTen = 63,
    kovActionMatchMarriage = 64,
    kovActionMatchRankOrDealTableau = 65,
    kovActionDealStockToSameWaste = 66,
    kovActionDealMatrimony = 67,
    kovActionDealSaliclaw = 68,
    kovActionRevealLastChance = 69,
    kovActionGroupEighteens = 70,
    kovActionMatch13OrDealStock = 71,
    kovActionRefreshStockFromWastes = 72,
    kovActionMatchDozen = 73,
    kovActionMatchNines = 74,
    kovActionMatchTens = 75,
    kovActionMatchSeventeens = 76,
    kovActionMatchSixteens = 77,
    kovActionMatch14OrFillSpace = 78,
    kovActionRedealRipple = 79,
    kovActionMatchBackwards = 80,
    kovActionDealStockToTableauReserve = 81,
    kovActionRefreshStockFromReserveTableau = 82,
    kovActionRedealDemonFan = 83,
    kovActionDealStockToNonBase = 84,
    kovActionMatchRankAndColor = 85,
    kovActionMatchConsecutive = 86,
    // The highest code. Counting the two unused numbers, a table indexed by action has 88 rows,
    // though there are only 86 enumerators.
    kovActionForceMove = 87,
};

// A pairing rule is the pile action that runs it: both names stand for one number.
static_assert(kovPairMatchRank == static_cast<uint32_t>(kovActionMatchRank));
// Because the numbers are equal, a pile's action code can be compared with either name, but one
// switch cannot have both as case labels. The cast turns one side into a plain integer, so that
// two different enum types are not compared directly, which compilers may warn about and C++20
// deprecates.
static_assert(kovPairMatch13 == static_cast<uint32_t>(kovActionMatch13));
static_assert(kovPairMatch14 == static_cast<uint32_t>(kovActionMatch14));
static_assert(kovPairMatch15 == static_cast<uint32_t>(kovActionMatch15));
static_assert(kovPairMatchNear == static_cast<uint32_t>(kovActionMatchNear));
static_assert(kovPairCompareSuit == static_cast<uint32_t>(kovActionCompareSuit));
static_assert(kovPairMatchSuitOrRank == static_cast<uint32_t>(kovActionMatchSuitOrRank));
static_assert(kovPairMatch10 == static_cast<uint32_t>(kovActionMatch10));
static_assert(kovPairMatchElevens == static_cast<uint32_t>(kovActionMatchElevens));
static_assert(kovPairRevealMatchRank == static_cast<uint32_t>(kovActionRevealMatchRank));
static_assert(kovPairMatch15Aces == static_cast<uint32_t>(kovActionMatch15Aces));
static_assert(kovPairMatchAdjacent == static_cast<uint32_t>(kovActionMatchAdjacent));
static_assert(kovPairMatchExit == static_cast<uint32_t>(kovActionMatchExit));
static_assert(kovPairMatch10Pairs == static_cast<uint32_t>(kovActionMatch10Pairs));
static_assert(kovPairGroupFifteens == static_cast<uint32_t>(kovActionGroupFifteens));
static_assert(kovPairMatch13Pairs == static_cast<uint32_t>(kovActionMatch13Pairs));
static_assert(kovPairMatchBlockTen == static_cast<uint32_t>(kovActionMatchBlockTen));
static_assert(kovPairMatchMarriage == static_cast<uint32_t>(kovActionMatchMarriage));
// Each enumerator of kovPairRule has its own assertion, so changing a number in just one of the
// two lists fails to compile at the pair concerned.
static_assert(kovPairMatchRankOrDealTableau ==
              static_cast<uint32_t>(kovActionMatchRankOrDealTableau));
static_assert(kovPairGroupEighteens == static_cast<uint32_t>(kovActionGroupEighteens));
static_assert(kovPairMatch13OrDealStock == static_cast<uint32_t>(kovActionMatch13OrDealStock));
static_assert(kovPairMatchDozen == static_cast<uint32_t>(kovActionMatchDozen));
static_assert(kovPairMatchNines == static_cast<uint32_t>(kovActionMatchNines));
static_assert(kovPairMatchTens == static_cast<uint32_t>(kovActionMatchTens));
static_assert(kovPairMatchSeventeens == static_cast<uint32_t>(kovActionMatchSeventeens));
static_assert(kovPairMatchSixteens == static_cast<uint32_t>(kovActionMatchSixteens));
static_assert(kovPairMatch14OrFillSpace == static_cast<uint32_t>(kovActionMatch14OrFillSpace));
static_assert(kovPairMatchBackwards == static_cast<uint32_t>(kovActionMatchBackwards));
static_assert(kovPairMatchRankAndColor == static_cast<uint32_t>(kovActionMatchRankAndColor));
// The assertions cover only pairs written out here. A pairing rule added to both enums needs a
// line of its own, since nothing else in this header would notice that its two numbers differ.
static_assert(kovPairMatchConsecutive == static_cast<uint32_t>(kovActionMatchConsecutive));
