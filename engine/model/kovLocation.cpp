/*
 * Keeps a card address as three plain numbers and carries it to and from a file. The named setters
 * all go through Set, while the getters and tests for the five kinds with a card index share
 * GetStock and IsKind; a symbol has only a pile. Comparison and file code accept kinds up to
 * kSymbol and treat higher values as no usable address.
 */
#include "engine/model/kovLocation.h"

#include "library/clFile.h"

kovLocation::kovLocation() : kind(kNone), pile(0), index(0) {}

kovLocation::kovLocation(uint32_t newKind, uint32_t newPile, uint32_t newIndex)
    : kind(newKind), pile(newPile), index(newIndex)
{}

void kovLocation::Clear()
{
    kind = kNone;
    pile = 0;
    index = 0;
}

void kovLocation::Set(uint32_t newKind, uint32_t newPile, uint32_t newIndex)
{
    kind = newKind;
    pile = newPile;
    index = newIndex;
}

void kovLocation::Get(uint32_t& outKind, uint32_t& outPile, uint32_t& outIndex) const
{
    outKind = kind;
    outPile = pile;
    outIndex = index;
}

void kovLocation::SetStock(uint32_t newPile, uint32_t newIndex) { Set(kStock, newPile, newIndex); }
void kovLocation::SetFoundation(uint32_t newPile, uint32_t newIndex)
{
    Set(kFoundation, newPile, newIndex);
}
void kovLocation::SetStore(uint32_t newPile, uint32_t newIndex) { Set(kStore, newPile, newIndex); }
void kovLocation::SetReserve(uint32_t newPile, uint32_t newIndex)
{
    Set(kReserve, newPile, newIndex);
}
void kovLocation::SetWaste(uint32_t newPile, uint32_t newIndex) { Set(kWaste, newPile, newIndex); }
void kovLocation::SetSymbol(uint32_t newPile) { Set(kSymbol, newPile, 0); }

// Hands out the fields without testing the kind, and four other getters forward here, so the
// caller must already know the kind or use IsStock and its siblings.
void kovLocation::GetStock(uint32_t& outPile, uint32_t& outIndex) const
{
    outPile = pile;
    outIndex = index;
}

void kovLocation::GetFoundation(uint32_t& outPile, uint32_t& outIndex) const
{
    GetStock(outPile, outIndex);
}
void kovLocation::GetStore(uint32_t& outPile, uint32_t& outIndex) const
{
    GetStock(outPile, outIndex);
}
void kovLocation::GetReserve(uint32_t& outPile, uint32_t& outIndex) const
{
    GetStock(outPile, outIndex);
}
void kovLocation::GetWaste(uint32_t& outPile, uint32_t& outIndex) const
{
    GetStock(outPile, outIndex);
}
void kovLocation::GetSymbol(uint32_t& outPile) const { outPile = pile; }

bool kovLocation::IsKind(uint32_t wanted, uint32_t& outPile, uint32_t& outIndex) const
{
    // On a mismatch the outputs keep whatever the caller had in them; use them only after a true
    // result.
    if (kind != wanted)
        return false;
    outPile = pile;
    outIndex = index;
    return true;
}

bool kovLocation::IsStock(uint32_t& outPile, uint32_t& outIndex) const
{
    return IsKind(kStock, outPile, outIndex);
}
bool kovLocation::IsFoundation(uint32_t& outPile, uint32_t& outIndex) const
{
    return IsKind(kFoundation, outPile, outIndex);
}
bool kovLocation::IsStore(uint32_t& outPile, uint32_t& outIndex) const
{
    return IsKind(kStore, outPile, outIndex);
}
bool kovLocation::IsReserve(uint32_t& outPile, uint32_t& outIndex) const
{
    return IsKind(kReserve, outPile, outIndex);
}
bool kovLocation::IsWaste(uint32_t& outPile, uint32_t& outIndex) const
{
    return IsKind(kWaste, outPile, outIndex);
}

bool kovLocation::IsSymbol(uint32_t& outPile) const
{
    if (kind != kSymbol)
        return false;
    outPile = pile;
    return true;
}

// Compares only what the kind uses: two empty locations are equal whatever their numbers, and
// Set(kSymbol, 2, 5) equals SetSymbol(2). A kind above kSymbol is unequal even to itself.
bool kovLocation::operator==(const kovLocation& other) const
{
    if (kind != other.kind || kind > kSymbol)
        return false;
    if (kind == kNone)
        return true;
    if (kind == kSymbol)
        return pile == other.pile;
    return pile == other.pile && index == other.index;
}

bool kovLocation::SamePile(const kovLocation& other) const
{
    if (kind != other.kind || kind > kSymbol)
        return false;
    // Two empty locations count as the same pile.
    return kind == kNone || pile == other.pile;
}

bool kovLocation::Read(clFile& file)
{
    // The tests below stop at the first failure, so after a kind of 0 no pile or index is taken
    // from the file, matching the single word that Write leaves. A failed read empties the
    // location instead of keeping its old value.
    uint32_t newKind = kNone, newPile = 0, newIndex = 0;
    // Kinds above 6 name no pile; refusing them here keeps them out of the table code.
    if (!file.ReadInt(&newKind) || newKind == kNone || newKind > kSymbol ||
        !file.ReadInt(&newPile) || !file.ReadInt(&newIndex)) {
        Clear();
        return false;
    }
    Set(newKind, newPile, newIndex);
    return true;
}

bool kovLocation::Write(clFile& file) const
{
    // A kind above kSymbol is stored as 0 too, so Read never meets one written here.
    if (kind == kNone || kind > kSymbol) {
        file.WriteInt(static_cast<uint32_t>(kNone));
        return false;
    }
    return file.WriteInt(kind) && file.WriteInt(pile) && file.WriteInt(index);
}
