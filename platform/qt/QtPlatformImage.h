// The Qt form of a platform image: a QImage converted from the pixel buffer.
#pragma once

#include "platform/PlatformImage.h"

#include <QImage>

namespace platform::qt {

class QtPlatformImage : public PlatformImage {
public:
    explicit QtPlatformImage(QImage image) : mImage(std::move(image)) {}
    int Width() const override { return mImage.width(); }
    int Height() const override { return mImage.height(); }
    const QImage& Image() const { return mImage; }

private:
    QImage mImage;
};

// The QImage of a platform image (Format_ARGB32_Premultiplied, or Format_RGB32 when it is
// opaque), or null for null.
inline const QImage* ToQImage(const PlatformImage* image)
{
    const auto* qtImage = dynamic_cast<const QtPlatformImage*>(image);
    return qtImage != nullptr ? &qtImage->Image() : nullptr;
}

} // namespace platform::qt
