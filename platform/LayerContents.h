// What a layer shows: a platform image that the layer keeps alive.
#pragma once

#include "platform/PlatformImage.h"

#include <memory>

namespace platform {

using LayerContents = std::shared_ptr<const PlatformImage>;

// A handle on the image's pixels that stays valid while a layer shows them, however the
// image's owner later releases or remakes its platform image. Sprites showing the same image
// share one copy in the painter's fastest form. Null for null.
LayerContents ShareImage(const PlatformImage* image);

} // namespace platform
