#include "platform/LayerContents.h"

#include "platform/qt/QtPlatformImage.h"

namespace platform {

LayerContents ShareImage(const PlatformImage* image)
{
    const QImage* source = qt::ToQImage(image);
    if (!source)
        return nullptr;
    // QImage shares its pixel data implicitly: this is a second reference, not a copy.
    return std::make_shared<qt::QtPlatformImage>(*source);
}

} // namespace platform
