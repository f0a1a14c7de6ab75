#pragma once
// The small integer codes that the game definitions' keywords turn into and on which the piles,
// the groups, the rule behaviours and the table view switch. The keyword tables
// (kovKeywordTable) say which word gives which code; the numbers here are binding, gaps
// included: definitions, saved games and the behaviours depend on them.
//
// The pile fields keep plain integers, because a definition may hold any number there (a
// sequence code above 7, for instance, lets every card follow); these names only stand for
// the numbers that mean something.

#include <cstdint>

// How the next card's rank follows the previous rank r with step s (BUILD and MOVE
// `sequence`).
enum kovSequence : uint32_t {
    kovSequenceNone = 0,       // nothing follows
    kovSequenceAny = 1,        // any rank
    kovSequenceUp = 2,         // r + s, King wrapping to Ace
    kovSequenceDown = 3,       // r - s, Ace wrapping to King
    kovSequenceSame = 4,       // r
    kovSequenceUpOrDown = 5,   // r + s, else r - s
    kovSequenceUpOrSame = 6,   // r, else r + s
    kovSequenceDownOrSame = 7, // r, else r - s
};

// The suit or colour condition of a run or a build (BUILD and MOVE `pattern`).
enum kovPattern : uint32_t {
    kovPatternNone = 0,
    kovPatternInSuit = 1,      // the suit of the first card of the comparison
    kovPatternAlternating = 2, // the colour differs from the previous card's
    kovPatternInColour = 3,    // the colour of the first card
    kovPatternDiffering = 4,   // the suit differs from the previous card's
};

// How cards are turned: the PILE `face` codes (1 to 3) applied whenever cards arrive, and the
// START `face` codes (1 to 18) of the opening deal.
enum kovFace : uint32_t {
    kovFaceAsTheyAre = 0, // a pile face that leaves the cards as they are
    kovFaceUp = 1,
    kovFaceDown = 2,
    kovFaceTop = 3,  // all down but the top card
    kovFaceEven = 4, // the first, third, ... card up
    kovFaceOdd = 5,  // the second, fourth, ... card up
    // "one" .. "twelve": the first code - 5 cards down, the rest up.
    kovFaceOneDown = 6,
    kovFaceTwelveDown = 17,
    kovFaceTopDown = 18, // all up but the top card, which is also blocked
};

// What is drawn where a group is empty: below 16 an image of the symbol set.
enum kovMarker : uint32_t {
    kovMarkerNoDeal = 0, // the stock cannot be dealt again
    kovMarkerRedeal = 1, // the stock can be dealt again
    kovMarkerBlank = 2,  // an outline
    kovMarkerAce = 3,    // the rank symbols: rank + 2, Ace 3 .. King 15
    kovMarkerKing = 15,
    kovMarkerNone = 16,        // nothing, and no redeal mark ever
    kovMarkerHalfOutline = 17, // an outline at half strength ("nomove")
    kovMarkerNothing = 18,     // no symbol given: a base still to come from the deal
};

// The marker showing a rank (1..13) of the pile's base.
constexpr uint32_t kovMarkerOfRank(uint32_t rank) { return rank + kovMarkerAce - 1; }

// Rank codes beyond the thirteen ranks (PILE `base` and `terminus`, START `rank`).
enum kovRankCode : uint32_t {
    kovRankNone = 0,        // base: no card; terminus: ranks wrap without end
    kovRankKing = 13,       // the highest rank
    kovRankAny = 14,        // base: any card
    kovRankAceKing = 15,    // base: an Ace or a King; terminus: both end a sequence
    kovRankSame = 16,       // base left to the rule behaviours
    kovRankDynamic = 17,    // base taken from the foundations by the deal
    kovRankFoundation = 18, // base copied from the first dealt foundation
};

// Suit or colour that an empty pile, a START card or a card taken from the pack needs (PILE
// and START `suit`).
enum kovSuitRule : uint32_t {
    kovSuitAny = 0,
    kovSuitRed = 1,
    kovSuitBlack = 2,
    kovSuitSpades = 3,
    kovSuitHearts = 4,
    kovSuitDiamonds = 5,
    kovSuitClubs = 6,
    kovSuitNothing = 7, // no card fits
};

// Codes of the layout keyword tables that have no numbering of their own.
enum kovStartType : int32_t {
    kovStartConstant = 0,
    kovStartIncreasing = 1,
    kovStartDecreasing = 2,
    kovStartUpDown = 3
};
enum kovPositionType : int32_t {
    kovPositionAbsolute = 0,
    kovPositionLeft = 1,
    kovPositionCenter = 2,
    kovPositionRight = 3,
    kovPositionAcross = 4,
    kovPositionDown = 5
};
enum kovRotatedType : int32_t {
    kovRotatedNone = 0,
    kovRotatedAll = 1,
    kovRotatedOdd = 2,
    kovRotatedEven = 3
};
enum kovSpreadType : int32_t {
    kovSpreadNone = 0,
    kovSpreadTableau = 1,
    kovSpreadFan = 2,
    kovSpreadLeft = 3,
    kovSpreadRight = 4,
    kovSpreadUp = 5,
    kovSpreadDown = 6
};
enum kovShortcutType : int32_t {
    kovShortcutSingle = 0,
    kovShortcutNumbers = 1,
    kovShortcutLetters = 2,
    kovShortcutCustom = 3,
    kovShortcutGrid = 4
};
enum kovPileSetValue : int32_t { kovPileSetFalse = 0, kovPileSetTrue = 1 };
