// The undo and redo history of one game: the moves carried out, in order, and a cursor
// between the moves in force and the undone ones that Redo brings back.
#pragma once

#include "engine/model/kovMove.h"

#include <cstdint>
#include <memory>

class kovMoveList {
public:
    static constexpr uint32_t kBlock = 4096;

    kovMoveList();
    kovMoveList(const kovMoveList& other);
    kovMoveList& operator=(const kovMoveList& other);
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
    uint32_t GetCapacity() const { return capacity; }

private:
    bool Grow();

    std::unique_ptr<kovMove[]> moves;
    uint32_t capacity;
    uint32_t count;
    uint32_t cursor;
};
