/*
 * Ties the back sets of a card-set file to the shared loading steps: Load hands LoadSet the BACK
 * tag and this class's failure names, and LoadSet calls back into the overrides below for the
 * header, the bitmap and the cutting.
 */
#include "table/kovCardBacks.h"

#include "library/clImage.h"
#include "library/clPackage.h"

namespace {
constexpr kovCardPictures::Names kNames = {"kovCardBacks::ReadType", "kovCardBacks::ReadHeader",
                                           "kovCardBacks::Load", "kovCardBacks::ReadBitmap",
                                           "kovCardBacks::CreateBacks"};
} // namespace

bool kovCardBacks::Load(const char* path, int n)
{
    return LoadSet(path, n, PackageTag("BACK"), kNames);
}

bool kovCardBacks::Scale(uint32_t width, uint32_t height) { return set.Scale(width, height); }

void kovCardBacks::ApplyMask(const clImage* mask) { set.ApplyMask(mask); }

void kovCardBacks::ReadHeader(clChunk& package, kovCardPictures::SetRecord& record)
{
    // The minimum of 1 makes a set that records no backs fail the load.
    kovCardPictures::ReadHeader(package, 1, kNames, record);
}

bool kovCardBacks::ReadBitmap(clChunk& package, std::unique_ptr<clImage>& bitmap)
{
    return kovCardPictures::ReadBitmap(package, bitmap);
}

bool kovCardBacks::CreateBacks(clImage& bitmap, const kovCardPictures::SetRecord& record)
{
    return set.Create(bitmap, record);
}
