#include "platform/LayerContents.h"

#include "platform/qt/QtPlatformImage.h"

#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {
// Premultiplied pixels are what the painter blends fastest (several times faster than
// straight alpha for a full table), so a layer shows a premultiplied image: the platform image
// itself when it is one (as ours are made), else a copy. Either is made once per image
// content: every sprite that shows the same platform image shares it. QImage's cache key names one image content for the life of the process, so a
// remade or changed image never meets a stale copy.
std::unordered_map<qint64, std::weak_ptr<const qt::QtPlatformImage>>& Converted()
{
    static std::unordered_map<qint64, std::weak_ptr<const qt::QtPlatformImage>> converted;
    return converted;
}

void DropExpired()
{
    static std::size_t limit = 1024;
    auto& converted = Converted();
    if (converted.size() < limit)
        return;
    std::erase_if(converted, [](const auto& entry) { return entry.second.expired(); });
    limit = std::max<std::size_t>(1024, 2 * converted.size());
}
} // namespace

LayerContents ShareImage(const PlatformImage* image)
{
    const QImage* source = qt::ToQImage(image);
    if (!source || source->isNull())
        return nullptr;
    std::weak_ptr<const qt::QtPlatformImage>& slot = Converted()[source->cacheKey()];
    if (auto shared = slot.lock())
        return shared;
    // A premultiplied or opaque image (as platform images are made) is shared as it is, pixels
    // and all.
    auto made = std::make_shared<const qt::QtPlatformImage>(
        source->format() == QImage::Format_ARGB32_Premultiplied ||
                source->format() == QImage::Format_RGB32
            ? *source
            : source->convertToFormat(QImage::Format_ARGB32_Premultiplied));
    slot = made;
    DropExpired();
    return made;
}

} // namespace platform
