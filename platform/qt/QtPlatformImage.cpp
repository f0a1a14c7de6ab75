#include "platform/qt/QtPlatformImage.h"

namespace platform {

std::unique_ptr<PlatformImage> CreatePlatformImage(const std::uint8_t* pixels, int width,
                                                   int height, int rowBytes)
{
    if (pixels == nullptr || width < 1 || height < 1 || rowBytes < 4 * width)
        return nullptr;
    // Our bytes are alpha, red, green, blue in memory; Format_ARGB32 holds 0xAARRGGBB words,
    // which on a little-endian machine are blue, green, red, alpha in memory. No format has
    // our byte order, so the image is a converted copy.
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return nullptr;
    for (int y = 0; y < height; y++) {
        const std::uint8_t* s = pixels + static_cast<std::ptrdiff_t>(y) * rowBytes;
        auto* d = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; x++, s += 4)
            d[x] = qRgba(s[1], s[2], s[3], s[0]);
    }
    return std::make_unique<qt::QtPlatformImage>(std::move(image));
}

} // namespace platform
