/*
 * Loads a symbol set by handing the file, the tag and the failure names to LoadSet, and passes
 * scaling, masking and cutting on to the picture set it holds.
 */
#include "table/kovCardSymbols.h"

#include "library/clImage.h"
#include "library/clPackage.h"

namespace {
constexpr kovCardPictures::Names kNames = {"kovCardSymbols::ReadType", "kovCardSymbols::ReadHeader",
                                           "kovCardSymbols::Load", "kovCardSymbols::ReadBitmap",
                                           "kovCardSymbols::CreateSymbols"};
} // namespace

bool kovCardSymbols::Load(const char* path, int n)
{
    return LoadSet(path, n, PackageTag("SYMB"), kNames);
}

bool kovCardSymbols::Scale(uint32_t width, uint32_t height) { return set.Scale(width, height); }

// The shape comes from the caller: kovDisplay passes the mask of the loaded face set.
void kovCardSymbols::ApplyMask(const clImage* mask) { set.ApplyMask(mask); }

void kovCardSymbols::ReadHeader(clChunk& package, kovCardPictures::SetRecord& record)
{
    // One picture is enough here, where kovCardSet asks for 56.
    kovCardPictures::ReadHeader(package, 1, kNames, record);
}

bool kovCardSymbols::ReadBitmap(clChunk& package, std::unique_ptr<clImage>& bitmap)
{
    return kovCardPictures::ReadBitmap(package, bitmap);
}

bool kovCardSymbols::CreateSymbols(clImage& bitmap, const kovCardPictures::SetRecord& record)
{
    return set.Create(bitmap, record);
}
