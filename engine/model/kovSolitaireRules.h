#pragma once
// The layer of the game object that owns the piles.
//
// For now it holds the pile registry that the definition reader fills: one array per pile
// kind, each with its count, and the list of all piles in creation order. The input handling
// and the generic move rules join later.

#include <cstdint>

#include "engine/model/kovSolitaireType.h"

class kovPile;
class kovStock;
class kovFoundation;
class kovStore;
class kovReserve;
class kovWaste;
class kovSymbol;

class kovSolitaireRules : public kovSolitaireType {
public:
    // Capacities of the pile arrays. Pile indexes are baked into saved games, so a definition
    // that needs more is refused rather than trimmed.
    static constexpr int32_t kMaxPiles = 128;
    static constexpr int32_t kMaxStocks = 4;
    static constexpr int32_t kMaxFoundations = 48;
    static constexpr int32_t kMaxStores = 108;
    static constexpr int32_t kMaxReserves = 32;
    static constexpr int32_t kMaxWastes = 8;
    static constexpr int32_t kMaxSymbols = 4;

    explicit kovSolitaireRules(kovGameInfo* info = nullptr);
    ~kovSolitaireRules() override;

    // The pile of a location kind (1 stock .. 6 symbol) and index; null for another kind, a
    // negative index or an index not below that kind's count.
    kovPile* PileAt(uint32_t kind, int32_t index) const;

    // Deletes every pile (symbols first, then wastes, reserves, stores, foundations, stocks,
    // each array from its last pile to its first) and clears the counts.
    void DeletePiles();

    int32_t pileCount = 0;
    kovPile* piles[kMaxPiles] = {};
    int32_t stockCount = 0;
    kovStock* stocks[kMaxStocks] = {};
    int32_t foundationCount = 0;
    kovFoundation* foundations[kMaxFoundations] = {};
    int32_t storeCount = 0;
    kovStore* stores[kMaxStores] = {};
    int32_t reserveCount = 0;
    kovReserve* reserves[kMaxReserves] = {};
    int32_t wasteCount = 0;
    kovWaste* wastes[kMaxWastes] = {};
    int32_t symbolCount = 0;
    kovSymbol* symbols[kMaxSymbols] = {};

    // The store with which the next target search begins.
    uint32_t storeSearchStart = 0;
};
