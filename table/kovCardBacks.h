// kovCardBacks: the backs of one back set of a card-set file, all of one size.
#pragma once

#include <cstdint>

#include "table/kovCardPictures.h"

class clImage;

class kovCardBacks : public kovCardPictures::SingleSet {
public:
    // Loads back set n of the file. False when the file cannot be opened or has no such set
    // (the pictures held stay) and when the set is damaged (no pictures are held then).
    bool Load(const char* path, int n);
    // Picture i for i < count, else null. A back has no turned form: the rotated picture is the
    // same one.
    clImage* GetBack(uint64_t i) const { return set.Get(i); }
    clImage* GetRotatedBack(uint64_t i) const { return set.Get(i); }
};
