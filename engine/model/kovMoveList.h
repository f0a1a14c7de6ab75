// The undo and redo history of one game: the moves carried out, in order, and a cursor
// between the moves in force and the undone ones that Redo brings back.
#pragma once

#include "engine/model/kovMove.h"

#include <cstdint>
#include <memory>

class kovMoveList {
public:
    // The list holds up to this many moves and then makes room for this many more at a time.
    static constexpr uint32_t kBlock = 4096;

    kovMoveList();
    kovMoveList(const kovMoveList& other);
    kovMoveList& operator=(const kovMoveList& other);
    // Moving hands the moves over without copying them; the source is left empty.
    kovMoveList(kovMoveList&& other) noexcept;
    kovMoveList& operator=(kovMoveList&& other) noexcept;
    ~kovMoveList();

    // Records a move that has just been carried out. Returns false only when the list is full
    // and cannot grow; the history is then kept as it was and the move is not recorded.
    bool Add(const kovMove& move);
    // Folds the move into the last move in force where it can, else as Add.
    bool AddToLast(const kovMove& move);

    // The move taken back, or null when nothing is in force.
    kovMove* Undo();
    // The move brought back, or null when nothing was undone.
    kovMove* Redo();
    // Ignored outside 0..count.
    void SetCursor(int64_t n);

    uint32_t GetCount() const { return count; }
    uint32_t GetCursor() const { return cursor; }
    // Whole blocks of kBlock moves: the room the list has before it must grow.
    uint32_t GetCapacity() const { return capacity; }

private:
    // Makes room for one more block of moves.
    bool Grow();
    // Makes sure the stored moves have a slot at index `slot`. The slots are made as the list
    // fills, not a whole block at once: a short game or a small saved file costs little.
    bool MakeSlot(uint32_t slot);
    void TakeFrom(kovMoveList& other) noexcept;

    std::unique_ptr<kovMove[]> moves;
    uint32_t capacity;  // multiple of kBlock
    uint32_t madeSlots; // moves made in `moves`; count <= madeSlots <= capacity
    uint32_t count;
    uint32_t cursor;
};
