// clSize: a width and height in 16-bit coordinates.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"

// Pairs two 16-bit extents, zero by default; integers go through Set, which keeps their low 16
// bits, and doubles through platform::ToCoordinate.
class clSize {
public:
    clSize() = default;
    clSize(int width, int height) { Set(width, height); }
    // One int and one double argument match neither this constructor nor the integer one better,
    // so such a call does not compile.
    clSize(double width, double height)
        : width(platform::ToCoordinate(width)), height(platform::ToCoordinate(height))
    {}
    explicit clSize(const platform::SizeF& size) : clSize(size.width, size.height) {}
    clSize(const clSize&) = default;
    clSize& operator=(const clSize&) = default;

    void Set(int newWidth, int newHeight)
    {
        width = static_cast<std::int16_t>(newWidth);
        height = static_cast<std::int16_t>(newHeight);
    }

    bool operator==(const clSize& other) const
    {
        return width == other.width && height == other.height;
    }

    std::int16_t width = 0;
    std::int16_t height = 0;
};
