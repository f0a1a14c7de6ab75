// kovCardSetInfo: what one installed card-set file holds, read without loading a picture: its
// description, format level and the picture size of each face, back and symbol set.
//
// A card-set file is a package (magic "TPXD") of chunks: DESC (description text), LEVL (format
// level, 1000), TYPE (0: pictures cut to the card shape by the face mask; else the bitmap's own
// alpha), and any number of CARD, BACK and SYMB chunks, one set each: count, width, height,
// count positions (x, y) and a Windows bitmap holding every picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class clChunk;

class kovCardSetInfo {
public:
    static constexpr int64_t kLevel = 1000;

    kovCardSetInfo() = default;
    ~kovCardSetInfo() { Clear(); }
    kovCardSetInfo(const kovCardSetInfo&) = delete;
    kovCardSetInfo& operator=(const kovCardSetInfo&) = delete;

    // Fills the record from one file; false when the file is not a sound card set (the record
    // is then empty, or unchanged when the file is no package at all). Never throws.
    bool Read(const char* path);
    // The steps of Read; each throws a failure name.
    void ReadDescription(clChunk& package, const char* path);
    void ReadCards(clChunk& package);
    void ReadBacks(clChunk& package);
    void ReadSymbols(clChunk& package);

    // The size of set i; false, with the outputs untouched, when there is no such set or a
    // stored size is below 1.
    bool GetCardSize(uint32_t i, uint32_t& width, uint32_t& height) const;
    bool GetBackSize(uint32_t i, uint32_t& width, uint32_t& height) const;
    bool GetSymbolSize(uint32_t i, uint32_t& width, uint32_t& height) const;

    void Clear();

    // Null for an empty record.
    const char* GetPath() const { return hasText ? path.c_str() : nullptr; }
    const char* GetDescription() const { return hasText ? description.c_str() : nullptr; }
    uint32_t GetCardCount() const { return cardCount; }
    uint32_t GetBackCount() const { return backCount; }
    uint32_t GetSymbolCount() const { return symbolCount; }
    int64_t GetLevel() const { return level; }
    // Why the last Read gave false, for the player's message ("" after a good read).
    const std::string& GetError() const { return error; }

    // Checks the set record at the reader's position (the body of a CARD, BACK or SYMB chunk)
    // without decoding its bitmap: a count of at least `minimum` whose positions fit the chunk,
    // sizes of 1 to 32767 pixels, a bitmap header that can be read, and every picture inside the
    // bitmap. On success gives the count and size; otherwise false with the reason.
    static bool CheckSetRecord(clChunk& package, int64_t minimum, int64_t& count, int64_t& width,
                               int64_t& height, std::string& reason);

private:
    void ReadSets(clChunk& package, uint32_t tag, int64_t minimum, const char* name,
                  uint32_t& count, std::vector<int64_t>& widths, std::vector<int64_t>& heights);
    static bool GetSize(uint32_t i, uint32_t count, const std::vector<int64_t>& widths,
                        const std::vector<int64_t>& heights, uint32_t& width, uint32_t& height);

    bool hasText = false;
    std::string path;
    std::string description;
    uint32_t cardCount = 0;
    std::vector<int64_t> cardWidths, cardHeights;
    uint32_t backCount = 0;
    std::vector<int64_t> backWidths, backHeights;
    uint32_t symbolCount = 0;
    std::vector<int64_t> symbolWidths, symbolHeights;
    int64_t level = 0;
    std::string error;
};
