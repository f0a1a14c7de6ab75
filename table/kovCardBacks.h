// kovCardBacks: the backs of one back set of a card-set file, all of one size.
#pragma once

#include <cstdint>

#include "table/kovCardPictures.h"

class clImage;

class kovCardBacks {
public:
    kovCardBacks();
    ~kovCardBacks();
    kovCardBacks(const kovCardBacks&) = delete;
    kovCardBacks& operator=(const kovCardBacks&) = delete;

    // Loads back set n of the file. False when the file cannot be opened or has no such set
    // (the pictures held stay) and when the set is damaged (no pictures are held then).
    bool Load(const char* path, int n);
    // Resamples every picture to the size (both at least 2).
    bool Scale(uint32_t width, uint32_t height);
    // Picture i for i < count, else null. A back has no turned form: the rotated picture is the
    // same one.
    clImage* GetBack(uint64_t i) const { return set.Get(i); }
    clImage* GetRotatedBack(uint64_t i) const { return set.Get(i); }
    // Gives every picture the alpha of the mask (the face set's card shape) when this set's
    // type is 0; the caller brings the set to the mask's size first.
    void ApplyMask(const clImage* mask) { set.ApplyMask(mask); }

    int64_t GetCount() const { return set.count; }
    int64_t GetWidth() const { return set.width; }
    int64_t GetHeight() const { return set.height; }
    int32_t GetType() const { return set.type; }

private:
    kovCardPictures::PictureSet set;
};
