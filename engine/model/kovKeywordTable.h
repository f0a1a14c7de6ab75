#pragma once
// Keyword-to-code tables of the game definitions.
//
// Every rule of a game definition is named by a keyword; the reader turns each one into a
// small integer code and the rule behaviours switch on the code. The numbers are binding
// (saved games and the behaviours depend on them), gaps included. The same tables drive the
// definition reader and the definition checker, so the two cannot disagree about a word.

#include "engine/model/kovRuleCodes.h"

#include <cstddef>
#include <cstdint>

struct kovKeyword {
    const char* word;
    int32_t code;
    int32_t second; // second code of the BUILD/MOVE "type" shorthand (the pattern); else 0
};

class kovKeywordTable {
public:
    constexpr kovKeywordTable(const char* name, const kovKeyword* rows, size_t count,
                              int32_t fallback)
        : mName(name), mRows(rows), mCount(count), mFallback(fallback)
    {}

    // The row whose word equals the text, ignoring ASCII case (whole word: no trimming);
    // null for a null text or a word that is not in the table.
    const kovKeyword* Find(const char* text) const;

    // Find with its code: true and the code when known; false and the fallback otherwise.
    bool Find(const char* text, int32_t& code) const;

    // The code of the text, or the table's fallback when the text is null or unknown.
    int32_t Lookup(const char* text) const;

    const char* Name() const { return mName; }
    int32_t Fallback() const { return mFallback; }
    size_t Count() const { return mCount; }
    const kovKeyword& At(size_t index) const { return mRows[index]; }

    // ASCII-only case-insensitive equality of two texts; false when either is null.
    static bool Equal(const char* a, const char* b);

    // The tables, one per keyword attribute of a definition.
    static const kovKeywordTable Goal;         // GOAL object
    static const kovKeywordTable Scoring;      // GOAL scoring
    static const kovKeywordTable CardType;     // CARDS type: the code is a mask of the type flags
    static const kovKeywordTable Shuffle;      // CARDS shuffle
    static const kovKeywordTable DealMethod;   // DEAL method
    static const kovKeywordTable Action;       // ACTION quick, empty; SYMBOL action
    static const kovKeywordTable AutoPlay;     // AUTOPLAY type (fallback: plain play)
    static const kovKeywordTable Force;        // FORCE action
    static const kovKeywordTable Update;       // UPDATE type
    static const kovKeywordTable FindType;     // FIND type
    static const kovKeywordTable Legality;     // LEGALITY type
    static const kovKeywordTable Kludge;       // KLUDGE type
    static const kovKeywordTable Rank;         // PILE base, terminus, symbol; START rank
    static const kovKeywordTable Suit;         // PILE suit, START suit
    static const kovKeywordTable PileFace;     // PILE face
    static const kovKeywordTable Symbol;       // PILE symbol (other words go through Rank + 2)
    static const kovKeywordTable StartFace;    // START face
    static const kovKeywordTable StartType;    // START type
    static const kovKeywordTable RuleType;     // BUILD/MOVE type: code = sequence, second = pattern
    static const kovKeywordTable Sequence;     // BUILD/MOVE sequence
    static const kovKeywordTable Pattern;      // BUILD/MOVE pattern
    static const kovKeywordTable PositionType; // POSITION type
    static const kovKeywordTable Rotated;      // POSITION rotated
    static const kovKeywordTable SpreadType;   // SPREAD type
    static const kovKeywordTable ShortcutType; // SHORTCUT type
    static const kovKeywordTable PileSet;      // SOURCE/TARGET/FILL kind values besides numbers

private:
    const char* mName;
    const kovKeyword* mRows;
    size_t mCount;
    int32_t mFallback;
};

// Card type flags, in the order the template stores them; CardType codes are masks of these.
enum kovCardTypeFlag : int32_t {
    kovCardOneSuit = 1 << 0,
    kovCardTwoSuits = 1 << 1,
    kovCardThreeSuits = 1 << 2,
    kovCardPiquet = 1 << 3,
    kovCardEuchre = 1 << 4,
    kovCardNoKings = 1 << 5,
    kovCardNoQueens = 1 << 6,
    kovCardAmazons = 1 << 7,
};
