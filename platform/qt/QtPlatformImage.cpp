#include "platform/qt/QtPlatformImage.h"

namespace platform {

std::unique_ptr<PlatformImage> CreatePlatformImage(const std::uint8_t* pixels, int width,
                                                   int height, int rowBytes)
{
    if (pixels == nullptr || width < 1 || height < 1 || rowBytes < 4 * width)
        return nullptr;
    // Our bytes are alpha, red, green, blue in memory; QImage's 32-bit formats hold 0xAARRGGBB
    // words, which on a little-endian machine are blue, green, red, alpha in memory. No format
    // has our byte order, so the image is a converted copy. It is premultiplied (or opaque),
    // the forms the painter draws fastest: the layers that show it then share its pixels instead of keeping
    // a second, premultiplied copy of every card and of the table background.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return nullptr;
    std::uint8_t alpha = 255;
    for (int y = 0; y < height; y++) {
        const std::uint8_t* s = pixels + static_cast<std::ptrdiff_t>(y) * rowBytes;
        auto* d = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; x++, s += 4) {
            alpha &= s[0];
            d[x] = s[0] == 255 ? qRgba(s[1], s[2], s[3], 255)
                               : qPremultiply(qRgba(s[1], s[2], s[3], s[0]));
        }
    }
    // An opaque picture (a table background) is marked so: the painter then copies it instead
    // of blending it. Its words are the same in both forms.
    if (alpha == 255)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return std::make_unique<qt::QtPlatformImage>(std::move(image));
}

} // namespace platform
