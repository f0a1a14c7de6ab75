// clFrame: an origin and a size, with the rectangle they span kept in step by every setter.
#pragma once

#include "library/clPoint.h"
#include "library/clRect.h"
#include "library/clSize.h"
#include "platform/Geometry.h"

// The three members describe one area twice: origin and size are the source, rect is derived from
// them. They are public for reading; change them through Set or the other setters, since assigning
// to origin or size directly leaves rect at its old edges.
class clFrame {
public:
    clFrame() = default;
    clFrame(const clFrame&) = default;
    clFrame(int h, int v, int width, int height) { Set(h, v, width, height); }
    clFrame(int h, int v, const clSize& size) { Set(h, v, size); }
    clFrame(const clPoint& origin, const clSize& size) { Set(origin, size); }
    explicit clFrame(const clRect& rect) { Set(rect); }
    explicit clFrame(const platform::RectF& rect) { Set(rect); }
    ~clFrame() {}

    clFrame& operator=(const clFrame& other) = default;
    clFrame& operator=(const clRect& rect)
    {
        Set(rect);
        return *this;
    }
    clFrame& operator=(const platform::RectF& rect)
    {
        Set(rect);
        return *this;
    }

    void Set(const clFrame& frame) { *this = frame; }
    void Set(int h, int v, int width, int height)
    {
        origin.Set(h, v);
        size.Set(width, height);
        Update();
    }
    void Set(int h, int v, const clSize& newSize) { Set(h, v, newSize.width, newSize.height); }
    void Set(const clPoint& newOrigin, const clSize& newSize)
    {
        Set(newOrigin.h, newOrigin.v, newSize.width, newSize.height);
    }
    // Here the rectangle is the source: left 10 and right 30 give a width of 20. It is stored as
    // given, so Update is not needed.
    void Set(const clRect& newRect)
    {
        origin.Set(newRect.left, newRect.top);
        size.Set(newRect.right - newRect.left, newRect.bottom - newRect.top);
        rect = newRect;
    }
    // The edges of rect are computed from the converted origin and size, not from the fractional
    // right and bottom.
    void Set(const platform::RectF& platformRect)
    {
        Set(clPoint(platformRect.x, platformRect.y),
            clSize(platformRect.width, platformRect.height));
    }

    void SetOrigin(int h, int v)
    {
        origin.Set(h, v);
        Update();
    }
    void SetOrigin(const clPoint& point) { SetOrigin(point.h, point.v); }
    // Moves the frame and keeps its width: with left 10 and width 20, SetLeft(15) puts the right
    // edge at 35.
    void SetLeft(int h) { SetOrigin(h, origin.v); }
    void SetTop(int v) { SetOrigin(origin.h, v); }
    void SetSize(int width, int height)
    {
        size.Set(width, height);
        Update();
    }
    void SetSize(const clSize& newSize) { SetSize(newSize.width, newSize.height); }
    void SetWidth(int width) { SetSize(width, size.height); }
    void SetHeight(int height) { SetSize(size.width, height); }

    // rect is left out because it follows from the two members compared.
    bool operator==(const clFrame& other) const
    {
        return origin == other.origin && size == other.size;
    }
    bool operator==(const clRect& other) const
    {
        return origin.h == other.left && origin.v == other.top && size.width == other.GetWidth() &&
               size.height == other.GetHeight();
    }

    platform::RectF GetCGRect() const
    {
        return {static_cast<double>(origin.h), static_cast<double>(origin.v),
                static_cast<double>(size.width), static_cast<double>(size.height)};
    }

    clPoint origin;
    clSize size;
    clRect rect;

private:
    // Must follow each change of origin or size. Origin (10, 20) with size 30 by 40 gives the
    // edges 10, 20, 40 and 60.
    void Update()
    {
        rect = clRect(origin.h, origin.v, origin.h + size.width, origin.v + size.height);
    }
};
