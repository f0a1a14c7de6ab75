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

// One set record of a card-set file (the body of a CARD, BACK or SYMB chunk) as far as it goes
// before its bitmap, with the file's TYPE.
struct kovCardSetRecord {
    int64_t count = 0;
    int64_t width = 0;
    int64_t height = 0;
    int32_t type = 0;
    std::vector<int64_t> positions; // x0, y0, x1, y1, ...
};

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

    // The one reading of a set record, shared by the list and the loaders, so that the list never
    // offers a set that a loader refuses.
    enum class RecordCheck { Good, CutShort, Refused };
    // The count, size and positions at the reader's position (the body of a CARD, BACK or SYMB
    // chunk): a count of at least `minimum` whose positions and a bitmap header fit the chunk,
    // sizes of 1 to 32767 pixels and pictures within the image limit. Leaves the reader at the
    // bitmap. Otherwise CutShort (the record ends too soon) or Refused, with the reason.
    static RecordCheck ReadSetRecord(clChunk& package, int64_t minimum, kovCardSetRecord& record,
                                     std::string& reason);
    // The bitmap that follows a set record, without decoding it: `header` holds at least its
    // first 54 bytes, of `size` in all. A header the bitmap reader can read, rows that fit the
    // size and every picture of the record inside the bitmap; false with the reason otherwise.
    static bool CheckBitmap(const unsigned char* header, uint64_t size,
                            const kovCardSetRecord& record, std::string& reason);
    static constexpr uint32_t kBitmapHeader = 54;
    // The file's TYPE (0 without the chunk); false when the chunk is there but cannot be read,
    // which refuses every set of the file.
    static bool ReadType(clChunk& package, int32_t& type);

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
