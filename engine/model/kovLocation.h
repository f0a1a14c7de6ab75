// The address of a card on the table: pile kind, pile index within its kind, card index.
#pragma once

#include <cstdint>

class clFile;

class kovLocation {
public:
    enum : uint32_t {
        kNone = 0,
        kStock = 1,
        kFoundation = 2,
        kStore = 3,
        kReserve = 4,
        kWaste = 5,
        kSymbol = 6
    };

    kovLocation();
    kovLocation(uint32_t kind, uint32_t pile, uint32_t index);

    void Clear();
    void Set(uint32_t kind, uint32_t pile, uint32_t index);
    void Get(uint32_t& kind, uint32_t& pile, uint32_t& index) const;

    void SetStock(uint32_t pile, uint32_t index);
    void SetFoundation(uint32_t pile, uint32_t index);
    void SetStore(uint32_t pile, uint32_t index);
    void SetReserve(uint32_t pile, uint32_t index);
    void SetWaste(uint32_t pile, uint32_t index);
    void SetSymbol(uint32_t pile);

    // Give pile and index whatever the kind.
    void GetStock(uint32_t& pile, uint32_t& index) const;
    void GetFoundation(uint32_t& pile, uint32_t& index) const;
    void GetStore(uint32_t& pile, uint32_t& index) const;
    void GetReserve(uint32_t& pile, uint32_t& index) const;
    void GetWaste(uint32_t& pile, uint32_t& index) const;
    void GetSymbol(uint32_t& pile) const;

    // True, with the outputs filled, only when the location has that kind.
    bool IsKind(uint32_t kind, uint32_t& pile, uint32_t& index) const;
    bool IsStock(uint32_t& pile, uint32_t& index) const;
    bool IsFoundation(uint32_t& pile, uint32_t& index) const;
    bool IsStore(uint32_t& pile, uint32_t& index) const;
    bool IsReserve(uint32_t& pile, uint32_t& index) const;
    bool IsWaste(uint32_t& pile, uint32_t& index) const;
    bool IsSymbol(uint32_t& pile) const;

    bool operator==(const kovLocation& other) const;
    bool operator!=(const kovLocation& other) const { return !(*this == other); }
    // Same kind and pile; the card index is ignored.
    bool SamePile(const kovLocation& other) const;

    // Stored form: kind, then pile and index unless the kind is 0. An empty location is
    // written as the single word 0 and reported as a failure; reading refuses it, and refuses
    // kinds above 6.
    bool Read(clFile& file);
    bool Write(clFile& file) const;

    uint32_t kind;
    uint32_t pile;
    uint32_t index;
};
