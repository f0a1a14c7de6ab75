// One change of the table as a typed record: what the undo list keeps, what a saved game
// stores and what the legality tests judge. Cards are named by their serials.
#pragma once

#include "engine/model/kovLocation.h"

#include <cstdint>
#include <memory>

class clFile;

class kovMove {
public:
    enum : uint32_t {
        kNone = 0,
        kCardsMove = 1,    // the group from `from` (its card at the index and above) onto `to`
        kLocationPair = 2, // a redeal
        kCardPair = 3,     // two cards removed together
        kCardSet = 4,      // 1..16 cards removed together
        kCardOperation = 5,
        kAction = 6,
        kCompound = 7, // its sub-moves in order, as one undo step
    };
    // Card operations of kind 5.
    enum : uint32_t { kTurnUp = 1, kToTop = 2, kToBottom = 3, kTurnDown = 4 };
    static constexpr uint32_t kMaxCardSet = 16;
    static constexpr uint32_t kMaxCompound = 64;
    // Compounds read from a file may nest at most this deep (the program's own nest a level
    // or two); deeper nesting is refused rather than recursed into.
    static constexpr int kMaxStoredNesting = 8;

    kovMove();
    kovMove(const kovMove& other);
    kovMove(kovMove&& other) noexcept = default;
    kovMove& operator=(const kovMove& other);
    kovMove& operator=(kovMove&& other) noexcept = default;
    ~kovMove();

    void MakeCardsMove(uint32_t card, const kovLocation& from, const kovLocation& to);
    void MakeLocationPair(const kovLocation& from, const kovLocation& to);
    void MakeCardPair(uint32_t a, uint32_t b);
    // Nothing unless 1 <= n <= 16 and serials is given.
    void MakeCardSet(uint32_t n, const uint32_t* serials);
    void MakeCardOperation(uint32_t card, uint32_t op);
    void MakeAction(uint32_t code);
    // Nothing unless 2 <= n <= 64 and moves is given. moves may point into this move's own
    // sub-moves.
    void MakeCompound(uint32_t n, const kovMove* moves);

    bool GetCardsMove(uint32_t& card, kovLocation& from, kovLocation& to) const;
    bool GetLocationPair(kovLocation& from, kovLocation& to) const;
    bool GetCardPair(uint32_t& a, uint32_t& b) const;
    // n in: room in serials; out: the number copied.
    bool GetCardSet(uint32_t& n, uint32_t* serials) const;
    bool GetCardOperation(uint32_t& card, uint32_t& op) const;
    bool GetAction(uint32_t& code) const;
    // The number of sub-moves copied into moves, 0 when they do not fit.
    uint32_t GetCompound(uint32_t capacity, kovMove* moves) const;

    bool operator==(const kovMove& other) const;
    bool operator!=(const kovMove& other) const { return !(*this == other); }

    bool Read(clFile& file);
    bool Write(clFile& file) const;

    uint32_t kind;
    uint32_t value1; // kind 1: serial of the card leading the group; 3: first card; 5: the card
    uint32_t value2; // kind 3: second card; 5: operation; 6: action code
    kovLocation from;
    kovLocation to;
    uint32_t count; // kind 4: serials; kind 7: sub-moves
    uint32_t cards[kMaxCardSet];
    std::unique_ptr<kovMove[]> subMoves;

private:
    void CopyFrom(const kovMove& other);
    bool GetValues(uint32_t wanted, uint32_t& a, uint32_t& b) const;
    bool ReadNested(clFile& file, int depth);
    bool ReadBody(clFile& file, int depth);
};
