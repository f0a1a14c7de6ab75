#include "engine/model/kovMoveList.h"

#include <new>
#include <utility>

kovMoveList::kovMoveList() : moves(new kovMove[kBlock]), capacity(kBlock), count(0), cursor(0) {}

kovMoveList::kovMoveList(const kovMoveList& other)
    : moves(new kovMove[other.capacity]), capacity(other.capacity), count(other.count),
      cursor(other.cursor)
{
    for (uint32_t i = 0; i < capacity; ++i)
        moves[i] = other.moves[i];
}

kovMoveList& kovMoveList::operator=(const kovMoveList& other)
{
    if (this != &other) {
        kovMoveList copy(other);
        std::swap(moves, copy.moves);
        capacity = copy.capacity;
        count = copy.count;
        cursor = copy.cursor;
    }
    return *this;
}

kovMoveList::~kovMoveList() = default;

bool kovMoveList::Grow()
{
    if (capacity > UINT32_MAX - kBlock)
        return false;
    uint32_t newCapacity = capacity + kBlock;
    // Moving a kovMove cannot fail, so once the block exists the history cannot be lost.
    std::unique_ptr<kovMove[]> grown(new (std::nothrow) kovMove[newCapacity]);
    if (!grown)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        grown[i] = std::move(moves[i]);
    moves = std::move(grown);
    capacity = newCapacity;
    return true;
}

bool kovMoveList::Add(const kovMove& move)
{
    if (cursor >= capacity && !Grow())
        return false;
    if (count > cursor && moves[cursor] == move) {
        ++cursor;
        return true;
    }
    moves[cursor] = move;
    ++cursor;
    count = cursor;
    return true;
}

bool kovMoveList::AddToLast(const kovMove& move)
{
    if (cursor == 0)
        return Add(move);
    kovMove& last = moves[cursor - 1];
    // Any single move takes the folded move with it: after a redeal, a card operation or an
    // action too, so that one undo always takes back a move together with the moves the
    // game's rules made after it.
    if (last.kind >= kovMove::kCardsMove && last.kind <= kovMove::kAction) {
        kovMove pair[2] = {last, move};
        last.MakeCompound(2, pair);
        return true;
    }
    if (last.kind == kovMove::kCompound && last.subMoves && last.count < kovMove::kMaxCompound) {
        std::unique_ptr<kovMove[]> parts(new kovMove[last.count + 1]);
        for (uint32_t i = 0; i < last.count; ++i)
            parts[i] = last.subMoves[i];
        parts[last.count] = move;
        last.MakeCompound(last.count + 1, parts.get());
        return true;
    }
    return Add(move);
}

kovMove* kovMoveList::Undo()
{
    if (cursor == 0)
        return nullptr;
    --cursor;
    return &moves[cursor];
}

kovMove* kovMoveList::Redo()
{
    if (cursor == count)
        return nullptr;
    return &moves[cursor++];
}

void kovMoveList::SetCursor(int64_t n)
{
    if (n >= 0 && n <= static_cast<int64_t>(count))
        cursor = static_cast<uint32_t>(n);
}
