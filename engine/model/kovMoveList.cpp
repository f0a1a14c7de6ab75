#include "engine/model/kovMoveList.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {
// The first slots made; each time the list fills, it makes twice as many.
constexpr uint32_t kFirstSlots = 32;
} // namespace

kovMoveList::kovMoveList() : capacity(kBlock), madeSlots(0), count(0), cursor(0) {}

kovMoveList::kovMoveList(const kovMoveList& other)
    : moves(other.count > 0 ? new kovMove[other.count] : nullptr), capacity(other.capacity),
      madeSlots(other.count), count(other.count), cursor(other.cursor)
{
    for (uint32_t i = 0; i < count; ++i)
        moves[i] = other.moves[i];
}

kovMoveList& kovMoveList::operator=(const kovMoveList& other)
{
    if (this != &other) {
        kovMoveList copy(other);
        TakeFrom(copy);
    }
    return *this;
}

kovMoveList::kovMoveList(kovMoveList&& other) noexcept : kovMoveList() { TakeFrom(other); }

kovMoveList& kovMoveList::operator=(kovMoveList&& other) noexcept
{
    if (this != &other)
        TakeFrom(other);
    return *this;
}

kovMoveList::~kovMoveList() = default;

void kovMoveList::TakeFrom(kovMoveList& other) noexcept
{
    moves = std::move(other.moves);
    capacity = other.capacity;
    madeSlots = other.madeSlots;
    count = other.count;
    cursor = other.cursor;
    other.capacity = kBlock;
    other.madeSlots = other.count = other.cursor = 0;
}

bool kovMoveList::Grow()
{
    if (capacity > UINT32_MAX - kBlock)
        return false;
    capacity += kBlock;
    return true;
}

bool kovMoveList::MakeSlot(uint32_t slot)
{
    if (slot < madeSlots)
        return true;
    if (slot >= capacity)
        return false;
    const uint64_t wanted = std::max<uint64_t>(
        madeSlots > 0 ? uint64_t(madeSlots) * 2 : kFirstSlots, uint64_t(slot) + 1);
    const uint32_t made = static_cast<uint32_t>(std::min<uint64_t>(wanted, capacity));
    // Moving a kovMove cannot fail, so once the new slots exist the history cannot be lost.
    std::unique_ptr<kovMove[]> grown(new (std::nothrow) kovMove[made]);
    if (!grown)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        grown[i] = std::move(moves[i]);
    moves = std::move(grown);
    madeSlots = made;
    return true;
}

bool kovMoveList::Add(const kovMove& move)
{
    const uint32_t before = capacity;
    if (cursor >= capacity && !Grow())
        return false;
    if (count > cursor && moves[cursor] == move) {
        ++cursor;
        return true;
    }
    if (!MakeSlot(cursor)) {
        capacity = before;
        return false;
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
