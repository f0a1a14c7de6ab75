// clImage: an in-memory 32-bit image. Pixels are 4 bytes in the order alpha, red, green, blue
// (straight alpha), rows from the top; colours given to operations are 0xRRGGBB values.
//
// An image owns its pixel block, or is a view into another image's (or a caller's) pixels.
// Images load from Windows bitmap data, PNG and JPEG files, and a platform image for drawing is
// made from the pixels on demand and cached.
#pragma once

#include "library/clFrame.h"
#include "library/clMemory.h"
#include "library/clRect.h"

#include <cstdint>
#include <memory>

namespace platform {
class PlatformImage;
}

class clImage {
public:
    // Larger images are refused: sizes come from files and must not drive huge allocations.
    static constexpr int kMaxSide = 16384;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // A fuzz run must stay cheap: a few bytes of header could otherwise ask for a quarter of a
    // gigabyte of cleared pixels on every run. The refusal paths are the same.
    static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 18;
#else
    static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;
#endif

    clImage();
    // Throw "clImage::CreateImage", "clImage::LoadFile" or "clImage::LoadImage" on failure.
    clImage(int width, int height);
    explicit clImage(const char* path);
    explicit clImage(clMemory* block); // takes the block over
    ~clImage();
    clImage(const clImage&) = delete;
    clImage& operator=(const clImage&) = delete;

    // --- creation and loading (true on success) ---
    bool CreateImage(int width, int height);
    // ".png" and ".jpg"/".jpeg" (any letter case) are decoded as such; anything else is read
    // as a bitmap file. The file is opened as platform::OpenFileForReading does, within
    // fileLimit; GetLoadError says why no bytes came.
    bool LoadFile(const char* path);
    // The largest picture file that is read: clFileLimit::kWholeFile (a test may lower it).
    static std::uint64_t fileLimit;
    // Why the last load from a file got no bytes to decode: an errno value that
    // platform::FileReadFailure puts in words (missing, a folder, no regular file, over the
    // limit, a failed read); 0 when the bytes were read, so a failure was in their contents.
    int GetLoadError() const { return loadError; }
    bool LoadPNG(const char* path);
    bool LoadJPEG(const char* path);
    bool LoadBitmapFile(const char* path);
    // Reads the Windows bitmap file held in the block and takes the block over (also when the
    // result is false). Data that holds no readable bitmap is reported through ErrorMessage.
    bool LoadImage(clMemory* block);
    // LoadImage without the report: for a caller that names the file and what it kept itself.
    bool DecodeImage(clMemory* block);

    // --- the platform image: a converted copy of the pixels, made once and cached ---
    platform::PlatformImage* GetCGImage();
    platform::PlatformImage* UpdateCGImage();
    void ReleaseCGImage();
    // What the layers that show the picture hold: `share` makes it from the platform image. It
    // is kept only while some layer holds it, and the platform image made for it is not cached,
    // so that a picture no layer shows (a card of an earlier deal, a back not chosen) keeps no
    // converted copy of its pixels.
    using Shown = std::shared_ptr<const platform::PlatformImage>;
    Shown GetShownImage(Shown (*share)(const platform::PlatformImage*));

    // --- views (own nothing) and copies ---
    void SetView(std::uint8_t* viewPixels, int viewWidth, int viewHeight, int viewRowBytes);
    void MakeView(clImage* source, const clFrame& frame);
    void MakeView(clImage* source, int x, int y, int viewWidth, int viewHeight);
    void CopyFrom(clImage* source, const clFrame& frame);
    std::uint8_t* PixelAddress(int x, int y) const
    {
        return pixels + static_cast<std::ptrdiff_t>(y) * rowBytes +
               4 * static_cast<std::ptrdiff_t>(x);
    }
    void FreeMemory();

    // --- pixel operations; rectangles are cut to the image ---
    void Fill(std::uint32_t colour);
    void FillRect(std::uint32_t colour, const clFrame& frame);
    void FillGradient(std::uint32_t colour, int rows);
    void SetAlpha(std::uint8_t alpha);
    void SetAlphaRect(std::uint8_t alpha, const clFrame& frame);
    void SetColor(std::uint32_t colour, int level);
    void SetColorRect(std::uint32_t colour, int level, const clFrame& frame);
    void ReverseBytes();
    void FlipRows();

    // --- blits: the source's area (sourceRect or all of it) goes to (x, y) of this image, cut
    // to the clip (or to this image's bounds). A clip reaching past this image is lowered to its
    // size in place. ---
    void Draw(const clImage* source, int x, int y, const clRect* sourceRect = nullptr,
              clRect* clip = nullptr);
    void DrawBlend(const clImage* source, int x, int y, const clRect* sourceRect = nullptr,
                   clRect* clip = nullptr);
    void DrawInverse(const clImage* source, int x, int y, const clRect* sourceRect = nullptr,
                     clRect* clip = nullptr);
    void DrawComposite(const clImage* source, int x, int y, const clRect* sourceRect = nullptr,
                       clRect* clip = nullptr);

    // Repeats the source from the top left over width x height (the last tiles may reach past
    // it, up to this image's edge).
    void Tile(const clImage* source, int tileWidth, int tileHeight);
    // Nearest-neighbour scaling into the top-left width x height area.
    void Stretch(const clImage* source, int toWidth, int toHeight);
    // Filtered two-pass rescale into the top-left width x height area. Filters: 1 box,
    // 2 triangle, 3 quadratic, 4 cubic B-spline, 5 Hermite, 6 Lanczos-3, 7 Mitchell-Netravali;
    // any other number is Lanczos-3. Throws "clImage::CreateImage" when the temporary image of
    // the new width and the source's height cannot be made; this image is then unchanged.
    void Resample(const clImage* source, int toWidth, int toHeight, int filter);

    // Row converters of the bitmap reader: rows padded to 4 bytes in, rows of width 32-bit
    // pixels (blue, green, red, alpha) out. The palette holds 4-byte entries (blue, green, red,
    // unused), 2, 16 or 256 of them. Nothing for a null buffer or palette or a size below 1.
    static void ConvertRows32(std::uint8_t* dest, const std::uint8_t* source, int rowWidth,
                              int rows);
    static void ConvertRows24(std::uint8_t* dest, const std::uint8_t* source, int rowWidth,
                              int rows);
    static void ConvertRows16(std::uint8_t* dest, const std::uint8_t* source, int rowWidth,
                              int rows);
    static void ConvertRows8(std::uint8_t* dest, const std::uint8_t* source, int rowWidth, int rows,
                             const std::uint8_t* palette);
    static void ConvertRows4(std::uint8_t* dest, const std::uint8_t* source, int rowWidth, int rows,
                             const std::uint8_t* palette);
    static void ConvertRows1(std::uint8_t* dest, const std::uint8_t* source, int rowWidth, int rows,
                             const std::uint8_t* palette);

    std::unique_ptr<clMemory> memory; // the owned pixel block; null for a view
    std::uint8_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t rowBytes = 0;
    clFrame bounds;

private:
    int loadError = 0;
    struct BlitArea;
    template <typename Op>
    void BlitPixels(const clImage* source, int x, int y, const clRect* sourceRect, clRect* clip,
                    Op op);
    bool ClipBlit(const clImage* source, int x, int y, const clRect* sourceRect, clRect* clip,
                  BlitArea& area) const;
    bool ReadBitmap(clMemory* block);
    void Clear();
    bool RectInside(const clFrame& frame, int& x, int& y, int& w, int& h) const;

    std::unique_ptr<platform::PlatformImage> mPlatformImage;
    std::weak_ptr<const platform::PlatformImage> mShown;
};
