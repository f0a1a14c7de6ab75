#include "table/kovCardSymbols.h"

#include "library/clPackage.h"

namespace {
constexpr kovCardPictures::Names kNames = {"kovCardSymbols::ReadType", "kovCardSymbols::ReadHeader",
                                           "kovCardSymbols::Load", "kovCardSymbols::ReadBitmap",
                                           "kovCardSymbols::CreateSymbols"};
} // namespace

bool kovCardSymbols::Load(const char* path, int n)
{
    return set.Load(path, n, PackageTag("SYMB"), kNames);
}
