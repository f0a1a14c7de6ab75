#include "table/kovCardBacks.h"

#include "library/clPackage.h"

namespace {
constexpr kovCardPictures::Names kNames = {"kovCardBacks::ReadType", "kovCardBacks::ReadHeader",
                                           "kovCardBacks::Load", "kovCardBacks::ReadBitmap",
                                           "kovCardBacks::CreateBacks"};
} // namespace

bool kovCardBacks::Load(const char* path, int n)
{
    return set.Load(path, n, PackageTag("BACK"), kNames);
}
