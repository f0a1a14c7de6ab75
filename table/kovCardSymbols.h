// kovCardSymbols: the symbols of one symbol set of a card-set file, all of one size.
#pragma once

#include <cstdint>

#include "table/kovCardPictures.h"

class clImage;

class kovCardSymbols : public kovCardPictures::SingleSet {
public:
    // Loads symbol set n of the file. False when the file cannot be opened or has no such set
    // (the pictures held stay) and when the set is damaged (no pictures are held then).
    bool Load(const char* path, int n);
    // Picture i for i < count, else null. A symbol has no turned form: the rotated picture is the
    // same one.
    clImage* GetSymbol(uint64_t i) const { return set.Get(i); }
    clImage* GetRotatedSymbol(uint64_t i) const { return set.Get(i); }
};
