/*
 * Loads one face set from a card-set file, cuts its decoded sheet into a mask and card faces, and
 * then serves, rescales and turns those pictures. Load runs its steps in a fixed order (header,
 * bitmap, cards), and a failed step throws a name from kNames, which Load catches itself. The
 * faces take their shape from the mask when the type is 0. Turned copies are built from the faces
 * on request and dropped when the faces are replaced or scaled.
 */
#include "table/kovCardSet.h"

#include <algorithm>

#include "library/clChunk.h"
#include "library/clImage.h"
#include "library/clPackage.h"
#include "platform/WaitCursor.h"
#include "table/kovCardPictures.h"

namespace {
// Load tells failures apart by the address of these strings, not by their text, so a thrown name
// must come from this table.
constexpr kovCardPictures::Names kNames = {"kovCardSet::ReadType", "kovCardSet::ReadHeader",
                                           "kovCardSet::Load", "kovCardSet::ReadBitmap",
                                           "kovCardSet::CreateCards"};
} // namespace

kovCardSet::kovCardSet() = default;
kovCardSet::~kovCardSet() = default;

// Leaves count alone: CreateCards calls this when count already describes the new set, so Load has
// to zero it on failure.
void kovCardSet::Release()
{
    rotated.clear();
    faces.clear();
    mask.reset();
}

bool kovCardSet::Load(const char* path, int n)
{
    clChunk package;
    kovCardPictures::SetRecord record;
    std::unique_ptr<clImage> decoded;
    try {
        if (!kovCardPictures::OpenSet(package, path, n, PackageTag("CARD"), kNames, record))
            return false;
        ReadHeader(package, record);
        // Set before CreateCards runs, because MakeMask and ApplyMask read this member and not the
        // record.
        type = record.type;
        count = record.count;
        width = record.width;
        height = record.height;
        if (!ReadBitmap(package, decoded))
            throw kNames.readBitmap;
        if (!CreateCards(*decoded, record))
            throw kNames.create;
        return true;
    } catch (const char* failure) {
        // A damaged TYPE chunk ends the load like any other damage: no faces, false.
        if (failure != kNames.readType) {
            type = record.type;
            width = record.width;
            height = record.height;
        }
        Release();
        // With count at 0, GetImage and GetRotatedImage refuse every index, since count - 1 is
        // then -1.
        count = 0;
        return false;
    }
}

void kovCardSet::ReadHeader(clChunk& package, kovCardPictures::SetRecord& record)
{
    kovCardPictures::ReadHeader(package, kMinimumCount, kNames, record);
}

bool kovCardSet::ReadBitmap(clChunk& package, std::unique_ptr<clImage>& bitmap)
{
    return kovCardPictures::ReadBitmap(package, bitmap);
}

bool kovCardSet::CreateCards(clImage& bitmap, const kovCardPictures::SetRecord& record)
{
    Release();
    if (record.positions.empty())
        return false;
    // The mask is picture 0, face i is picture i + 1. The caller frees the decoded sheet once
    // its pictures are cut: nothing shows it, and at the large sizes it weighs as much as every
    // face together.
    auto newMask = std::make_unique<clImage>();
    kovCardPictures::Pictures newFaces;
    if (!kovCardPictures::CutOne(bitmap, record, 0, *newMask) ||
        !kovCardPictures::Cut(bitmap, record, 1, record.count - 1, newFaces))
        return false;
    // The members change only after both cuts succeed, so a failed cut leaves the set empty and
    // not half filled.
    mask = std::move(newMask);
    faces = std::move(newFaces);
    // Must come before the loop, which copies alpha from the finished mask into the faces.
    MakeMask();
    for (int64_t i = 0; i < record.count - 1; i++)
        ApplyMask(i);
    return true;
}

void kovCardSet::MakeMask()
{
    if (type == 0 && mask)
        kovCardPictures::MakeMask(*mask);
}

void kovCardSet::ApplyMask(int64_t face)
{
    if (type != 0 || !mask || face < 0 || face >= int64_t(faces.size()))
        return;
    kovCardPictures::CopyAlpha(*faces[size_t(face)], *mask);
}

bool kovCardSet::Scale(uint32_t toWidth, uint32_t toHeight)
{
    if (toWidth < 2 || toHeight < 2 || toWidth > 32767 || toHeight > 32767 || faces.empty() ||
        !mask)
        return false;
    const platform::WaitCursorHold wait;
    const int w = static_cast<int>(toWidth);
    const int h = static_cast<int>(toHeight);
    // Turned copies still have the old size; the next GetRotatedImage makes them again from the
    // scaled faces.
    FreeRotatedImages();
    kovCardPictures::Scale(faces, w, h);
    if (!kovCardPictures::ScaleOne(mask, w, h))
        return false;
    width = toWidth;
    height = toHeight;
    return true;
}

clImage* kovCardSet::GetImage(int64_t i) const
{
    if (i < 0 || i >= count - 1 || i >= int64_t(faces.size()))
        return nullptr;
    return faces[size_t(i)].get();
}

clImage* kovCardSet::GetRotatedImage(int64_t i)
{
    if (i < 0 || i >= kRotatedCount || i >= count - 1)
        return nullptr;
    if (rotated.empty() && !CreateRotatedImages())
        return nullptr;
    return i < int64_t(rotated.size()) ? rotated[size_t(i)].get() : nullptr;
}

void kovCardSet::FreeRotatedImages() { rotated.clear(); }

bool kovCardSet::CreateRotatedImages()
{
    if (faces.empty() || faces[0]->pixels == nullptr)
        return false;
    FreeRotatedImages();
    const int faceWidth = faces[0]->width;
    const int faceHeight = faces[0]->height;
    const int n = static_cast<int>(std::min<size_t>(kRotatedCount, faces.size()));
    for (int i = 0; i < n; i++) {
        auto picture = std::make_unique<clImage>();
        // Width and height swap: a face 150 wide and 200 high gives a picture 200 wide and 150
        // high.
        if (!picture->CreateImage(faceHeight, faceWidth)) {
            FreeRotatedImages();
            return false;
        }
        const clImage& face = *faces[size_t(i)];
        // The loops run over the size of face 0, so a face of another size is not read; its
        // picture is still added, which keeps index i matched to face i.
        if (face.width == faceWidth && face.height == faceHeight) {
            // Pixel (X, Y) of the turned picture is pixel (w - 1 - Y, X) of the face.
            for (int y = 0; y < faceWidth; y++) {
                uint8_t* out = picture->PixelAddress(0, y);
                for (int x = 0; x < faceHeight; x++, out += 4) {
                    // For a face 150 wide, turned pixel (0, 0) comes from (149, 0) and turned
                    // pixel (0, 149) from (0, 0).
                    const uint8_t* in = face.PixelAddress(faceWidth - 1 - y, x);
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                    out[3] = in[3];
                }
            }
        }
        rotated.push_back(std::move(picture));
    }
    return true;
}
