// A drawable image that the platform layer makes from a pixel buffer, so that plain C++ images
// can be painted without knowing the toolkit. The Qt form lives in platform/qt/.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class PlatformImage {
public:
    virtual ~PlatformImage() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// Makes a platform image from width x height pixels of 4 bytes each in the order alpha, red,
// green, blue (straight alpha), rows rowBytes apart, top row first. The pixels are copied;
// null for no pixels or a size below 1.
std::unique_ptr<PlatformImage> CreatePlatformImage(const std::uint8_t* pixels, int width,
                                                   int height, int rowBytes);

} // namespace platform
