#include "table/kovCardSymbols.h"

#include "library/clPackage.h"

namespace {
constexpr kovCardPictures::Names kNames = {"kovCardSymbols::ReadType", "kovCardSymbols::ReadHeader",
                                           "kovCardSymbols::Load", "kovCardSymbols::ReadBitmap",
                                           "kovCardSymbols::CreateSymbols"};
} // namespace

kovCardSymbols::kovCardSymbols() = default;
kovCardSymbols::~kovCardSymbols() = default;

bool kovCardSymbols::Load(const char* path, int n)
{
    return set.Load(path, n, PackageTag("SYMB"), kNames);
}

bool kovCardSymbols::Scale(uint32_t width, uint32_t height) { return set.Scale(width, height); }
