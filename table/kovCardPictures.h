// The steps the three card-image classes share: reading a set record out of a card-set file,
// cutting its pictures out of the bitmap, giving them the card shape and resampling them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class clChunk;
class clImage;

namespace kovCardPictures {

using Pictures = std::vector<std::unique_ptr<clImage>>;

// The failure names of one class.
struct Names {
    const char* readType;
    const char* readHeader;
    const char* load;
    const char* readBitmap;
    const char* create;
};

// What a load reads before the pictures are cut.
struct SetRecord {
    int64_t count = 0;
    int64_t width = 0;
    int64_t height = 0;
    int32_t type = 0;
    std::vector<int64_t> positions; // x0, y0, x1, y1, ...
};

// Opens the file, reads its TYPE and the header of its n-th set of the tag, and decodes that
// set's bitmap into `bitmap`. Gives 1 when the set is ready to be cut, 0 when the file cannot
// be opened or has no such set (nothing changed), and throws one of the names otherwise. The
// type, count and size are stored in `record` as they are read.
int ReadSet(clChunk& package, const char* path, int n, uint32_t tag, int64_t minimum,
            const Names& names, SetRecord& record, std::unique_ptr<clImage>& bitmap);

// Picture i of the record's positions, from `first` on, as a new copy of its rectangle of the
// bitmap; false when a rectangle lies outside the bitmap or a picture cannot be had.
bool Cut(clImage& bitmap, const SetRecord& record, int64_t first, int64_t n, Pictures& out);
bool CutOne(clImage& bitmap, const SetRecord& record, int64_t index, clImage& out);

// Resamples every picture to the size (Lanczos, radius 3); a picture that cannot be made at
// the new size keeps its old one. False when there is nothing to scale or a size is below 2.
bool Scale(Pictures& pictures, int width, int height);
bool ScaleOne(std::unique_ptr<clImage>& picture, int width, int height);

// The card shape: black pixels of the mask become transparent, all others opaque.
void MakeMask(clImage& mask);
// Every pixel of the picture takes the mask's alpha; nothing when the sizes differ.
void CopyAlpha(clImage& picture, const clImage& mask);

// The pictures of one back or symbol set: picture i is position i of the set record.
class PictureSet {
public:
    PictureSet();
    ~PictureSet();
    PictureSet(const PictureSet&) = delete;
    PictureSet& operator=(const PictureSet&) = delete;

    bool Load(const char* path, int n, uint32_t tag, const Names& names);
    bool Scale(uint32_t width, uint32_t height);
    // Every picture takes the mask's alpha, when the set's type is 0.
    void ApplyMask(const clImage* mask);
    clImage* Get(uint64_t i) const;

    int64_t count = 0;
    int64_t width = 0;
    int64_t height = 0;
    int32_t type = 0;
    Pictures pictures;
};

// What the back and symbol classes share: one set of a card-set file, all of one size. Each
// loads its own tag under its own failure names and names its pictures its own way.
class SingleSet {
public:
    SingleSet(const SingleSet&) = delete;
    SingleSet& operator=(const SingleSet&) = delete;

    // Resamples every picture to the size (both at least 2).
    bool Scale(uint32_t width, uint32_t height) { return set.Scale(width, height); }
    // Gives every picture the alpha of the mask (the face set's card shape) when this set's
    // type is 0; the caller brings the set to the mask's size first.
    void ApplyMask(const clImage* mask) { set.ApplyMask(mask); }

    int64_t GetCount() const { return set.count; }
    int64_t GetWidth() const { return set.width; }
    int64_t GetHeight() const { return set.height; }
    int32_t GetType() const { return set.type; }

protected:
    SingleSet() = default;
    ~SingleSet() = default;

    PictureSet set;
};

} // namespace kovCardPictures
