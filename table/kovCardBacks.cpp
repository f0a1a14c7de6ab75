#include "table/kovCardBacks.h"

#include "library/clPackage.h"

namespace {
constexpr kovCardPictures::Names kNames = {"kovCardBacks::ReadType", "kovCardBacks::ReadHeader",
                                           "kovCardBacks::Load", "kovCardBacks::ReadBitmap",
                                           "kovCardBacks::CreateBacks"};
} // namespace

kovCardBacks::kovCardBacks() = default;
kovCardBacks::~kovCardBacks() = default;

bool kovCardBacks::Load(const char* path, int n)
{
    return set.Load(path, n, PackageTag("BACK"), kNames);
}

bool kovCardBacks::Scale(uint32_t width, uint32_t height) { return set.Scale(width, height); }
