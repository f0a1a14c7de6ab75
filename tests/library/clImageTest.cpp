/*
 * These tests build small bitmap, PNG and JPEG files, feed them to clImage and compare the
 * resulting pixels byte by byte, always in the order alpha, red, green, blue. Bitmaps for the
 * reader are assembled in memory and handed over as a clMemory block, while the file loading tests
 * write real files first and load them by path. The later tests skip files: they fill images with
 * known pixels, run one operation such as a blit, a stretch or a resample, and read single pixels
 * back. Most expected values are worked out by hand, so they pin down rounding and clipping as
 * well as the general result.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "library/clImage.h"
#include "platform/Alert.h"
#include "platform/qt/QtPlatformImage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutLE(Bytes& b, size_t at, std::uint32_t v, int n)
{
    // Writes the low n bytes of v, least significant first, so 40 over four bytes becomes 28 00 00
    // 00 in hex. There is no bounds check: at + n must lie within b.
    for (int i = 0; i < n; i++)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A Windows bitmap file: a 40-byte header, the palette, then the stored rows as given.
Bytes MakeBitmap(int w, int h, int depth, const Bytes& rows, const Bytes& palette = {})
{
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Zero filling matters,
    // because fields not set below, such as the compression type at offset 30, must read as 0.
    Bytes b(54 + palette.size() + rows.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    PutLE(b, 2, static_cast<std::uint32_t>(b.size()), 4);
    // The pixel data offset moves with the palette: with 256 entries of four bytes it is 54 + 1024
    // = 1078.
    PutLE(b, 10, static_cast<std::uint32_t>(54 + palette.size()), 4);
    PutLE(b, 14, 40, 4);
    PutLE(b, 18, static_cast<std::uint32_t>(w), 4);
    PutLE(b, 22, static_cast<std::uint32_t>(h), 4);
    PutLE(b, 26, 1, 2);
    PutLE(b, 28, static_cast<std::uint32_t>(depth), 2);
    std::copy(palette.begin(), palette.end(), b.begin() + 54);
    std::copy(rows.begin(), rows.end(),
              b.begin() + 54 + static_cast<std::ptrdiff_t>(palette.size()));
    return b;
}

// Allocates exactly as many bytes as the file has, so the reader gets no slack behind the last
// row. Callers pass the result straight to LoadImage and keep no pointer to it.
clMemory* Block(const Bytes& bytes)
{
    auto* block = new clMemory(static_cast<std::uint32_t>(bytes.size()));
    std::memcpy(block->GetData(), bytes.data(), bytes.size());
    return block;
}

// Copies the four bytes out, so the result stays the same when the image is changed later. The
// caller must keep x and y inside the image, with row 0 at the top.
Bytes Pixel(const clImage& image, int x, int y)
{
    const std::uint8_t* p = image.PixelAddress(x, y);
    return Bytes(p, p + 4);
}

// An image whose every pixel is the given A, R, G, B.
void FillArgb(clImage& image, std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            // Going through PixelAddress for each pixel leaves the distance between rows to the
            // image, so the fill does not depend on rows being packed.
            std::uint8_t* p = image.PixelAddress(x, y);
            p[0] = a;
            p[1] = r;
            p[2] = g;
            p[3] = b;
        }
}

// Files go to the home directory, or to /tmp when HOME is not set. They are not removed
// afterwards, so each use relies on overwriting what an earlier run left.
std::string TempPath(const char* name)
{
    return std::string(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") + "/" + name;
}

// The "wb" mode cuts an existing file to nothing first, so an empty byte list leaves a file of
// length zero. A failed ASSERT here returns from this helper only; the calling test goes on.
void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The data pointer of an empty vector may be null, so nothing is written in that case.
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// --- the bitmap reader -------------------------------------------------------------------------

TEST(clImageBitmap, TwentyFourBitsKeyMagentaAndPutTheLastStoredRowOnTop)
{
    // Stored bottom row first: [magenta, blue] then [red, green]; rows padded to 8 bytes.
    const Bytes rows = {0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0,
                        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0};
    clImage image;
    ASSERT_TRUE(image.LoadImage(Block(MakeBitmap(2, 2, 24, rows))));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // This is the decoded row, two pixels of four bytes. That the padded stored row of 6 + 2 bytes
    // has the same length is a coincidence of this size.
    EXPECT_EQ(image.rowBytes, 8);
    EXPECT_EQ(Pixel(image, 0, 0), (Bytes{0xFF, 0xFF, 0x00, 0x00})); // red
    EXPECT_EQ(Pixel(image, 1, 0), (Bytes{0xFF, 0x00, 0xFF, 0x00})); // green
    EXPECT_EQ(Pixel(image, 0, 1), (Bytes{0x00, 0xFF, 0x00, 0xFF})); // magenta, transparent
    EXPECT_EQ(Pixel(image, 1, 1), (Bytes{0xFF, 0x00, 0x00, 0xFF})); // blue
}

TEST(clImageBitmap, EveryDepthConvertsToAlphaRedGreenBlue)
{
    // Palette entries are stored blue, green, red and a fourth byte that is left 0 here. The
    // expected pixels still have alpha 255, so that fourth byte must not be taken as alpha.
    Bytes palette(256 * 4, 0);
    palette[4 * 1 + 0] = 10; // entry 1: blue 10, green 20, red 30
    palette[4 * 1 + 1] = 20;
    palette[4 * 1 + 2] = 30;
    palette[4 * 2 + 2] = 200; // entry 2: red 200
    struct Case {
        const char* name;
        int depth;
        int width;
        Bytes rows;
        Bytes palette;
        std::vector<Bytes> expected;
    };
    // Packed pixels are read from the high bits down: 0x21 gives entries 2 and 1, and 0xA0, binary
    // 10100000, gives 1, 0, 1. The palettes are cut to the 16 and 2 entries those depths can
    // address. At 16 bits, 00 7C is the word 0x7C00 with all five red bits set, and 31 shifted
    // left by 3 is 0xF8, not 0xFF. Only the 32-bit case takes alpha from the file.
    const std::vector<Case> cases = {
        {"8 bits", 8, 2, {1, 2, 0, 0}, palette, {{0xFF, 30, 20, 10}, {0xFF, 200, 0, 0}}},
        {"4 bits",
         4,
         3,
         {0x21, 0x00, 0, 0},
         Bytes(palette.begin(), palette.begin() + 64),
         {{0xFF, 200, 0, 0}, {0xFF, 30, 20, 10}, {0xFF, 0, 0, 0}}},
        {"1 bit",
         1,
         3,
         {0xA0, 0, 0, 0},
         Bytes(palette.begin(), palette.begin() + 8),
         {{0xFF, 30, 20, 10}, {0xFF, 0, 0, 0}, {0xFF, 30, 20, 10}}},
        {"16 bits",
         16,
         3,
         {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0},
         {},
         {{0xFF, 0xF8, 0, 0}, {0xFF, 0, 0xF8, 0}, {0xFF, 0, 0, 0xF8}}},
        {"32 bits keep their alpha",
         32,
         2,
         {1, 2, 3, 0x40, 4, 5, 6, 0x00},
         {},
         {{0x40, 3, 2, 1}, {0x00, 6, 5, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clImage image;
        ASSERT_TRUE(image.LoadImage(Block(MakeBitmap(c.width, 1, c.depth, c.rows, c.palette))));
        for (int x = 0; x < c.width; x++)
            EXPECT_EQ(Pixel(image, x, 0), c.expected[static_cast<size_t>(x)]) << "pixel " << x;
    }
}

TEST(clImageBitmap, SizesThatLieAreRefusedWithoutOverflow)
{
    // A valid 2 by 2 bitmap. Every case below damages a fresh copy of it, so a refusal can only
    // come from the fields that case changes.
    const Bytes good = MakeBitmap(2, 2, 24, Bytes(16, 0x55));
    struct Case {
        const char* name;
        size_t at;
        std::uint32_t value;
        int bytes;
        // Zero means that there is no second field. It is free for that use because offset 0 holds
        // the file's 'B', which no case needs to change.
        size_t alsoAt = 0; // a second field set to the same value
    };
    // The offsets are data start 10, width 18, height 22, planes 26, depth 28 and compression 30.
    // The wrapping case sets both sides to 0x10000, whose product is 2 to the power of 32 and
    // becomes 0 in 32 bits, so a size check done in 32 bits would let it pass. 0xFFFFFFFE is -2
    // when read as a signed height.
    const std::vector<Case> cases = {
        {"huge width", 18, 0x7FFFFFFF, 4},
        {"width past the data", 18, 1000, 4},
        {"height past the data", 22, 1000, 4},
        {"width and height that wrap 32 bits", 18, 0x10000, 4, 22},
        {"negative height", 22, 0xFFFFFFFE, 4},
        {"zero width", 18, 0, 4},
        {"offset past the end", 10, 0xFFFFFF00, 4},
        {"two planes", 26, 2, 2},
        {"depth 7", 28, 7, 2},
        {"run-length compressed", 30, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        PutLE(bad, c.at, c.value, c.bytes);
        if (c.alsoAt != 0)
            PutLE(bad, c.alsoAt, c.value, c.bytes);
        clImage image;
        EXPECT_FALSE(image.LoadImage(Block(bad)));
        // A refused file must leave a new image empty, with neither a pixel pointer nor a block
        // behind it.
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.memory, nullptr);
    }
    // A 32-bit header over too little data, and a block too short for a header.
    clImage image;
    // The header promises 100 x 100 x 4 = 40000 bytes and only 64 follow.
    EXPECT_FALSE(image.LoadImage(Block(MakeBitmap(100, 100, 32, Bytes(64, 0)))));
    EXPECT_FALSE(image.LoadImage(Block(Bytes(20, 0))));
    EXPECT_FALSE(image.LoadImage(nullptr));
}

TEST(clImageBitmap, APaletteCutShortByTheFileReadsAsBlack)
{
    // An 8-bit bitmap whose data starts right after a one-entry palette.
    Bytes palette = {10, 20, 30, 0};
    clImage image;
    // The one palette entry fills bytes 54 to 57 and the pixels start at 58. Index 200 would have
    // its entry at 54 + 800 = 854, far beyond the 62 bytes of the file, so it must come out as
    // opaque black instead of being read.
    ASSERT_TRUE(image.LoadImage(Block(MakeBitmap(2, 1, 8, {0, 200, 0, 0}, palette))));
    EXPECT_EQ(Pixel(image, 0, 0), (Bytes{0xFF, 30, 20, 10}));
    EXPECT_EQ(Pixel(image, 1, 0), (Bytes{0xFF, 0, 0, 0}));
}

TEST(clImageBitmap, FailuresAreReportedWithTheirMessages)
{
    // The sink has to be in place before the first failing load, as the checks below find the
    // alerts by the order in which they were raised.
    platform::ScopedAlertSink alerts;
    clImage image;
    EXPECT_FALSE(image.LoadImage(Block(MakeBitmap(2, 2, 7, Bytes(16, 0)))));
    const std::string missing = TempPath("nowhere.bmp");
    EXPECT_FALSE(image.LoadBitmapFile(missing.c_str()));
    // A file that exists but holds nothing gets another message than a missing one, so it must
    // really be created.
    const std::string empty = TempPath("empty.bmp");
    WriteFile(empty, {});
    EXPECT_FALSE(image.LoadBitmapFile(empty.c_str()));
    // This is an ASSERT because the lines below index the list and would run past its end if an
    // alert were lacking.
    ASSERT_EQ(alerts.Alerts().size(), 3u);
    EXPECT_EQ(alerts.Alerts()[0].informative, "Invalid bitmap file data.");
    EXPECT_EQ(alerts.Alerts()[1].informative, "Cannot find '" + missing + "' file.");
    EXPECT_EQ(alerts.Alerts()[2].informative, "Unable to load '" + empty + "' file.");
    EXPECT_EQ(alerts.Alerts()[0].message, "Error");
}

// --- loading files -----------------------------------------------------------------------------

void WritePng(const std::string& path, int w, int h, const Bytes& argb)
{
    png_image png;
    // The simplified libpng interface expects a cleared structure with its version set before
    // anything else.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(w);
    png.height = static_cast<png_uint_32>(h);
    png.format = PNG_FORMAT_ARGB;
    // Rows are w * 4 bytes apart, so argb must hold w * h * 4 bytes. Colours are given straight,
    // not multiplied by alpha.
    ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, argb.data(), w * 4, nullptr));
}

void WriteJpeg(const std::string& path, int w, int h, std::uint8_t r, std::uint8_t g,
               std::uint8_t b)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be set before jpeg_create_compress, which already reports its own
    // errors through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    jpeg_stdio_dest(&info, f);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. The quality comes
    // after, since the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    // The picture has one flat colour, so a single row is built and handed over again for every
    // scanline.
    Bytes row;
    for (int x = 0; x < w; x++)
        row.insert(row.end(), {r, g, b});
    // The library advances next_scanline itself with each row written, which is what ends the
    // loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    // Finishing writes out the buffered data and the end marker, so it must come before the file
    // is closed.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
}

TEST(clImageFile, TheExtensionPicksTheDecoder)
{
    // A PNG with a semi-transparent pixel comes in straight, not premultiplied.
    const std::string png = TempPath("picture.PNG");
    WritePng(png, 2, 1, {0xFF, 10, 20, 30, 0x80, 200, 100, 50});
    clImage image;
    ASSERT_TRUE(image.LoadFile(png.c_str()));
    EXPECT_EQ(Pixel(image, 0, 0), (Bytes{0xFF, 10, 20, 30}));
    EXPECT_EQ(Pixel(image, 1, 0), (Bytes{0x80, 200, 100, 50}));

    for (const char* name : {"photo.jpg", "photo.JPEG"}) {
        SCOPED_TRACE(name);
        const std::string jpeg = TempPath(name);
        WriteJpeg(jpeg, 8, 8, 200, 40, 90);
        clImage photo;
        ASSERT_TRUE(photo.LoadFile(jpeg.c_str()));
        EXPECT_EQ(photo.width, 8);
        const Bytes p = Pixel(photo, 3, 3);
        EXPECT_EQ(p[0], 0xFF);
        // JPEG is lossy even at quality 100, so the colours may be off by up to 3. Alpha is not
        // stored in the file and must be exactly 255.
        EXPECT_NEAR(p[1], 200, 3);
        EXPECT_NEAR(p[2], 40, 3);
        EXPECT_NEAR(p[3], 90, 3);
    }

    // A bitmap, whatever its name says, as long as the name does not end in a picture extension.
    const Bytes bitmap = MakeBitmap(1, 1, 24, {1, 2, 3, 0});
    // Only the last extension counts: "fake.png.bmp" goes to the bitmap reader, and so does a name
    // with no extension.
    for (const char* name : {"cards.bmp", "noextension", "fake.png.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = TempPath(name);
        WriteFile(path, bitmap);
        clImage bmp;
        ASSERT_TRUE(bmp.LoadFile(path.c_str()));
        EXPECT_EQ(Pixel(bmp, 0, 0), (Bytes{0xFF, 3, 2, 1}));
    }

    // Damaged or missing files fail without a crash.
    const std::string broken = TempPath("broken.png");
    // Both broken files begin with the right marker bytes and then stop, so the decoder is chosen
    // and entered before it fails.
    WriteFile(broken, {0x89, 'P', 'N', 'G', 1, 2, 3});
    EXPECT_FALSE(image.LoadFile(broken.c_str()));
    const std::string brokenJpeg = TempPath("broken.jpg");
    WriteFile(brokenJpeg, {0xFF, 0xD8, 0xFF, 0xE0, 0, 0});
    EXPECT_FALSE(image.LoadFile(brokenJpeg.c_str()));
    EXPECT_FALSE(image.LoadFile(TempPath("missing.bmp").c_str()));
    EXPECT_FALSE(image.LoadFile(nullptr));
    // LoadFile reports failure by returning false, but a constructor cannot, so it throws a
    // string.
    EXPECT_THROW(clImage(TempPath("missing.png").c_str()), const char*);
}

// --- creation, views and pixel operations ------------------------------------------------------

TEST(clImage, CreateImageRefusesBadSizesAndLeavesTheImage)
{
    clImage image(3, 2);
    EXPECT_EQ(image.rowBytes, 12);
    EXPECT_EQ(image.bounds, clFrame(0, 0, 3, 2));
    // The pixels take 3 x 4 x 2 = 24 bytes, but at least 36 are expected: the block has room for
    // one row more than the image shows.
    EXPECT_GE(image.memory->GetSize(), 3u * 4 * 3);
    std::uint8_t* before = image.pixels;
    // A refused size must neither free nor replace the present pixels, which is why the pointer
    // itself is compared and not just the width.
    EXPECT_FALSE(image.CreateImage(0, 5));
    EXPECT_FALSE(image.CreateImage(5, -1));
    EXPECT_EQ(image.pixels, before);
    EXPECT_EQ(image.width, 3);
    EXPECT_FALSE(image.CreateImage(clImage::kMaxSide + 1, 1));
    EXPECT_THROW(clImage(0, 4), const char*);
}

TEST(clImage, FillGradientRampsTheFirstRowsToBlack)
{
    clImage image(2, 4);
    image.Fill(0x123456);
    // Over three rows the colour is scaled by 2/2, 1/2 and 0/2 with fractions dropped, so 0xFF
    // becomes 127 or 0x7F in the middle row. Row 3 lies below the ramp and keeps the colour from
    // Fill.
    image.FillGradient(0xFF8040, 3);
    EXPECT_EQ(Pixel(image, 1, 0), (Bytes{0xFF, 0xFF, 0x80, 0x40}));
    EXPECT_EQ(Pixel(image, 1, 1), (Bytes{0xFF, 0x7F, 0x40, 0x20}));
    EXPECT_EQ(Pixel(image, 1, 2), (Bytes{0xFF, 0, 0, 0}));
    EXPECT_EQ(Pixel(image, 1, 3), (Bytes{0xFF, 0x12, 0x34, 0x56}));
    image.FillGradient(0xFFFFFF, 5); // more rows than the image: nothing
    EXPECT_EQ(Pixel(image, 1, 3), (Bytes{0xFF, 0x12, 0x34, 0x56}));
}

TEST(clImage, ColourAndAlphaOperations)
{
    clImage image(2, 2);
    FillArgb(image, 200, 1, 2, 3);
    // The colour is replaced, while the alpha is multiplied with what was there: 200 * 128 / 255 =
    // 100.
    image.SetColor(0x0A0B0C, 128);
    EXPECT_EQ(Pixel(image, 1, 1), (Bytes{200 * 128 / 255, 0x0A, 0x0B, 0x0C}));
    image.SetAlphaRect(7, clFrame(1, 0, 5, 5)); // cut to the image
    EXPECT_EQ(Pixel(image, 1, 0)[0], 7);
    EXPECT_EQ(Pixel(image, 0, 0)[0], 200 * 128 / 255);
    image.FillRect(0x010203, clFrame(0, 1, 1, 1));
    EXPECT_EQ(Pixel(image, 0, 1), (Bytes{0xFF, 1, 2, 3}));
    // The four bytes of each pixel swap ends, so {255, 1, 2, 3} becomes {3, 2, 1, 255} and alpha
    // is now last.
    image.ReverseBytes();
    EXPECT_EQ(Pixel(image, 0, 1), (Bytes{3, 2, 1, 0xFF}));
}

TEST(clImage, ViewsShareTheSourcePixels)
{
    clImage source(3, 3);
    clImage view;
    view.MakeView(&source, clFrame(1, 1, 2, 2));
    EXPECT_EQ(view.pixels, source.PixelAddress(1, 1));
    // A view keeps the row distance of its source, 3 x 4 = 12, although its own two pixels need
    // only 8. Code walking a view must step by rowBytes, not by width.
    EXPECT_EQ(view.rowBytes, 12);
    EXPECT_EQ(view.width, 2);
    // With no block of its own, the view does not keep the pixels alive; the source must outlive
    // it.
    EXPECT_EQ(view.memory, nullptr);

    clImage refused;
    // Two columns from column 2 would end at 4, past the width of 3. Such a view is refused
    // outright and not cut to fit, unlike the rectangles of the fill operations.
    refused.MakeView(&source, 2, 2, 2, 1);
    refused.MakeView(&source, -1, 0, 1, 1);
    refused.MakeView(nullptr, 0, 0, 1, 1);
    EXPECT_EQ(refused.pixels, nullptr);

    // A copy of a part owns its pixels.
    FillArgb(source, 255, 9, 9, 9);
    // Relative to the copied part, which starts at (1, 1), this pixel is (1, 0).
    source.PixelAddress(2, 1)[1] = 77;
    clImage copy;
    copy.CopyFrom(&source, clFrame(1, 1, 2, 1));
    ASSERT_NE(copy.memory, nullptr);
    EXPECT_EQ(copy.width, 2);
    EXPECT_EQ(Pixel(copy, 1, 0), (Bytes{255, 77, 9, 9}));
    copy.CopyFrom(&source, clFrame(2, 2, 2, 2)); // outside: unchanged
    EXPECT_EQ(copy.width, 2);
}

TEST(clImage, ThePlatformImageIsAConvertedCachedCopy)
{
    clImage image(2, 1);
    FillArgb(image, 0x80, 0x11, 0x22, 0x33);
    platform::PlatformImage* first = image.GetCGImage();
    ASSERT_NE(first, nullptr);
    // The second call must return the same object, so the conversion is done once and kept.
    EXPECT_EQ(image.GetCGImage(), first);
    const QImage* q = platform::qt::ToQImage(first);
    ASSERT_NE(q, nullptr);
    // Premultiplied, as the painter draws it.
    EXPECT_EQ(q->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(q->pixel(1, 0), qPremultiply(qRgba(0x11, 0x22, 0x33, 0x80)));

    image.PixelAddress(1, 0)[1] = 0x99;
    // The kept copy is separate from the pixels, so after writing to them the image has to be told
    // to convert again. Red 0x99 at alpha 0x80 is then 77 once premultiplied.
    const QImage* updated = platform::qt::ToQImage(image.UpdateCGImage());
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(updated->pixel(1, 0), qPremultiply(qRgba(0x99, 0x22, 0x33, 0x80)));
    image.ReleaseCGImage();
    clImage empty;
    EXPECT_EQ(empty.GetCGImage(), nullptr);
}

// What a layer shows of a picture is made once while some layer holds it, and nothing of it is
// kept once none does: the faces of earlier deals must not pile up.
TEST(clImage, TheShownImageLivesOnlyWhileALayerHoldsIt)
{
    static int made = 0;
    // A static keeps its value when the test is repeated in the same process, so it is set back
    // here. Being static also lets the lambda use it without a capture.
    made = 0;
    auto share = [](const platform::PlatformImage* image) -> clImage::Shown {
        ++made;
        const QImage* q = platform::qt::ToQImage(image);
        return q != nullptr ? std::make_shared<const platform::qt::QtPlatformImage>(*q) : nullptr;
    };
    clImage image(2, 1);
    FillArgb(image, 255, 0x11, 0x22, 0x33);
    clImage::Shown first = image.GetShownImage(share);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(image.GetShownImage(share), first) << "layers that show it share one copy";
    EXPECT_EQ(made, 1);

    // Copying a QImage shares its buffer instead of duplicating it. This copy therefore counts the
    // holders: isDetached is true only when nobody else, clImage included, still holds that
    // buffer.
    const QImage pixels = *platform::qt::ToQImage(first.get());
    first.reset();
    EXPECT_TRUE(pixels.isDetached()) << "the picture itself holds no converted copy";
    clImage::Shown again = image.GetShownImage(share);
    EXPECT_EQ(made, 2);

    // Changed pixels are shown anew.
    image.PixelAddress(1, 0)[1] = 0x99;
    // The old copy is still held by again, so without this call it could be handed out once more
    // with the outdated pixel.
    image.ReleaseCGImage();
    clImage::Shown changed = image.GetShownImage(share);
    ASSERT_NE(changed, nullptr);
    // Since again is still alive, a new object cannot have landed at the same address, so
    // comparing pointers is conclusive.
    EXPECT_NE(changed, again);
    EXPECT_EQ(platform::qt::ToQImage(changed.get())->pixel(1, 0), qRgb(0x99, 0x22, 0x33));

    // A platform image asked for on its own stays cached, as before.
    platform::PlatformImage* cached = image.GetCGImage();
    // Dropping the last shown copies must not take the image from GetCGImage with it; that one has
    // its own lifetime.
    changed.reset();
    again.reset();
    clImage::Shown kept = image.GetShownImage(share);
    EXPECT_EQ(image.GetCGImage(), cached);
}

// --- blits ---------------------------------------------------------------------------------------

TEST(clImageBlit, PerPixelRules)
{
    clImage white(1, 1), black(1, 1);
    struct Case {
        const char* name;
        // A pointer to the method lets one loop run all the blits. They share this signature, and
        // the null rectangles passed below mean the whole source and no clip.
        void (clImage::*blit)(const clImage*, int, int, const clRect*, clRect*);
        Bytes dest, source, expected;
    };
    // Pixels are alpha, red, green, blue. Blend half gives 255 * (255 - 128) / 255 = 127 and
    // leaves the destination alpha alone. Inverse first turns each source colour c into 255 - c,
    // so 10 becomes 245. For composite half over half, the new alpha is 128 + 128 * 127 / 255,
    // about 191.75 and rounded to 192; the white below has a share of 63.75 in it, which gives 255
    // * 63.75 / 191.75, or 84 without the fraction.
    const std::vector<Case> cases = {
        {"blend half",
         &clImage::DrawBlend,
         {255, 255, 255, 255},
         {128, 0, 0, 0},
         {255, 127, 127, 127}},
        {"blend keeps the destination alpha",
         &clImage::DrawBlend,
         {40, 0, 0, 0},
         {255, 9, 8, 7},
         {40, 9, 8, 7}},
        {"blend of nothing", &clImage::DrawBlend, {1, 2, 3, 4}, {0, 99, 99, 99}, {1, 2, 3, 4}},
        {"inverse",
         &clImage::DrawInverse,
         {255, 255, 255, 255},
         {128, 0, 0, 0},
         {255, 255, 255, 255}},
        {"inverse opaque",
         &clImage::DrawInverse,
         {255, 0, 0, 0},
         {255, 10, 20, 30},
         {255, 245, 235, 225}},
        {"composite onto transparent",
         &clImage::DrawComposite,
         {0, 50, 50, 50},
         {0, 1, 2, 3},
         {0, 1, 2, 3}},
        {"composite half over half",
         &clImage::DrawComposite,
         {128, 255, 255, 255},
         {128, 0, 0, 0},
         {192, 84, 84, 84}},
        {"composite opaque",
         &clImage::DrawComposite,
         {128, 255, 255, 255},
         {255, 1, 2, 3},
         {255, 1, 2, 3}},
        {"draw copies alpha", &clImage::Draw, {255, 1, 1, 1}, {0, 5, 6, 7}, {0, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The blit changes the destination, so both pixels are set afresh for each case; the names
        // white and black do not describe them.
        std::memcpy(white.pixels, c.dest.data(), 4);
        std::memcpy(black.pixels, c.source.data(), 4);
        (white.*c.blit)(&black, 0, 0, nullptr, nullptr);
        EXPECT_EQ(Pixel(white, 0, 0), c.expected);
    }
}

TEST(clImageBlit, ClippingMovesTheSourceOriginAndLowersTheClip)
{
    clImage source(4, 1), dest(4, 1);
    FillArgb(dest, 0, 0, 0, 0);
    for (int x = 0; x < 4; x++)
        source.PixelAddress(x, 0)[1] = static_cast<std::uint8_t>(10 + x);
    // Two columns fall off the left side, so drawing starts at source column 2, whose red is 12.
    // Only two columns remain, and column 2 of the destination keeps its 0.
    dest.Draw(&source, -2, 0);
    EXPECT_EQ(Pixel(dest, 0, 0)[1], 12);
    EXPECT_EQ(Pixel(dest, 1, 0)[1], 13);
    EXPECT_EQ(Pixel(dest, 2, 0)[1], 0);

    clImage big(40, 40);
    // The clip is both input and output: the blit writes back the part that lies inside the 40 by
    // 40 destination.
    clRect clip(0, 0, 50, 50);
    big.Draw(&source, 0, 0, nullptr, &clip);
    EXPECT_EQ(clip, clRect(0, 0, 40, 40));

    // A source rectangle reaching outside the source is cut to it, and a clip with negative
    // corners to the destination.
    clImage small(2, 2);
    FillArgb(small, 0, 0, 0, 0);
    const clRect outside(-1, 0, 10, 10);
    clRect negative(-5, -5, 100, 100);
    small.Draw(&source, 0, 0, &outside, &negative);
    EXPECT_EQ(Pixel(small, 1, 0)[1], 10); // source column 0 lands where it would have
    EXPECT_EQ(Pixel(small, 0, 0)[1], 0);
    EXPECT_EQ(negative, clRect(0, 0, 2, 2));
}

TEST(clImageBlit, TileRepeatsFromTheTopLeft)
{
    // Five is not a multiple of three, so the second tile in each direction starts at 3 and is cut
    // to two pixels. The marked corner must therefore show up at 0 and 3.
    clImage tile(3, 3), dest(5, 5);
    FillArgb(tile, 255, 1, 1, 1);
    tile.PixelAddress(0, 0)[1] = 9;
    FillArgb(dest, 0, 0, 0, 0);
    dest.Tile(&tile, 5, 5);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {0, 3}, {3, 3}})
        EXPECT_EQ(Pixel(dest, x, y)[1], 9) << x << "," << y;
    EXPECT_EQ(Pixel(dest, 4, 4)[1], 1);
    dest.Tile(&tile, 6, 5); // wider than the destination: nothing
}

std::vector<int> StretchRow(int from, int to)
{
    clImage source(from, 1), dest(to, 1);
    // Each source pixel carries its own column number in red, so the result lists which source
    // column each destination column was taken from.
    for (int x = 0; x < from; x++)
        source.PixelAddress(x, 0)[1] = static_cast<std::uint8_t>(x);
    dest.Stretch(&source, to, 1);
    std::vector<int> result;
    for (int x = 0; x < to; x++)
        result.push_back(dest.PixelAddress(x, 0)[1]);
    return result;
}

TEST(clImageBlit, StretchIsNearestNeighbour)
{
    EXPECT_EQ(StretchRow(4, 2), (std::vector<int>{0, 0}));
    // These are exact outputs, not just a rough scaling: column 0 is repeated four times here and
    // column 3 does not appear. Equal sizes, as in the last line, copy column for column.
    EXPECT_EQ(StretchRow(4, 8), (std::vector<int>{0, 0, 0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(StretchRow(3, 5), (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_EQ(StretchRow(8, 3), (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(StretchRow(3, 3), (std::vector<int>{0, 1, 2}));
}

// --- resampling ----------------------------------------------------------------------------------

TEST(clImageResample, OpaquePicturesStayOpaqueAndFlatAreasFlat)
{
    struct Case {
        int fromW, fromH, toW, toH;
    };
    const std::vector<Case> sizes = {{1, 1, 4, 4},       {2, 2, 5, 3},       {10, 10, 2, 2},
                                     {71, 96, 150, 200}, {150, 200, 53, 72}, {3, 40, 2, 2}};
    for (int filter = 0; filter <= 8; filter++) {
        for (const Case& s : sizes) {
            SCOPED_TRACE(testing::Message() << "filter " << filter << " " << s.fromW << "x"
                                            << s.fromH << " -> " << s.toW << "x" << s.toH);
            clImage source(s.fromW, s.fromH), dest(s.toW, s.toH);
            // Alpha and blue are at 255 so that filter weights adding up to a little more or less
            // than one would show, as a wrapped value or as 254.
            FillArgb(source, 255, 200, 100, 255);
            FillArgb(dest, 0, 0, 0, 0);
            dest.Resample(&source, s.toW, s.toH, filter);
            for (int y = 0; y < s.toH; y++)
                for (int x = 0; x < s.toW; x++)
                    ASSERT_EQ(Pixel(dest, x, y), (Bytes{255, 200, 100, 255})) << x << "," << y;
        }
    }
}

TEST(clImageResample, TriangleUpscaleInterpolatesAndMirrorsAtTheEdge)
{
    clImage source(2, 2), dest(4, 2);
    FillArgb(source, 255, 0, 0, 0);
    source.PixelAddress(1, 0)[1] = 200;
    source.PixelAddress(1, 1)[1] = 200;
    // The destination columns fall on source positions 0, 0.5, 1 and 1.5. Position 0.5 is halfway
    // between 0 and 200, hence 100. At 1.5 the neighbour beyond the edge is mirrored back onto
    // column 1, so the value stays 200 and does not fade.
    dest.Resample(&source, 4, 2, 2);
    for (int y = 0; y < 2; y++) {
        std::vector<int> red;
        for (int x = 0; x < 4; x++)
            red.push_back(dest.PixelAddress(x, y)[1]);
        EXPECT_EQ(red, (std::vector<int>{0, 100, 200, 200})) << "row " << y;
    }
}

TEST(clImageResample, UnknownFiltersAreLanczosAndTinySizesDoNothing)
{
    clImage source(4, 4);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) {
            std::uint8_t* p = source.PixelAddress(x, y);
            p[0] = 255;
            p[1] = static_cast<std::uint8_t>(x * 80);
            p[2] = static_cast<std::uint8_t>(y * 60);
            p[3] = 7;
        }
    clImage lanczos(8, 8), zero(8, 8), nine(8, 8);
    lanczos.Resample(&source, 8, 8, 6);
    zero.Resample(&source, 8, 8, 0);
    nine.Resample(&source, 8, 8, 9);
    // The rows are packed at 8 x 4 bytes, so one comparison covers the whole image.
    EXPECT_EQ(std::memcmp(lanczos.pixels, zero.pixels, 8 * 8 * 4), 0);
    EXPECT_EQ(std::memcmp(lanczos.pixels, nine.pixels, 8 * 8 * 4), 0);
    // The ramp rises from left to right after scaling too.
    EXPECT_LT(Pixel(lanczos, 1, 0)[1], Pixel(lanczos, 6, 0)[1]);

    clImage untouched(8, 8);
    FillArgb(untouched, 1, 2, 3, 4);
    // A target one pixel wide, a height of 9 in an image of 8 rows and a null source are each
    // ignored, with no exception and no pixel written.
    untouched.Resample(&source, 1, 8, 6);
    untouched.Resample(&source, 8, 9, 6);
    untouched.Resample(nullptr, 8, 8, 6);
    EXPECT_EQ(Pixel(untouched, 0, 0), (Bytes{1, 2, 3, 4}));
}

TEST(clImageResample, ATemporaryImageThatCannotBeMadeIsReported)
{
    // Both images are small, but the temporary (new width x source height) is too large.
    clImage tall(2, clImage::kMaxSide), wide(clImage::kMaxSide, 2);
    FillArgb(tall, 255, 9, 9, 9);
    FillArgb(wide, 1, 2, 3, 4);
    try {
        // The failure arrives as a thrown string naming the step that failed, so the line after
        // this call is reached only when nothing was thrown.
        wide.Resample(&tall, clImage::kMaxSide, 2, 6);
        ADD_FAILURE() << "no failure reported";
    } catch (const char* step) {
        EXPECT_STREQ(step, "clImage::CreateImage");
    }
    // The first and the last pixel are unchanged, so the failure came before anything was written
    // to the destination.
    EXPECT_EQ(Pixel(wide, 0, 0), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Pixel(wide, clImage::kMaxSide - 1, 1), (Bytes{1, 2, 3, 4}));
}

} // namespace
