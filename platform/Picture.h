// The picture a layer shows: an immutable snapshot of pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Picture;
using PictureRef = std::shared_ptr<const Picture>;

// Pixels are native 32-bit values 0xAARRGGBB with premultiplied alpha, rows without padding,
// the form a painter can draw without converting. A picture never changes once made, so a
// layer can keep showing it while its source image is redrawn.
class Picture {
public:
    // From pixel bytes in the order alpha, red, green, blue, not premultiplied (the class
    // library's image layout). Null for a null buffer, a size below 1, a row length shorter
    // than the width or a picture too large to hold.
    static PictureRef FromARGBBytes(const std::uint8_t* pixels, int width, int height, int rowBytes);

    // A picture of one colour, given as 0xAARRGGBB without premultiplied alpha.
    static PictureRef Filled(int width, int height, std::uint32_t argb);

    int Width() const { return width; }
    int Height() const { return height; }
    const std::uint32_t* Pixels() const { return pixels.data(); }
    std::uint32_t PixelAt(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }

    // The largest side accepted, which keeps every picture's allocation bounded.
    static constexpr int kMaxSide = 16384;

private:
    Picture(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h)) {}
    static std::uint32_t Premultiply(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b);

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

} // namespace platform
