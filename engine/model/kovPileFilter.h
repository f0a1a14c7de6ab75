// Which piles, by kind and index, may be the other end of a move of a pile.
#pragma once

#include <cstdint>

class kovLocation;

class kovPileFilter {
public:
    kovPileFilter();
    ~kovPileFilter();

    // Every pile of every kind matches.
    void Reset();
    // No pile matches.
    void Clear();

    // allow is the verdict inside first..last, the opposite outside. last == first names the
    // single pile first; last 0 with first 0 means every pile of the kind.
    void SetStock(uint8_t allow, int32_t last, int32_t first);
    void SetFoundation(uint8_t allow, int32_t last, int32_t first);
    void SetStore(uint8_t allow, int32_t last, int32_t first);
    void SetReserve(uint8_t allow, int32_t last, int32_t first);
    void SetWaste(uint8_t allow, int32_t last, int32_t first);

    bool Match(const kovLocation& location) const;

private:
    struct Entry {
        uint8_t allow;
        int32_t last; // -1: only first
        int32_t first;
    };
    void SetEntry(int kind, uint8_t allow, int32_t last, int32_t first);

    Entry entries[5]; // stock, foundation, store, reserve, waste
};
