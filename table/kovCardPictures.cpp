/*
 * Turns one set of a card-set file into separate pictures and reworks them. SingleSet::LoadSet
 * drives a load: OpenSet finds the chunk, then the header, the bitmap and the cutting follow
 * through virtual steps, in that order because each reads on from the one before or uses its
 * result. A damaged set is reported by throwing one of the class's name pointers, which LoadSet
 * catches and turns into false. PictureSet then owns the pictures, and scaling and masking change
 * them in place.
 */
#include "table/kovCardPictures.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <thread>

#include "library/clChunk.h"
#include "library/clFrame.h"
#include "library/clImage.h"
#include "library/clMemory.h"
#include "platform/WaitCursor.h"

namespace kovCardPictures {

namespace {
// Below this many source and destination pixels a scaling job is not worth a thread.
constexpr int64_t kSmallScaleJob = 256 * 1024;
constexpr int kLanczos = 6;
} // namespace

bool OpenSet(clChunk& package, const char* path, int n, uint32_t tag, const Names& names,
             SetRecord& record)
{
    if (path == nullptr || !package.Open(path))
        return false;
    // Damage throws while a missing file or set returns false, because LoadSet drops the pictures
    // held in the first case and keeps them in the second.
    if (!kovCardSetInfo::ReadType(package, record.type))
        throw names.readType;
    return package.LocateChunk(tag, n);
}

void ReadHeader(clChunk& package, int64_t minimum, const Names& names, SetRecord& record)
{
    std::string reason;
    switch (kovCardSetInfo::ReadSetRecord(package, minimum, record, reason)) {
        case kovCardSetInfo::RecordCheck::Good: return;
        case kovCardSetInfo::RecordCheck::CutShort: throw names.readHeader;
        case kovCardSetInfo::RecordCheck::Refused: throw names.load;
    }
}

bool ReadBitmap(clChunk& package, std::unique_ptr<clImage>& bitmap)
{
    std::unique_ptr<clMemory> block(package.ReadBlock());
    bitmap.reset();
    if (!block)
        return false;
    std::string reason;
    if (!kovCardSetInfo::CheckBitmap(static_cast<const unsigned char*>(block->GetData()),
                                     block->GetSize(), SetRecord{}, reason))
        return false;
    // A damaged sheet is reported by the display, which knows the set and what it shows instead.
    auto decoded = std::make_unique<clImage>();
    // release() hands the block over to DecodeImage, so it must come after the check above, which
    // still reads the block's data.
    if (!decoded->DecodeImage(block.release()))
        return false;
    bitmap = std::move(decoded);
    return true;
}

bool CutOne(clImage& bitmap, const SetRecord& record, int64_t index, clImage& out)
{
    // Positions lie in x, y pairs, so picture 3 uses entries 6 and 7. The bounds are tested in 64
    // bits before the casts to int: x = 950 with width 72 ends at 1022 and is refused in a bitmap
    // 1000 wide.
    const int64_t x = record.positions[size_t(2 * index)];
    const int64_t y = record.positions[size_t(2 * index + 1)];
    if (x < 0 || y < 0 || x + record.width > bitmap.width || y + record.height > bitmap.height)
        return false;
    out.CopyFrom(&bitmap, clFrame(static_cast<int>(x), static_cast<int>(y),
                                  static_cast<int>(record.width), static_cast<int>(record.height)));
    // A copy that could not be made is a view into the bitmap at best; a picture must own its
    // pixels, since the bitmap is replaced at the next load.
    return out.memory != nullptr && out.width == record.width && out.height == record.height;
}

bool Cut(clImage& bitmap, const SetRecord& record, int64_t first, int64_t n, Pictures& out)
{
    out.clear();
    if (first < 0 || first + n > record.count || size_t(2 * (first + n)) > record.positions.size())
        return false;
    out.reserve(size_t(n));
    for (int64_t i = 0; i < n; i++) {
        auto picture = std::make_unique<clImage>();
        if (!CutOne(bitmap, record, first + i, *picture)) {
            out.clear();
            return false;
        }
        out.push_back(std::move(picture));
    }
    return true;
}

bool ScaleOne(std::unique_ptr<clImage>& picture, int width, int height)
{
    if (!picture || picture->pixels == nullptr)
        return false;
    auto scaled = std::make_unique<clImage>();
    if (!scaled->CreateImage(width, height))
        return false;
    scaled->Resample(picture.get(), width, height, kLanczos);
    // The old picture is replaced only now, so a failure above leaves it as it was.
    picture = std::move(scaled);
    return true;
}

bool Scale(Pictures& pictures, int width, int height)
{
    if (width < 2 || height < 2 || pictures.empty())
        return false;
    // The pictures are independent of one another: a few threads share them out, each taking
    // every n-th picture, so that a custom card size is ready in a fraction of the time. A small
    // job (tiny pictures or a handful of them) is done here: starting threads would cost more.
    std::int64_t work_pixels = 0;
    for (const auto& picture : pictures)
        if (picture)
            work_pixels +=
                std::int64_t(picture->width) * picture->height + std::int64_t(width) * height;
    // For 52 pictures going from 71 x 96 to 142 x 192 the work is 52 * 34080 = 1772160 pixels,
    // above the limit, and (52 + 7) / 8 = 7, so up to 4 workers run, fewer on fewer cores. Worker
    // 1 takes pictures 1, 5, 9 and so on; no two share a picture, so no lock is needed. The result
    // must never be 0, as it is the loop's stride; hardware_concurrency may return 0, hence the
    // max.
    const size_t workers =
        work_pixels < kSmallScaleJob
            ? 1
            : std::min<size_t>({4, std::max(1u, std::thread::hardware_concurrency()),
                                (pictures.size() + 7) / 8});
    auto work = [&](size_t first) {
        for (size_t i = first; i < pictures.size(); i += workers)
            ScaleOne(pictures[i], width, height);
    };
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; w++) {
        try {
            threads.emplace_back(work, w);
        } catch (const std::system_error&) {
            // No thread to be had: this one does that share too.
            work(w);
        }
    }
    // The calling thread does share 0 itself. All threads must be joined before returning, since
    // the lambda refers to locals of this function.
    work(0);
    for (std::thread& t : threads)
        t.join();
    return true;
}

void MakeMask(clImage& mask)
{
    for (int y = 0; y < mask.height; y++) {
        uint8_t* p = mask.PixelAddress(0, y);
        // Alpha is the first of a pixel's four bytes. Only 0, 0, 0 in the other three counts as
        // black: a pixel of 1, 0, 0 becomes opaque.
        for (int x = 0; x < mask.width; x++, p += 4)
            p[0] = (p[1] | p[2] | p[3]) == 0 ? 0 : 255;
    }
}

void CopyAlpha(clImage& picture, const clImage& mask)
{
    if (picture.pixels == nullptr || mask.pixels == nullptr || picture.width != mask.width ||
        picture.height != mask.height)
        return;
    for (int y = 0; y < picture.height; y++) {
        uint8_t* p = picture.PixelAddress(0, y);
        const uint8_t* m = mask.PixelAddress(0, y);
        for (int x = 0; x < picture.width; x++, p += 4, m += 4)
            p[0] = m[0];
    }
}

PictureSet::PictureSet() = default;
PictureSet::~PictureSet() = default;

bool PictureSet::Create(clImage& bitmap, const SetRecord& record)
{
    pictures.clear();
    if (record.positions.empty())
        return false;
    return Cut(bitmap, record, 0, record.count, pictures);
}

bool SingleSet::LoadSet(const char* path, int n, uint32_t tag, const Names& names)
{
    clChunk package;
    SetRecord record;
    std::unique_ptr<clImage> decoded;
    try {
        if (!OpenSet(package, path, n, tag, names, record))
            return false;
        ReadHeader(package, record);
        set.type = record.type;
        set.count = record.count;
        set.width = record.width;
        set.height = record.height;
        if (!ReadBitmap(package, decoded))
            throw names.readBitmap;
        // The decoded sheet goes once its pictures are cut (nothing shows it).
        if (!CreatePictures(*decoded, record))
            throw names.create;
        return true;
    } catch (const char* failure) {
        // The thrown pointer itself is compared, not its text. When the type could not be read the
        // record holds nothing to take over, so the old type and size stay; the pictures go in
        // either case.
        if (failure != names.readType) {
            set.type = record.type;
            set.width = record.width;
            set.height = record.height;
        }
        set.pictures.clear();
        set.count = 0;
        return false;
    }
}

bool PictureSet::Scale(uint32_t toWidth, uint32_t toHeight)
{
    if (toWidth < 2 || toHeight < 2 || toWidth > 32767 || toHeight > 32767 || pictures.empty())
        return false;
    const platform::WaitCursorHold wait;
    kovCardPictures::Scale(pictures, static_cast<int>(toWidth), static_cast<int>(toHeight));
    width = toWidth;
    height = toHeight;
    return true;
}

void PictureSet::ApplyMask(const clImage* mask)
{
    if (mask == nullptr || type != 0 || count < 1)
        return;
    for (auto& picture : pictures)
        CopyAlpha(*picture, *mask);
}

clImage* PictureSet::Get(uint64_t i) const
{
    // The count is tested too because it is the set's own figure, 0 after a failed load. A null
    // can still come back for a picture that KeepOnly freed.
    if (i >= uint64_t(count) || i >= pictures.size())
        return nullptr;
    return pictures[size_t(i)].get();
}

bool PictureSet::KeepOnly(uint64_t i)
{
    if (Get(i) == nullptr)
        return false;
    // The entries are emptied but not erased, so the kept picture is still found under its old
    // index i.
    for (size_t k = 0; k < pictures.size(); ++k)
        if (k != i)
            pictures[k].reset();
    return true;
}

} // namespace kovCardPictures
