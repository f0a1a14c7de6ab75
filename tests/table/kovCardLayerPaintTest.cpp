// Card sprites as painted: library images through the layer tree into a frame.
#include "library/clImage.h"
#include "platform/Layer.h"
#include "platform/MainQueue.h"
#include "platform/MediaClock.h"
#include "platform/qt/LayerRenderer.h"
#include "table/kovAnimation.h"
#include "table/kovCardLayer.h"

#include <gtest/gtest.h>

namespace {

class CardPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kovAnimation::Clear();
        table.SetFrame(0, 0, 40, 20);
        gTableLayer = &table;
    }
    void TearDown() override
    {
        kovAnimation::Clear();
        platform::MainQueue::Discard();
        gTableLayer = nullptr;
    }
    QRgb PixelAt(double t, int x, int y)
    {
        return platform::LayerRenderer::RenderToImage(table, t, QSize(40, 20)).pixel(x, y);
    }

    static void Paint(clImage& image, std::uint32_t colour, std::uint8_t alpha)
    {
        image.Fill(colour);
        image.SetAlpha(alpha);
    }

    platform::FakeMediaClock clock{5.0};
    platform::ScopedMediaClock useClock{clock};
    platform::Layer table;
};

TEST_F(CardPaintTest, TheLaterPlacedCardLiesOnTopAndAHiddenOneVanishes)
{
    clImage red(20, 20), blue(20, 20), glass(10, 10);
    Paint(red, 0xFF0000, 255);
    Paint(blue, 0x0000FF, 255);
    Paint(glass, 0xFFFFFF, 128);
    kovCardLayer a, b, c;
    a.SetImage(&red);
    a.Place(0, 0, false);
    b.SetImage(&blue);
    b.Place(10, 0, false);
    c.SetImage(&glass);
    c.Place(30, 10, false);

    EXPECT_EQ(PixelAt(5.0, 5, 5), 0xFFFF0000);
    EXPECT_EQ(PixelAt(5.0, 15, 5), 0xFF0000FF);
    QRgb half = PixelAt(5.0, 35, 15);
    EXPECT_NEAR(qRed(half), 128, 1);
    EXPECT_NEAR(qBlue(half), 128, 1);

    // Placing the red card again lifts it over the blue one.
    a.Place(0, 0, false);
    EXPECT_EQ(PixelAt(5.0, 15, 5), 0xFFFF0000);
    a.Hide(); // a step of the timeline: done once its moment has passed
    EXPECT_EQ(PixelAt(5.01, 15, 5), 0xFF0000FF);

    // Sprites showing one image share one converted copy; a remade image gets a new one.
    c.SetImage(&red);
    a.SetImage(&red);
    EXPECT_EQ(a.layer->Contents(), c.layer->Contents());
    red.UpdateCGImage();
    a.SetImage(&red);
    EXPECT_NE(a.layer->Contents(), c.layer->Contents());
}

} // namespace
