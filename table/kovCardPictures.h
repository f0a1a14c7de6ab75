// The steps the three card-image classes share: reading a set record out of a card-set file,
// cutting its pictures out of the bitmap, giving them the card shape and resampling them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/kovCardSetInfo.h"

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

// What a load reads before the pictures are cut, read as the list of installed sets reads it.
using SetRecord = kovCardSetRecord;

// The steps of a load, shared by the three classes, each of which names them its own way.
// Opening: the file as a package, its TYPE into the record (a damaged one throws the readType
// name) and the n-th chunk of the tag located. False, nothing changed, when the file cannot be
// opened or has no such set.
bool OpenSet(clChunk& package, const char* path, int n, uint32_t tag, const Names& names,
             SetRecord& record);
// The header at the chunk's start: count, size and the count positions, with the list's checks
// (kovCardSetInfo::ReadSetRecord). Throws the readHeader name when they cannot be read (or the
// chunk cannot hold them), the load name when the count is below the minimum or the size is
// not one a picture can have.
void ReadHeader(clChunk& package, int64_t minimum, const Names& names, SetRecord& record);
// The rest of the chunk decoded as a Windows bitmap into `bitmap`; false (the bitmap released)
// when there is no block, its header fails the list's check or it cannot be decoded.
bool ReadBitmap(clChunk& package, std::unique_ptr<clImage>& bitmap);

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

    // Cuts picture i at position i for every position of the record, in place of the pictures
    // held; false, with no pictures held, when a picture cannot be had.
    bool Create(clImage& bitmap, const SetRecord& record);
    bool Scale(uint32_t width, uint32_t height);
    // Every picture takes the mask's alpha, when the set's type is 0.
    void ApplyMask(const clImage* mask);
    clImage* Get(uint64_t i) const;
    // Frees every picture but picture i; the count and size stay. False when picture i is not
    // held (then nothing is freed).
    bool KeepOnly(uint64_t i);

    int64_t count = 0;
    int64_t width = 0;
    int64_t height = 0;
    int32_t type = 0;
    Pictures pictures;
};

// What the back and symbol classes share: one set of a card-set file, all of one size. Each
// loads its own tag through its own steps, under its own failure names.
class SingleSet {
public:
    SingleSet(const SingleSet&) = delete;
    SingleSet& operator=(const SingleSet&) = delete;

    int64_t GetCount() const { return set.count; }
    int64_t GetWidth() const { return set.width; }
    int64_t GetHeight() const { return set.height; }
    int32_t GetType() const { return set.type; }

    // The steps of a load.
    virtual void ReadHeader(clChunk& package, SetRecord& record) = 0;
    virtual bool ReadBitmap(clChunk& package, std::unique_ptr<clImage>& bitmap) = 0;

protected:
    SingleSet() = default;
    virtual ~SingleSet() = default;

    // Loads set n of the tag: opening, the header, the bitmap, then the pictures cut. False when
    // the file cannot be opened or has no such set (the pictures held stay) and when the set is
    // damaged (no pictures are held then).
    bool LoadSet(const char* path, int n, uint32_t tag, const Names& names);
    // The cutting step under the class's own name.
    virtual bool CreatePictures(clImage& bitmap, const SetRecord& record) = 0;

    PictureSet set;
};

} // namespace kovCardPictures
