#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "library/clFrame.h"
#include "library/clPoint.h"
#include "library/clRect.h"
#include "library/clSize.h"

namespace {

TEST(Geometry, PlatformRectangleTruncatesEachValueBeforeSumming)
{
    platform::RectF platformRect{10.9, -3.7, 20.5, 5.2};
    clFrame frame(platformRect);
    EXPECT_EQ(frame.origin.h, 10);
    EXPECT_EQ(frame.origin.v, -3);
    EXPECT_EQ(frame.size.width, 20);
    EXPECT_EQ(frame.size.height, 5);
    EXPECT_EQ(frame.rect, clRect(10, -3, 30, 2));
    EXPECT_EQ(clRect(platformRect), clRect(10, -3, 30, 2));
}

TEST(Geometry, DoubleConversionKeepsTheLow16BitsWithoutUndefinedBehaviour)
{
    struct Case {
        double value;
        int expected;
    };
    for (Case c : {Case{-0.9, 0}, Case{32767.9, 32767}, Case{32768.0, -32768}, Case{65537.5, 1},
                   Case{-32769.0, 32767}, Case{1e30, -1}, Case{-1e30, 0},
                   Case{std::numeric_limits<double>::infinity(), -1},
                   Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(platform::ToCoordinate(c.value), c.expected);
    }
    clPoint point(platform::PointF{70000.0, -1.5});
    EXPECT_EQ(point.h, 70000 - 65536);
    EXPECT_EQ(point.v, -1);
}

TEST(Geometry, FrameSettersKeepTheRectInStep)
{
    clFrame frame(10, 20, 30, 40);
    EXPECT_EQ(frame.rect, clRect(10, 20, 40, 60));
    frame.SetWidth(50);
    EXPECT_EQ(frame.rect, clRect(10, 20, 60, 60));
    frame.SetHeight(5);
    EXPECT_EQ(frame.rect, clRect(10, 20, 60, 25));
    frame.SetLeft(0);
    frame.SetTop(-10);
    EXPECT_EQ(frame.rect, clRect(0, -10, 50, -5));
    frame.SetOrigin(clPoint(1, 2));
    frame.SetSize(clSize(3, 4));
    EXPECT_EQ(frame.rect, clRect(1, 2, 4, 6));
    frame = clRect(5, 6, 15, 26);
    EXPECT_EQ(frame.origin, clPoint(5, 6));
    EXPECT_EQ(frame.size, clSize(10, 20));
    platform::RectF cg = frame.GetCGRect();
    EXPECT_EQ(cg.x, 5);
    EXPECT_EQ(cg.y, 6);
    EXPECT_EQ(cg.width, 10);
    EXPECT_EQ(cg.height, 20);
}

TEST(Geometry, SumsWrapModulo16Bits)
{
    clFrame frame(32000, 0, 1000, 10);
    EXPECT_EQ(frame.rect.right, -32536);
    clRect rect(clPoint(32767, 0), clSize(1, 1));
    EXPECT_EQ(rect.right, -32768);
}

TEST(Geometry, FrameEqualsTheRectItWasBuiltFrom)
{
    clRect rect(clPoint(3, 4), clPoint(13, 24));
    clFrame frame(rect);
    EXPECT_TRUE(frame == rect);
    EXPECT_EQ(frame, clFrame(clPoint(3, 4), clSize(10, 20)));
    EXPECT_EQ(frame, clFrame(3, 4, clSize(10, 20)));
    EXPECT_FALSE(frame == clRect(3, 4, 13, 25));
    EXPECT_EQ(rect.GetWidth(), 10);
    EXPECT_EQ(rect.GetHeight(), 20);
    rect.SetBottomRight(20, 30);
    rect.SetTopLeft(clPoint(0, 0));
    EXPECT_EQ(rect, clRect(0, 0, 20, 30));
}

} // namespace
