// clRect: a rectangle by its edges in 16-bit coordinates. Sums wrap modulo 16 bits.
#pragma once

#include <cstdint>

#include "library/clPoint.h"
#include "library/clSize.h"
#include "platform/Geometry.h"

// Holds a rectangle as four edges and derives width and height from them by subtraction. The
// constructors and the int setters narrow what they get to 16 bits. Nothing puts the edges in
// order, so a right edge below the left one can give a negative width.
class clRect {
public:
    clRect() = default;
    clRect(int left, int top, int right, int bottom)
        : top(static_cast<std::int16_t>(top)), left(static_cast<std::int16_t>(left)),
          bottom(static_cast<std::int16_t>(bottom)), right(static_cast<std::int16_t>(right))
    {}
    clRect(const clPoint& topLeft, const clPoint& bottomRight)
        : clRect(topLeft.h, topLeft.v, bottomRight.h, bottomRight.v)
    {}
    // The sum is made in int and then narrowed: left 32000 with width 1000 gives right -32536.
    clRect(const clPoint& topLeft, const clSize& size)
        : clRect(topLeft.h, topLeft.v, topLeft.h + size.width, topLeft.v + size.height)
    {}
    // Each value is truncated on its own before the edges are summed.
    explicit clRect(const platform::RectF& rect)
        : clRect(clPoint(rect.x, rect.y), clSize(rect.width, rect.height))
    {}
    clRect(const clRect&) = default;
    clRect& operator=(const clRect&) = default;

    // Moves this corner alone; the opposite one stays, so width and height change with it.
    void SetTopLeft(const clPoint& point)
    {
        top = point.v;
        left = point.h;
    }
    void SetBottomRight(const clPoint& point) { SetBottomRight(point.h, point.v); }
    void SetBottomRight(int h, int v)
    {
        right = static_cast<std::int16_t>(h);
        bottom = static_cast<std::int16_t>(v);
    }
    void SetRight(int newRight) { right = static_cast<std::int16_t>(newRight); }
    void SetBottom(int newBottom) { bottom = static_cast<std::int16_t>(newBottom); }

    // Narrowing the difference undoes a wrapped edge: left 32000 and right -32536 differ by
    // -64536, which narrows to 1000.
    std::int16_t GetWidth() const { return static_cast<std::int16_t>(right - left); }
    std::int16_t GetHeight() const { return static_cast<std::int16_t>(bottom - top); }

    bool operator==(const clRect& other) const
    {
        return top == other.top && left == other.left && bottom == other.bottom &&
               right == other.right;
    }

    // The edges are stored top first, while the constructor from four numbers takes left first.
    std::int16_t top = 0;
    std::int16_t left = 0;
    std::int16_t bottom = 0;
    std::int16_t right = 0;
};
