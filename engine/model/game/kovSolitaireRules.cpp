/*
 * Sets up and tears down a game's pile registry, and turns a pile kind and index into a pile. The
 * arrays per kind are what the piles are deleted through; the combined list holds the same
 * pointers again. The destructor and DeletePiles share one teardown, and PileAt is the
 * bounds-checked way from a stored location to a pile for the input and legality code.
 */
#include "engine/model/game/kovSolitaireRules.h"

#include "engine/model/kovLocation.h"
#include "engine/model/kovPile.h"

kovSolitaireRules::kovSolitaireRules(kovGameInfo* info)
    : kovSolitaireType(info), transferGroup(kovGroup::kDefaultCapacity),
      selectionGroup(kovGroup::kDefaultCapacity)
{}

kovSolitaireRules::~kovSolitaireRules()
{
    DeletePiles();
    transferGroup.Clear();
    selectionGroup.Clear();
}

namespace {
// Lowers the count before each delete, so it never covers a pile already gone.
template <class Kind>
void DeleteKind(Kind** array, int32_t& count)
{
    while (count > 0) {
        --count;
        delete array[count];
        array[count] = nullptr;
    }
}
} // namespace

void kovSolitaireRules::DeletePiles()
{
    DeleteKind(symbols, symbolCount);
    DeleteKind(wastes, wasteCount);
    DeleteKind(reserves, reserveCount);
    DeleteKind(stores, storeCount);
    DeleteKind(foundations, foundationCount);
    DeleteKind(stocks, stockCount);
    // Only cleared, since deleting these repeated pointers would free each pile twice.
    for (int32_t i = 0; i < pileCount; ++i)
        piles[i] = nullptr;
    pileCount = 0;
    // The selection and the described pile point into the piles just deleted.
    currentPile = nullptr;
    describedPile = nullptr;
    describedPileEmpty = 1;
    selectionGroup.Clear();
    transferGroup.Clear();
}

kovPile* kovSolitaireRules::PileAt(uint32_t kind, int32_t index) const
{
    if (index < 0)
        return nullptr;
    switch (kind) {
        case kovLocation::kStock: return index < stockCount ? stocks[index] : nullptr;
        case kovLocation::kFoundation:
            return index < foundationCount ? foundations[index] : nullptr;
        case kovLocation::kStore: return index < storeCount ? stores[index] : nullptr;
        case kovLocation::kReserve: return index < reserveCount ? reserves[index] : nullptr;
        case kovLocation::kWaste: return index < wasteCount ? wastes[index] : nullptr;
        case kovLocation::kSymbol: return index < symbolCount ? symbols[index] : nullptr;
        default: return nullptr;
    }
}
