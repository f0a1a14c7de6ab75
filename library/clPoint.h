// clPoint: a point in 16-bit coordinates, vertical first. Sums wrap modulo 16 bits.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"

class clPoint {
public:
    clPoint() = default;
    clPoint(int h, int v) { Set(h, v); }
    // Initialisers follow the field order, v then h, though the parameters come h first. Doubles
    // go through ToCoordinate, not the cast in Set; mixing an int and a double is ambiguous.
    clPoint(double h, double v) : v(platform::ToCoordinate(v)), h(platform::ToCoordinate(h)) {}
    explicit clPoint(const platform::PointF& point) : clPoint(point.x, point.y) {}
    clPoint(const clPoint&) = default;
    clPoint& operator=(const clPoint&) = default;

    void Set(int newH, int newV)
    {
        // Keeps the low 16 bits: 32768 becomes -32768 and 65536 becomes 0.
        h = static_cast<std::int16_t>(newH);
        v = static_cast<std::int16_t>(newV);
    }
    void SetH(int newH) { h = static_cast<std::int16_t>(newH); }
    void SetV(int newV) { v = static_cast<std::int16_t>(newV); }

    bool operator==(const clPoint& other) const { return v == other.v && h == other.h; }

    std::int16_t v = 0;
    std::int16_t h = 0;
};
