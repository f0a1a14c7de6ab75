/*
 * Builds, copies, compares and stores one tagged record whose kind decides which fields count. The
 * Make functions fill a record and the matching Get functions hand it back only in the right form,
 * with kovMoveList copying and comparing the results. A compound owns an array of further moves,
 * so copying, comparing, reading and writing all recurse through it. Reading goes through a
 * temporary record, which replaces this one only once it is complete.
 */
#include "engine/model/kovMove.h"

#include "library/clFile.h"

#include <algorithm>
#include <utility>

kovMove::kovMove() : kind(kNone), value1(0xFFFFFFFFu), value2(0xFFFFFFFFu), count(0), cards{} {}

kovMove::kovMove(const kovMove& other) : kovMove() { CopyFrom(other); }

kovMove& kovMove::operator=(const kovMove& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

kovMove::~kovMove() = default;

void kovMove::CopyFrom(const kovMove& other)
{
    // Build the new sub-moves first: other may be one of our own sub-moves.
    std::unique_ptr<kovMove[]> copied;
    if (other.kind == kCompound && other.subMoves && other.count > 0) {
        copied.reset(new kovMove[other.count]);
        // Each assignment runs CopyFrom again, so nested compounds are copied to their full depth
        // and no array is shared.
        for (uint32_t i = 0; i < other.count; ++i)
            copied[i] = other.subMoves[i];
    }
    kind = other.kind;
    value1 = other.value1;
    value2 = other.value2;
    from = other.from;
    to = other.to;
    count = other.count;
    std::copy(std::begin(other.cards), std::end(other.cards), cards);
    // This must stay last: it frees the old array, and other may live inside it.
    subMoves = std::move(copied);
}

// Like the other Make functions, this sets only the fields its kind uses. The rest keep earlier
// values, which comparison and Write ignore for this kind.
void kovMove::MakeCardsMove(uint32_t card, const kovLocation& newFrom, const kovLocation& newTo)
{
    kind = kCardsMove;
    value1 = card;
    from = newFrom;
    to = newTo;
}

void kovMove::MakeLocationPair(const kovLocation& newFrom, const kovLocation& newTo)
{
    kind = kLocationPair;
    from = newFrom;
    to = newTo;
}

void kovMove::MakeCardPair(uint32_t a, uint32_t b)
{
    kind = kCardPair;
    value1 = a;
    value2 = b;
}

void kovMove::MakeCardSet(uint32_t n, const uint32_t* serials)
{
    if (n < 1 || n > kMaxCardSet || !serials)
        return;
    kind = kCardSet;
    count = n;
    std::copy(serials, serials + n, cards);
}

void kovMove::MakeCardOperation(uint32_t card, uint32_t op)
{
    kind = kCardOperation;
    value1 = card;
    value2 = op;
}

void kovMove::MakeAction(uint32_t code)
{
    kind = kAction;
    value2 = code;
}

void kovMove::MakeCompound(uint32_t n, const kovMove* moves)
{
    if (n < 2 || n > kMaxCompound || !moves)
        return;
    // The copy is finished before the old array is released, because moves may point into it.
    std::unique_ptr<kovMove[]> copied(new kovMove[n]);
    for (uint32_t i = 0; i < n; ++i)
        copied[i] = moves[i];
    kind = kCompound;
    count = n;
    subMoves = std::move(copied);
}

bool kovMove::GetCardsMove(uint32_t& card, kovLocation& outFrom, kovLocation& outTo) const
{
    if (kind != kCardsMove)
        return false;
    card = value1;
    outFrom = from;
    outTo = to;
    return true;
}

bool kovMove::GetLocationPair(kovLocation& outFrom, kovLocation& outTo) const
{
    if (kind != kLocationPair)
        return false;
    outFrom = from;
    outTo = to;
    return true;
}

bool kovMove::GetValues(uint32_t wanted, uint32_t& a, uint32_t& b) const
{
    if (kind != wanted)
        return false;
    a = value1;
    b = value2;
    return true;
}

bool kovMove::GetCardPair(uint32_t& a, uint32_t& b) const { return GetValues(kCardPair, a, b); }

bool kovMove::GetCardSet(uint32_t& n, uint32_t* serials) const
{
    // On entry n is the room available: a set of 5 with n = 4 fails and leaves n and serials
    // alone, while n = 16 succeeds and comes back as 5.
    if (!serials || n < 1 || kind != kCardSet || n < count)
        return false;
    // The fields are public, so count is capped here to keep the copy inside the cards array.
    std::copy(cards, cards + std::min(count, kMaxCardSet), serials);
    n = count;
    return true;
}

bool kovMove::GetCardOperation(uint32_t& card, uint32_t& op) const
{
    return GetValues(kCardOperation, card, op);
}

bool kovMove::GetAction(uint32_t& code) const
{
    if (kind != kAction)
        return false;
    code = value2;
    return true;
}

uint32_t kovMove::GetCompound(uint32_t capacity, kovMove* moves) const
{
    // Having no room for every sub-move gives 0, never a partial copy.
    if (capacity < 2 || !moves || count > capacity || !subMoves)
        return 0;
    for (uint32_t i = 0; i < count; ++i)
        moves[i] = subMoves[i];
    return count;
}

// kovMoveList::Add relies on this to tell whether a new move repeats the next undone one, in which
// case the moves after it stay available to Redo.
bool kovMove::operator==(const kovMove& other) const
{
    if (kind != other.kind || kind > kCompound)
        return false;
    switch (kind) {
        case kNone:
        // The locations are not compared: any two moves of this kind are equal.
        case kLocationPair: return true;
        case kCardsMove: return value1 == other.value1 && from == other.from && to == other.to;
        case kCardPair:
        case kCardOperation: return value1 == other.value1 && value2 == other.value2;
        case kCardSet:
            // Order matters, so the serials 3, 7 differ from 7, 3.
            return count == other.count &&
                   std::equal(cards, cards + std::min(count, kMaxCardSet), other.cards);
        case kAction: return value2 == other.value2;
        case kCompound:
            if (count != other.count || !subMoves || !other.subMoves)
                return false;
            // Sub-moves are compared pairwise in order, each by its own kind, down through nested
            // compounds.
            for (uint32_t i = 0; i < count; ++i)
                if (subMoves[i] != other.subMoves[i])
                    return false;
            return true;
    }
    return false;
}

bool kovMove::Read(clFile& file) { return ReadNested(file, 0); }

bool kovMove::ReadNested(clFile& file, int depth)
{
    // Reading into a fresh record means a failure halfway leaves no mixed fields here; only the
    // kind is reset, marking this move as empty.
    kovMove read;
    if (!read.ReadBody(file, depth)) {
        kind = kNone;
        return false;
    }
    *this = std::move(read);
    return true;
}

bool kovMove::ReadBody(clFile& file, int depth)
{
    if (!file.ReadInt(&kind))
        return false;
    switch (kind) {
        // A location stored as empty is refused by kovLocation::Read and so fails the whole move.
        case kCardsMove: return file.ReadInt(&value1) && from.Read(file) && to.Read(file);
        case kLocationPair: return from.Read(file) && to.Read(file);
        case kCardPair:
        case kCardOperation: return file.ReadInt(&value1) && file.ReadInt(&value2);
        case kCardSet:
            // A set of no cards would remove nothing yet count as a move.
            if (!file.ReadInt(&count) || count < 1 || count > kMaxCardSet)
                return false;
            for (uint32_t i = 0; i < count; ++i)
                if (!file.ReadInt(&cards[i]))
                    return false;
            return true;
        case kAction: return file.ReadInt(&value2);
        case kCompound:
            // The outermost move has depth 0, so compounds at depths 0 to 7 are accepted and one
            // at depth 8 is refused; other kinds may still stand at depth 8.
            if (depth >= kMaxStoredNesting)
                return false;
            // The limit is checked before the array is made, so a bad count cannot ask for a huge
            // allocation. A count of 1 is accepted here, although MakeCompound wants at least 2.
            if (!file.ReadInt(&count) || count < 1 || count > kMaxCompound)
                return false;
            subMoves.reset(new kovMove[count]);
            // One unreadable sub-move, including one of kind 0, fails the entire compound.
            for (uint32_t i = 0; i < count; ++i)
                if (!subMoves[i].ReadNested(file, depth + 1))
                    return false;
            return true;
        default: return false;
    }
}

// Writes the kind first and then its fields in the order ReadBody takes them. A false result can
// come after some words are already written, for instance when a location is empty, so the caller
// cannot assume the file is unchanged.
bool kovMove::Write(clFile& file) const
{
    switch (kind) {
        case kCardsMove:
            return file.WriteInt(kind) && file.WriteInt(value1) && from.Write(file) &&
                   to.Write(file);
        case kLocationPair: return file.WriteInt(kind) && from.Write(file) && to.Write(file);
        case kCardPair:
        case kCardOperation:
            return file.WriteInt(kind) && file.WriteInt(value1) && file.WriteInt(value2);
        case kCardSet:
            if (count < 1 || count > kMaxCardSet || !file.WriteInt(kind) || !file.WriteInt(count))
                return false;
            for (uint32_t i = 0; i < count; ++i)
                if (!file.WriteInt(cards[i]))
                    return false;
            return true;
        case kAction: return file.WriteInt(kind) && file.WriteInt(value2);
        case kCompound:
            if (!subMoves || count < 1 || !file.WriteInt(kind) || !file.WriteInt(count))
                return false;
            // Sub-moves follow one another with no lengths between them; the count and each one's
            // kind are all that tell the reader where it ends.
            for (uint32_t i = 0; i < count; ++i)
                if (!subMoves[i].Write(file))
                    return false;
            return true;
        // An empty move writes nothing at all, unlike an empty location, which leaves a 0.
        default: return false;
    }
}
