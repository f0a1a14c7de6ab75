/*
 * Builds pictures from ARGB bytes or a single colour, converting to premultiplied alpha before the
 * result is handed out as const.
 */
#include "platform/Picture.h"

namespace platform {

namespace {
bool SizeAccepted(int width, int height)
{
    return width >= 1 && height >= 1 && width <= Picture::kMaxSide && height <= Picture::kMaxSide;
}
}

std::uint32_t Picture::Premultiply(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    // Adding 127 rounds to the nearest value: red 200 at alpha 128 gives 25727 / 255 = 100. Opaque
    // pixels would come out unchanged, so they skip the arithmetic.
    if (a != 255) {
        r = (r * a + 127) / 255;
        g = (g * a + 127) / 255;
        b = (b * a + 127) / 255;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

PictureRef Picture::FromARGBBytes(const std::uint8_t* source, int width, int height, int rowBytes)
{
    // The size is checked first, which keeps 4 * width from overflowing.
    if (!source || !SizeAccepted(width, height) || rowBytes < 4 * width)
        return nullptr;
    std::shared_ptr<Picture> picture(new Picture(width, height));
    std::uint32_t* out = picture->pixels.data();
    for (int y = 0; y < height; ++y) {
        // Each row starts from rowBytes, so padding at the end of a row is skipped.
        const std::uint8_t* row = source + std::size_t(y) * std::size_t(rowBytes);
        for (int x = 0; x < width; ++x, row += 4)
            *out++ = Premultiply(row[0], row[1], row[2], row[3]);
    }
    return picture;
}

PictureRef Picture::Filled(int width, int height, std::uint32_t argb)
{
    if (!SizeAccepted(width, height))
        return nullptr;
    std::shared_ptr<Picture> picture(new Picture(width, height));
    std::uint32_t value = Premultiply(argb >> 24, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    for (std::uint32_t& pixel : picture->pixels)
        pixel = value;
    return picture;
}

} // namespace platform
