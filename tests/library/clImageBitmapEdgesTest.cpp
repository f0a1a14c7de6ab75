// The bitmap reader at its edges: which 24-bit colour is the transparent one, and a file whose
// last stored row stops without its padding.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "library/clImage.h"
#include "platform/Alert.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutLE(Bytes& b, size_t at, std::uint32_t v, int n)
{
    for (int i = 0; i < n; i++)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A bitmap file with a 40-byte header and no palette, followed by the stored rows as given.
Bytes MakeBitmap(int w, int h, int depth, const Bytes& rows)
{
    Bytes b(54 + rows.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    PutLE(b, 2, static_cast<std::uint32_t>(b.size()), 4);
    PutLE(b, 10, 54, 4);
    PutLE(b, 14, 40, 4);
    PutLE(b, 18, static_cast<std::uint32_t>(w), 4);
    PutLE(b, 22, static_cast<std::uint32_t>(h), 4);
    PutLE(b, 26, 1, 2);
    PutLE(b, 28, static_cast<std::uint32_t>(depth), 2);
    std::copy(rows.begin(), rows.end(), b.begin() + 54);
    return b;
}

// A block of exactly the bytes given, so that a read past them is caught.
clMemory* Block(const Bytes& bytes)
{
    auto* block = new clMemory(static_cast<std::uint32_t>(bytes.size()));
    std::memcpy(block->GetData(), bytes.data(), bytes.size());
    return block;
}

Bytes Pixel(const clImage& image, int x, int y)
{
    const std::uint8_t* p = image.PixelAddress(x, y);
    return Bytes(p, p + 4);
}

TEST(clImageBitmapKey, OnlyExactMagentaIsTransparent)
{
    struct Case {
        const char* name;
        std::uint8_t red, green, blue;
        std::uint8_t alpha;
    };
    const Case cases[] = {
        {"magenta", 255, 0, 255, 0},
        {"white", 255, 255, 255, 255},
        {"black", 0, 0, 0, 255},
        {"red", 255, 0, 0, 255},
        {"blue", 0, 0, 255, 255},
        {"magenta with a trace of green", 255, 1, 255, 255},
        {"magenta short of full red", 254, 0, 255, 255},
        {"magenta short of full blue", 255, 0, 254, 255},
        {"cyan", 0, 255, 255, 255},
        {"yellow", 255, 255, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One pixel, stored blue, green, red, and padded to four bytes.
        clImage image;
        ASSERT_TRUE(image.LoadImage(Block(MakeBitmap(1, 1, 24, {c.blue, c.green, c.red, 0}))));
        EXPECT_EQ(Pixel(image, 0, 0), (Bytes{c.alpha, c.red, c.green, c.blue}));
    }
}

TEST(clImageBitmapKey, TheKeyAppliesToEveryPixelOfAWideRow)
{
    // Five pixels (15 bytes, padded to 16): white, magenta, white, magenta, grey.
    const Bytes rows = {255, 255, 255, 255, 0, 255, 255, 255, 255, 255, 0, 255, 128, 128, 128, 0};
    clImage image;
    ASSERT_TRUE(image.LoadImage(Block(MakeBitmap(5, 1, 24, rows))));
    const std::uint8_t alphas[] = {255, 0, 255, 0, 255};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(Pixel(image, x, 0)[0], alphas[x]) << "pixel " << x;
}

TEST(clImageBitmapRows, TheLastRowMayComeWithoutItsPadding)
{
    platform::HeadlessAlertSink alerts;
    platform::AlertSink* previous = platform::SetAlertSink(&alerts);
    struct Case {
        const char* name;
        int depth;
        int width;
        Bytes firstRow; // stored first: the bottom row, padded
        Bytes lastRow;  // stored last: the top row, without its padding
        Bytes top;      // the expected top-left pixel
        Bytes bottom;   // the expected bottom-left pixel
    };
    const Case cases[] = {
        {"24 bits",
         24,
         1,
         {0x10, 0x20, 0x30, 0xEE},
         {0x40, 0x50, 0x60},
         {0xFF, 0x60, 0x50, 0x40},
         {0xFF, 0x30, 0x20, 0x10}},
        {"16 bits",
         16,
         1,
         {0x00, 0x7C, 0xEE, 0xEE},
         {0x1F, 0x00},
         {0xFF, 0x00, 0x00, 0xF8},
         {0xFF, 0xF8, 0x00, 0x00}},
        {"24 bits, three pixels",
         24,
         3,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE},
         {11, 12, 13, 14, 15, 16, 17, 18, 19},
         {0xFF, 13, 12, 11},
         {0xFF, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes rows = c.firstRow;
        rows.insert(rows.end(), c.lastRow.begin(), c.lastRow.end());
        clImage image;
        ASSERT_TRUE(image.LoadImage(Block(MakeBitmap(c.width, 2, c.depth, rows))));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(Pixel(image, 0, 0), c.top);
        EXPECT_EQ(Pixel(image, 0, 1), c.bottom);

        // One byte fewer and the last row itself is cut short: refused.
        rows.pop_back();
        clImage shortImage;
        EXPECT_FALSE(shortImage.LoadImage(Block(MakeBitmap(c.width, 2, c.depth, rows))));
        EXPECT_EQ(shortImage.pixels, nullptr);
    }
    platform::SetAlertSink(previous);
}

} // namespace
