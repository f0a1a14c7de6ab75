// Painted frames, checked pixel by pixel.
#include "platform/Layer.h"
#include "platform/qt/LayerRenderer.h"
#include "support/LayerImages.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Builds small layer trees on the stack, paints each with RenderToImage at a chosen media time and
// compares single pixels with the expected colours. Sprite prepares one flat rectangle, which a
// test then adds to a table layer that serves as the root of the picture. The time is passed as an
// argument, so an animation is tested by asking for another moment and not by waiting.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kBlack = 0xFF000000;

// The picture gets the size of the frame, so it is painted unstretched until a test changes the
// bounds.
void Sprite(Layer& layer, double x, double y, int w, int h, std::uint32_t colour, double z)
{
    layer.SetFrame(x, y, w, h);
    layer.SetContents(SolidContents(w, h, colour));
    layer.SetZPosition(z);
}

TEST(LayerRendererTest, SublayersArePaintedInDepthOrderWithTheirOpacity)
{
    Layer table;
    table.SetFrame(0, 0, 60, 20);
    Layer red, green, blue, white;
    Sprite(red, 0, 0, 20, 20, kRed, 0.5); // on top of green although added first
    Sprite(green, 10, 0, 20, 20, kGreen, 0.2);
    Sprite(blue, 30, 0, 10, 10, kBlue, 0.2); // equal depth to green: sublayer order
    Sprite(white, 40, 10, 10, 10, 0xFFFFFFFF, 0.0);
    white.SetOpacity(0.5);
    for (Layer* l : {&red, &green, &blue, &white})
        table.AddSublayer(l);
    Layer late;
    // Covers x 35 to 44. At x = 37 it overlaps blue, which covers 30 to 39, and green must win
    // there; x = 32 is still blue.
    Sprite(late, 35, 0, 10, 10, kGreen, 0.2); // added after blue, same depth: over it
    table.AddSublayer(&late);

    QImage frame = LayerRenderer::RenderToImage(table, 0.0, QSize(60, 20));
    struct Probe {
        int x, y;
        QRgb expected;
    } probes[] = {
        {5, 5, kRed},    {15, 5, kRed},        {25, 5, kGreen},  {32, 5, kBlue},   {37, 5, kGreen},
        {42, 5, kGreen}, {45, 15, 0xFF7F7F7F}, {55, 15, kBlack}, {32, 15, kBlack},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y);
        QRgb got = frame.pixel(p.x, p.y);
        // This colour marks the blended probe. The tolerance of 1.0 around 127.5 lets through 127
        // and 128 and no other whole number.
        if (p.expected == 0xFF7F7F7F) {
            // Half of white over black; either rounding of 127.5 is right.
            EXPECT_EQ(qAlpha(got), 255);
            EXPECT_NEAR(qRed(got), 127.5, 1.0);
            EXPECT_NEAR(qGreen(got), 127.5, 1.0);
            EXPECT_NEAR(qBlue(got), 127.5, 1.0);
        } else {
            EXPECT_EQ(got, p.expected);
        }
    }

    // Raising green above red by an animation of its depth changes the overlap only while
    // that animation shows.
    Animation raise = Animation::Basic(LayerProperty::ZPosition, AnimationValue::Scalar(1.0),
                                       AnimationValue::Scalar(1.0));
    // Active from 5.0 to 6.0: at 5.5 green's depth is 1.0, above red's 0.5, and at 6.5 its own
    // depth of 0.2 counts again.
    raise.beginTime = 5.0;
    raise.duration = 1.0;
    green.AddAnimation("raise", raise);
    EXPECT_EQ(LayerRenderer::RenderToImage(table, 5.5, QSize(60, 20)).pixel(15, 5), kGreen);
    EXPECT_EQ(LayerRenderer::RenderToImage(table, 6.5, QSize(60, 20)).pixel(15, 5), kRed);
}

TEST(LayerRendererTest, PicturesAreStretchedToTheBoundsAndOpacityReachesSublayers)
{
    Layer table;
    table.SetFrame(0, 0, 40, 40);
    table.SetContents(SolidContents(4, 4, kBlue));
    table.SetContentsGravity(Layer::Gravity::ResizeAspectFill);
    Layer card;
    Sprite(card, 10, 10, 10, 10, kRed, 0.0);
    // The left edge stays at x = 10, so the 10 pixel wide picture is squeezed into columns 10 and
    // 11, and column 12 shows the table again.
    card.SetBounds({2, 10}); // a card turned edge-on
    table.AddSublayer(&card);
    QImage frame = LayerRenderer::RenderToImage(table, 0.0, QSize(40, 40));
    EXPECT_EQ(frame.pixel(0, 0), kBlue);
    EXPECT_EQ(frame.pixel(39, 39), kBlue);
    EXPECT_EQ(frame.pixel(11, 15), kRed);
    EXPECT_EQ(frame.pixel(12, 15), kBlue);

    // The card keeps its own full opacity; it vanishes because its superlayer's opacity applies to
    // it too.
    table.SetOpacity(0.0);
    EXPECT_EQ(LayerRenderer::RenderToImage(table, 0.0, QSize(40, 40)).pixel(11, 15), kBlack);
}

} // namespace
