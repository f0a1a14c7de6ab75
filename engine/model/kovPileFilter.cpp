/*
 * Decides whether a pile, given by kind and index, passes a table that holds one range entry per
 * kind. Each setter replaces the entry of its own kind and leaves the others as they were, so the
 * result builds on the last Reset or Clear. Match only reads the table.
 */
#include "engine/model/kovPileFilter.h"

#include "engine/model/kovLocation.h"

kovPileFilter::kovPileFilter() { Reset(); }

kovPileFilter::~kovPileFilter() = default;

void kovPileFilter::Reset()
{
    for (Entry& entry : entries)
        entry = Entry{1, 0, 0};
}

void kovPileFilter::Clear()
{
    for (Entry& entry : entries)
        entry = Entry{0, 0, 0};
}

void kovPileFilter::SetEntry(int kind, uint8_t allow, int32_t last, int32_t first)
{
    // Equal ends are stored as last -1: the range 3..3 becomes last -1, first 3, and Match then
    // accepts pile 3 alone as inside.
    entries[kind - 1] = Entry{allow, last == first ? -1 : last, first};
}

void kovPileFilter::SetStock(uint8_t allow, int32_t last, int32_t first)
{
    SetEntry(kovLocation::kStock, allow, last, first);
}

void kovPileFilter::SetFoundation(uint8_t allow, int32_t last, int32_t first)
{
    SetEntry(kovLocation::kFoundation, allow, last, first);
}

void kovPileFilter::SetStore(uint8_t allow, int32_t last, int32_t first)
{
    SetEntry(kovLocation::kStore, allow, last, first);
}

void kovPileFilter::SetReserve(uint8_t allow, int32_t last, int32_t first)
{
    SetEntry(kovLocation::kReserve, allow, last, first);
}

void kovPileFilter::SetWaste(uint8_t allow, int32_t last, int32_t first)
{
    SetEntry(kovLocation::kWaste, allow, last, first);
}

bool kovPileFilter::Match(const kovLocation& location) const
{
    uint32_t kind = location.kind;
    // Checked before the kind becomes an array index; a location of another kind has no entry and
    // never matches.
    if (kind < kovLocation::kStock || kind > kovLocation::kWaste)
        return false;
    const Entry& entry = entries[kind - 1];
    // Pile indexes are compared as signed values, like the range ends.
    int32_t pile = static_cast<int32_t>(location.pile);
    bool inside;
    if (entry.last == -1)
        inside = pile == entry.first;
    else if (entry.last > 0)
        inside = entry.first <= pile && pile <= entry.last;
    else if (entry.last == 0)
        inside = entry.first == 0 || (entry.first <= pile && pile <= 0);
    else
        inside = false;
    // With allow 0 and the range 2..4, pile 3 is refused while piles 1 and 5 match.
    return inside ? entry.allow != 0 : entry.allow == 0;
}
