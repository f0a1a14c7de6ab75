// The platform's double-precision points, sizes and rectangles, and their conversion to the
// library's 16-bit coordinates.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

struct PointF {
    double x = 0;
    double y = 0;
};

struct SizeF {
    double width = 0;
    double height = 0;
};

struct RectF {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Truncates toward zero and keeps the low 16 bits, without the undefined behaviour of a
// direct out-of-range conversion: values beyond the 64-bit range are clamped first, and
// a NaN gives 0.
inline std::int16_t ToCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    double whole = std::trunc(value);
    std::int64_t wide;
    if (whole >= 9223372036854775807.0)
        wide = INT64_MAX;
    else if (whole <= -9223372036854775808.0)
        wide = INT64_MIN;
    else
        wide = static_cast<std::int64_t>(whole);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(wide)));
}

} // namespace platform
