// kovCardBacks: the backs of one back set of a card-set file, all of one size.
#pragma once

#include <cstdint>
#include <memory>

#include "table/kovCardPictures.h"

class clChunk;
class clImage;

class kovCardBacks final : public kovCardPictures::SingleSet {
public:
    // Loads back set n of the file. False when the file cannot be opened or has no such set
    // (the pictures held stay) and when the set is damaged (no pictures are held then).
    bool Load(const char* path, int n);
    // Resamples every picture to the size (both at least 2).
    bool Scale(uint32_t width, uint32_t height);
    // Gives every picture the alpha of the mask (the face set's card shape) when this set's
    // type is 0; the caller brings the set to the mask's size first.
    void ApplyMask(const clImage* mask);
    // Picture i for i < count, else null. A back has no turned form: the rotated picture is the
    // same one.
    clImage* GetBack(uint64_t i) const { return set.Get(i); }
    clImage* GetRotatedBack(uint64_t i) const { return set.Get(i); }
    // The table shows one back at a time: the others are freed (GetBack gives null for them)
    // until the set is loaded again. False when back i is not held.
    bool KeepOnly(uint64_t i) { return set.KeepOnly(i); }

    // The steps of Load: the set's header, its bitmap, and the backs cut out of the bitmap.
    void ReadHeader(clChunk& package, kovCardPictures::SetRecord& record) override;
    bool ReadBitmap(clChunk& package, std::unique_ptr<clImage>& bitmap) override;
    bool CreateBacks(clImage& bitmap, const kovCardPictures::SetRecord& record);

private:
    bool CreatePictures(clImage& bitmap, const kovCardPictures::SetRecord& record) override
    {
        return CreateBacks(bitmap, record);
    }
};
