// kovCardSet: the faces of one face set of a card-set file, with its card-shape mask. Face i is
// the picture of the card whose identity is i (0-51 the cards, 52 and 53 the jokers, 54 the
// picture that stands for no card).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "table/kovCardPictures.h"

class clChunk;
class clImage;

class kovCardSet {
public:
    static constexpr int64_t kMinimumCount = 56; // the mask and faces 0-54
    static constexpr int kRotatedCount = 55;

    kovCardSet();
    ~kovCardSet();
    kovCardSet(const kovCardSet&) = delete;
    kovCardSet& operator=(const kovCardSet&) = delete;

    // Loads face set n of the file. False when the file cannot be opened or has no such set (the
    // faces held stay) and when the set is damaged (no faces are held then).
    bool Load(const char* path, int n);
    // Resamples faces and mask to the size (both at least 2).
    bool Scale(uint32_t width, uint32_t height);
    // Face i for 0 <= i < count - 1, else null.
    clImage* GetImage(int64_t i) const;
    // Face i turned a quarter turn anticlockwise (0 <= i <= 54), made at the first request.
    clImage* GetRotatedImage(int64_t i);
    bool CreateRotatedImages();
    void FreeRotatedImages();
    const clImage* GetMask() const { return mask.get(); }

    int64_t GetCount() const { return count; }
    int64_t GetWidth() const { return width; }
    int64_t GetHeight() const { return height; }
    int32_t GetType() const { return type; }

    // The card shape, applied when the file's type is 0.
    void MakeMask();
    void ApplyMask(int64_t face);

    // The steps of Load: the set's header, its bitmap, and the mask and faces cut out of the
    // bitmap (the rotated faces, mask and faces held before are released; none are held when a
    // picture cannot be had).
    void ReadHeader(clChunk& package, kovCardPictures::SetRecord& record);
    bool ReadBitmap(clChunk& package, std::unique_ptr<clImage>& bitmap);
    bool CreateCards(clImage& bitmap, const kovCardPictures::SetRecord& record);

private:
    void Release();

    int64_t count = 0;
    int64_t width = 0;
    int64_t height = 0;
    int32_t type = 0;
    std::vector<std::unique_ptr<clImage>> faces;
    std::unique_ptr<clImage> mask;
    std::vector<std::unique_ptr<clImage>> rotated;
};
