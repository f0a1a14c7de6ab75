// The area a change of a layer tree damages: every pixel that differs between the frames before
// and after a change lies in it, and it holds little else.
#include "platform/Layer.h"
#include "platform/qt/LayerFrames.h"
#include "platform/qt/LayerRenderer.h"
#include "support/LayerImages.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Changes a small tree of layers and checks the area LayerDamage reports for it. Each Record
// compares the tree with what the previous one saw, so one call comes before a change to set the
// starting point and one after it to get the area. The first test also renders the scene before
// and after and compares pixels. The second records at chosen times during an animation, shifted
// by a view offset.
constexpr QSize kSize(120, 80);

// A table with two overlapping cards and a marker below them.
struct Scene {
    // The table is given the addresses of the other layers, which are members beside it, so a
    // Scene is used in place and passed by reference.
    Layer table, marker, low, high;
    LayerContents other = SolidContents(20, 30, 0xFF00FFFF);

    Scene()
    {
        table.SetFrame(0, 0, kSize.width(), kSize.height());
        table.SetContents(SolidContents(4, 4, 0xFF006000));
        // The 4 by 4 picture is scaled to 120 by 120 to cover the 120 by 80 frame, so a new
        // picture changes the whole table.
        table.SetContentsGravity(Layer::Gravity::ResizeAspectFill);
        Place(marker, 70, 40, 0xFF808080, -0.01);
        Place(low, 10, 10, 0xFFFF0000, 0.1);
        Place(high, 20, 20, 0xFF0000FF, 0.2);
    }
    void Place(Layer& layer, double x, double y, std::uint32_t colour, double z)
    {
        layer.SetFrame(x, y, 20, 30);
        layer.SetContents(SolidContents(20, 30, colour));
        layer.SetZPosition(z);
        table.AddSublayer(&layer);
    }
};

// The pixels that differ between two frames.
QRegion Changed(const QImage& before, const QImage& after)
{
    // Both images must have the same size, since the loops take their bounds from the first one
    // alone.
    QRegion changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed += QRect(x, y, 1, 1);
    return changed;
}

TEST(LayerDamageTest, ADamagedAreaHoldsEveryChangedPixelAndLittleElse)
{
    struct Case {
        const char* change;
        std::function<void(Scene&)> apply;
        QRegion expected; // the whole damaged area
    };
    const QRect low(10, 10, 20, 30), high(20, 20, 20, 30), marker(70, 40, 20, 30);
    const Case cases[] = {
        {"nothing", [](Scene&) {}, QRegion()},
        {"a card moved",
         [](Scene& s) {
             s.high.SetPosition({50, 5});
         },
         QRegion(high) + QRect(50, 5, 20, 30)},
        {"a card moved half a pixel rounds as it is painted",
         [](Scene& s) {
             // 20.6 is painted at 21, so the damage is the old columns 20 to 39 joined with the
             // new columns 21 to 40.
             s.high.SetPosition({20.6, 20});
         },
         QRegion(high) + QRect(21, 20, 20, 30)},
        {"a card faded", [](Scene& s) { s.low.SetOpacity(0.5); }, QRegion(low)},
        {"a card shows another picture", [](Scene& s) { s.low.SetContents(s.other); },
         QRegion(low)},
        // Of two cards that overlap and change places, the one now above is painted again.
        {"a card lifted above the other", [](Scene& s) { s.low.SetZPosition(0.3); }, QRegion(low)},
        {"a card taken again by its table lies above its equals",
         [](Scene& s) {
             // Both cards now have depth 0.2. Among equals the one added last lies on top, so
             // adding low again lifts it above high.
             s.low.SetZPosition(0.2);
             s.table.AddSublayer(&s.low);
         },
         QRegion(low)},
        // New depths and arrivals in the order the cards had: no pixel changes.
        {"the cards laid again in their order",
         [](Scene& s) {
             // Depths -0.01, 0.1 and 0.2 become 0.49, 0.6 and 0.7, and the cards are added again
             // from the lowest up, so both orders are kept.
             for (Layer* card : {&s.marker, &s.low, &s.high}) {
                 card->SetZPosition(card->ZPosition() + 0.5);
                 s.table.AddSublayer(card);
             }
         },
         QRegion()},
        {"a card taken off", [](Scene& s) { s.high.RemoveFromSuperlayer(); }, QRegion(high)},
        {"a card turned edge-on",
         [](Scene& s) {
             // The narrowed card lies within its old place, so the old rectangle is the whole
             // damage.
             s.low.SetBounds({2, 30});
         },
         QRegion(low)},
        {"the table hidden hides its cards", [](Scene& s) { s.table.SetOpacity(0.0); },
         QRegion(0, 0, kSize.width(), kSize.height())},
        {"a new table picture", [](Scene& s) { s.table.SetContents(s.other); },
         QRegion(0, 0, kSize.width(), kSize.height())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Scene scene;
        LayerDamage damage;
        // This first call only sets the starting point; it would report everything shown, so its
        // result is dropped.
        damage.Record(&scene.table, 0.0, QPoint());
        const QImage before = LayerRenderer::RenderToImage(scene.table, 0.0, kSize);
        c.apply(scene);
        const QRegion damaged = damage.Record(&scene.table, 0.0, QPoint());
        const QImage after = LayerRenderer::RenderToImage(scene.table, 0.0, kSize);
        // Subtracting the damage leaves the changed pixels it missed, and there must be none. The
        // exact comparison below catches damage that is too large.
        EXPECT_TRUE((Changed(before, after) - damaged).isEmpty());
        EXPECT_EQ(damaged, c.expected);
        EXPECT_TRUE(damage.Record(&scene.table, 0.0, QPoint()).isEmpty()) << "recorded already";
    }
}

TEST(LayerDamageTest, AMoveDamagesWhereTheCardWasAndIsAtEachFrameOffsetByTheView)
{
    Scene scene;
    Animation move = Animation::Basic(LayerProperty::Position, AnimationValue::Point({20, 20}),
                                      AnimationValue::Point({60, 20}));
    move.beginTime = 1.0;
    move.duration = 1.0;
    // Before its start at 1.0 the animation already shows its first value, x = 20. Without this
    // fill the card would stand at its own position, x = 60, at 0.5 and 0.9.
    move.fill = FillMode::Backwards;
    scene.high.SetPosition({60, 20});
    scene.high.AddAnimation("animate", move);
    LayerDamage damage;
    const QPoint offset(-5, -3); // a scrolled view
    const QRegion first = damage.Record(&scene.table, 0.5, offset);
    EXPECT_EQ(first, QRegion(QRect(-5, -3, kSize.width(), kSize.height())))
        << "a first record damages everything shown";
    EXPECT_TRUE(damage.Record(&scene.table, 0.9, offset).isEmpty()) << "not begun yet";
    // Halfway through, x is 40, and the offset of -5, -3 puts the card at 35, 17. The damage joins
    // that with the last recorded place, 20 - 5 = 15, and leaves out the path between them. At 2.5
    // the card has reached 60 - 5 = 55.
    EXPECT_EQ(damage.Record(&scene.table, 1.5, offset),
              QRegion(QRect(15, 17, 20, 30)) + QRect(35, 17, 20, 30));
    EXPECT_EQ(damage.Record(&scene.table, 2.5, offset),
              QRegion(QRect(35, 17, 20, 30)) + QRect(55, 17, 20, 30));

    // Forgotten, the next record damages everything again.
    damage.Forget();
    EXPECT_EQ(damage.Record(&scene.table, 2.5, offset).boundingRect(),
              QRect(-5, -3, kSize.width(), kSize.height()));
}

} // namespace
