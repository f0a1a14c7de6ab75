// The layer engine's timing rules, on a fake clock and without a display.
#include "platform/Layer.h"
#include "platform/MainQueue.h"
#include "platform/MediaClock.h"
#include "platform/ModalDepth.h"
#include "platform/TimerService.h"
#include "support/LayerImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Checks the layer engine by adding animations to a Layer and asking Present for the state at
// given times, which combines the model values with the animations that show at that moment. Stop
// callbacks travel through MainQueue, so a test drains the queue before it looks at the recorded
// stops. That queue is shared by the whole process, which is why the fixture empties it around
// each test. The plain tests at the end cover the queue, the media clock, the manual timers and
// the modal depth on their own.
class LayerTest : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::Discard(); }
    // A callback still queued here may point to a vector local to the finished test; run later, it
    // would write to dead memory.
    void TearDown() override { MainQueue::Discard(); }

    // A move of the position from (0, 0) to (30, 0), beginning at 10 for 0.16 s.
    static Animation Move(FillMode fill, std::vector<std::string>* stops = nullptr,
                          std::string name = "")
    {
        Animation a = Animation::Basic(LayerProperty::Position, AnimationValue::Point({0, 0}),
                                       AnimationValue::Point({30, 0}));
        a.beginTime = 10.0;
        a.duration = 0.16;
        a.fill = fill;
        // The callback copies the name but holds the vector by pointer, so the vector must outlive
        // the drain that runs the callback.
        if (stops)
            a.onStop = [stops, name](bool finished) {
                stops->push_back(name + (finished ? ":done" : ":cut"));
            };
        return a;
    }
};

TEST_F(LayerTest, FillModesDecideWhatShowsOutsideTheActiveTime)
{
    // The animation is active from 10 to 10.16. At 10.08 half of it has passed, so x is 15
    // whatever the fill mode. At 9.9 Backwards and Both show the first value, 0; at 10.2 Forwards
    // and Both show the last, 30; the rest fall back to the model's 99.
    struct Case {
        FillMode fill;
        double t;
        double expectedX; // the model place is x = 99
    } cases[] = {
        {FillMode::Removed, 9.9, 99},   {FillMode::Backwards, 9.9, 0},
        {FillMode::Forwards, 9.9, 99},  {FillMode::Both, 9.9, 0},
        {FillMode::Removed, 10.08, 15}, {FillMode::Backwards, 10.08, 15},
        {FillMode::Removed, 10.2, 99},  {FillMode::Backwards, 10.2, 99},
        {FillMode::Forwards, 10.2, 30}, {FillMode::Both, 10.2, 30},
    };
    for (const Case& c : cases) {
        Layer layer;
        layer.SetPosition({99, 0});
        layer.AddAnimation("animate", Move(c.fill));
        SCOPED_TRACE(testing::Message() << "fill " << int(c.fill) << " at " << c.t);
        EXPECT_NEAR(layer.Present(c.t).position.x, c.expectedX, 1e-9);
        EXPECT_EQ(layer.Position().x, 99); // the model is untouched
    }
}

TEST_F(LayerTest, ReplacingAKeyStopsTheOldAnimationLaterAndPutsTheNewOneLast)
{
    std::vector<std::string> stops;
    Layer layer;
    Animation first = Move(FillMode::Both, &stops, "first");
    Animation other = Move(FillMode::Both, &stops, "other");
    // Equal start and end values make the result independent of time, so the number read back
    // tells which animation won.
    other.values = {AnimationValue::Point({5, 5}), AnimationValue::Point({5, 5})};
    layer.AddAnimation("a", first);
    layer.AddAnimation("b", other);
    EXPECT_EQ(layer.Present(10.0).position.x, 5); // later animations win

    Animation second = Move(FillMode::Both, &stops, "second");
    second.values = {AnimationValue::Point({7, 0}), AnimationValue::Point({7, 0})};
    layer.AddAnimation("a", second);
    EXPECT_TRUE(stops.empty()) << "stop callbacks run after the change, not inside it";
    EXPECT_EQ(MainQueue::Pending(), 1u);
    // Reusing the key "a" does not keep its old place: the new animation goes behind "b", and so x
    // is 7 and not 5.
    EXPECT_EQ(layer.AnimationKeys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(layer.Present(10.0).position.x, 7);

    MainQueue::Drain();
    EXPECT_EQ(stops, (std::vector<std::string>{"first:cut"}));
}

TEST_F(LayerTest, CompletionRemovesEndedAnimationsAndReportsThemFinishedOnce)
{
    std::vector<std::string> stops;
    Layer layer;
    // The model is set to the end of the move beforehand; with a Backwards fill nothing else keeps
    // the layer at 30 once the animation has ended.
    layer.SetPosition({30, 0});
    layer.AddAnimation("animate", Move(FillMode::Backwards, &stops, "move"));
    // The end is at 10.16, so 10.1 is too early and 10.2 removes the animation. The result counts
    // the removed animations, and the third call finds none left.
    EXPECT_EQ(layer.CompleteAnimations(10.1), 0u);
    EXPECT_EQ(layer.CompleteAnimations(10.2), 1u);
    EXPECT_EQ(layer.CompleteAnimations(10.3), 0u);
    EXPECT_FALSE(layer.HasAnimations());
    EXPECT_EQ(layer.Present(10.2).position.x, 30);
    MainQueue::Drain();
    EXPECT_EQ(stops, (std::vector<std::string>{"move:done"}));

    layer.AddAnimation("x", Move(FillMode::Removed, &stops, "x"));
    layer.AddAnimation("y", Move(FillMode::Removed, &stops, "y"));
    // Animations removed before their end report false, in the order in which they were added.
    layer.RemoveAllAnimations();
    MainQueue::Drain();
    EXPECT_EQ(stops, (std::vector<std::string>{"move:done", "x:cut", "y:cut"}));
}

TEST_F(LayerTest, PacedKeyFramesMoveAtConstantSpeed)
{
    Layer layer;
    // 30 pixels right, then 10 down: three quarters of the time go to the first leg.
    Animation a = Animation::PacedKeyframes(
        LayerProperty::Position, {AnimationValue::Point({0, 0}), AnimationValue::Point({30, 0}),
                                  AnimationValue::Point({30, 10})});
    a.beginTime = 0.0;
    a.duration = 1.0;
    layer.AddAnimation("path", a);
    // The path is 40 pixels long. At 0.5 the layer has gone 20, all to the right; at 0.75 it is at
    // the corner after 30; at 0.875 it has gone 35, which is 5 down the second leg.
    struct Case {
        double t, x, y;
    } cases[] = {{0.0, 0, 0}, {0.5, 20, 0}, {0.75, 30, 0}, {0.875, 30, 5}, {0.999, 30, 9.96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        LayerState s = layer.Present(c.t);
        EXPECT_NEAR(s.position.x, c.x, 1e-9);
        EXPECT_NEAR(s.position.y, c.y, 1e-9);
    }
}

TEST_F(LayerTest, ContentsDissolveFromTheOldPictureToTheNew)
{
    LayerContents oldPicture = SolidContents(2, 2, 0xFF000000);
    LayerContents newPicture = SolidContents(2, 2, 0xFFFFFFFF);
    Layer layer;
    layer.SetContents(newPicture);
    Animation fade = Animation::Basic(LayerProperty::Contents, AnimationValue::Contents(oldPicture),
                                      AnimationValue::Contents(newPicture));
    fade.beginTime = 11.0;
    fade.duration = 0.1;
    fade.fill = FillMode::Backwards;
    layer.AddAnimation("fade", fade);

    // Before the start the Backwards fill shows the old picture alone, although the model already
    // holds the new one; with no second picture there is nothing to mix.
    EXPECT_EQ(layer.Present(10.5).contents, oldPicture);
    EXPECT_EQ(layer.Present(10.5).contentsNext, nullptr);
    // Halfway through the 0.1 s both pictures are handed out with a mix of 0.5. The blending
    // itself is left to whoever paints the state.
    LayerState middle = layer.Present(11.05);
    EXPECT_EQ(middle.contents, oldPicture);
    EXPECT_EQ(middle.contentsNext, newPicture);
    EXPECT_NEAR(middle.contentsMix, 0.5, 1e-9);
    EXPECT_EQ(layer.Present(11.2).contents, newPicture);
}

TEST_F(LayerTest, TheTreeHoldsItsSublayersWithoutOwningThem)
{
    Layer a, b;
    auto child = std::make_unique<Layer>();
    a.AddSublayer(child.get());
    // A layer has one superlayer at a time: adding the child to b also takes it out of a.
    b.AddSublayer(child.get());
    EXPECT_TRUE(a.Sublayers().empty());
    ASSERT_EQ(b.Sublayers().size(), 1u);
    EXPECT_EQ(child->Superlayer(), &b);
    // A dying layer takes itself out of its superlayer's list, which holds plain pointers and
    // would otherwise keep a dangling one.
    child.reset();
    EXPECT_TRUE(b.Sublayers().empty());

    // The opposite order: the parent dies first and must clear the back pointer of the sublayer
    // that outlives it.
    Layer orphan;
    {
        Layer parent;
        parent.AddSublayer(&orphan);
        parent.AddSublayer(&parent); // ignored
        EXPECT_EQ(parent.Sublayers().size(), 1u);
    }
    EXPECT_EQ(orphan.Superlayer(), nullptr);
}

TEST(MainQueueTest, RunsCallbacksInOrderIncludingThosePostedWhileDraining)
{
    // This test does not use the fixture, so it empties the shared queue itself.
    MainQueue::Discard();
    int wakes = 0;
    MainQueue::SetWakeHook([&] { ++wakes; });
    std::vector<int> order;
    MainQueue::Post([&] {
        order.push_back(1);
        MainQueue::Post([&] { order.push_back(3); });
    });
    MainQueue::Post([&] { order.push_back(2); });
    // Two posts make one wake: the second finds a callback already waiting, for which the wake has
    // been given.
    EXPECT_EQ(wakes, 1);
    // The callback posted during the drain goes to the end of the queue, behind 2, and is still
    // run and counted by the same call.
    EXPECT_EQ(MainQueue::Drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    // A callback that always posts again cannot hold a drain forever.
    std::function<void()> again = [&] { MainQueue::Post(again); };
    MainQueue::Post(again);
    EXPECT_GT(MainQueue::Drain(), 0u);
    EXPECT_EQ(MainQueue::Pending(), 1u);
    // The hook refers to the local counter, and the callback left in the queue refers to a local
    // function; both must be gone before the test returns.
    MainQueue::SetWakeHook(nullptr);
    MainQueue::Discard();
}

TEST(MediaClockTest, AScopedClockReplacesTheSteadyOneAndGivesItBack)
{
    double before = CurrentMediaTime();
    {
        FakeMediaClock fake(100.0);
        // Declared after the fake clock, so it is destroyed first and the steady clock is back
        // before the fake one goes.
        ScopedMediaClock scope(fake);
        EXPECT_EQ(CurrentMediaTime(), 100.0);
        fake.Advance(0.25);
        EXPECT_EQ(CurrentMediaTime(), 100.25);
    }
    EXPECT_GE(CurrentMediaTime(), before);
}

TEST(ManualTimerServiceTest, FiresOncePerIntervalAndStopsWhenTheTimerGoes)
{
    ManualTimerService service;
    int a = 0, b = 0;
    auto fast = service.StartRepeating(0.1, [&] { ++a; });
    // Declared apart from its start so that the callback can capture the handle and reset it.
    std::unique_ptr<RepeatingTimer> slow;
    slow = service.StartRepeating(0.25, [&] {
        if (++b == 2)
            slow.reset(); // stopped from inside its own tick
    });
    // An interval of zero is refused with an empty handle.
    EXPECT_FALSE(service.StartRepeating(0.0, [] {}));
    service.Advance(1.0);
    // Ten intervals of 0.1 fit into the second. The slow timer would fire four times but ends
    // itself at the second tick, which leaves one timer in the count.
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(service.Count(), 1u);
    // Destroying the handle is what stops a timer, so the second advance adds nothing.
    fast.reset();
    service.Advance(1.0);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(service.Count(), 0u);
}

TEST(ModalDepthTest, CountsNestedRunsAndNeverGoesBelowZero)
{
    EXPECT_EQ(ModalDepth::Get(), 0);
    {
        ModalRunScope outer;
        ModalRunScope inner;
        EXPECT_EQ(ModalDepth::Get(), 2);
    }
    // A Leave without a matching run: the depth is already 0 and stays there.
    ModalDepth::Leave();
    EXPECT_EQ(ModalDepth::Get(), 0);
}

} // namespace
