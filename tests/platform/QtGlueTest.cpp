// The Qt pieces that drive the layer engine and the clock from the event loop.
#include "platform/Layer.h"
#include "platform/MainQueue.h"
#include "platform/MediaClock.h"
#include "platform/RunLoop.h"
#include "platform/qt/LayerView.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/QtTimerService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {

// Runs the event loop until the condition holds or two seconds pass.
template <typename Condition>
bool RunUntil(Condition condition)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition() && elapsed.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

TEST(QtGlueTest, AHiddenViewStillEndsAnimationsAndTheirStopsRunOnTheEventLoop)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    platform::MainQueue::Discard();
    platform::QtMainQueue::Install();

    platform::FakeMediaClock clock(1.0);
    platform::ScopedMediaClock useClock(clock);
    platform::Layer root;
    platform::LayerView view; // never shown
    view.SetRoot(&root);

    bool stopped = false;
    bool finishedFlag = false;
    platform::Animation move = platform::Animation::Basic(platform::LayerProperty::Opacity,
                                                          platform::AnimationValue::Scalar(0),
                                                          platform::AnimationValue::Scalar(1));
    move.beginTime = 1.0;
    move.duration = 0.5;
    move.onStop = [&](bool finished) {
        stopped = true;
        finishedFlag = finished;
    };
    EXPECT_TRUE(RunUntil([&] { return !view.IsTicking(); })) << "nothing moves: it sleeps";
    root.AddAnimation("fade", move);
    EXPECT_TRUE(RunUntil([&] { return view.IsTicking(); })) << "a change wakes it";
    clock.Set(2.0);
    EXPECT_TRUE(RunUntil([&] { return stopped; }));
    EXPECT_TRUE(finishedFlag);
    EXPECT_FALSE(root.HasAnimations());
    EXPECT_TRUE(RunUntil([&] { return !view.IsTicking(); })) << "asleep again";

    // The Qt timer service ticks repeatedly until its timer goes.
    platform::QtTimerService timers;
    int ticks = 0;
    std::unique_ptr<platform::RepeatingTimer> timer;
    timer = timers.StartRepeating(0.01, [&] {
        if (++ticks == 3)
            timer.reset();
    });
    ASSERT_TRUE(timer);
    EXPECT_TRUE(RunUntil([&] { return ticks >= 3; }));
    QElapsedTimer pause; // a while longer: no tick after the timer went
    pause.start();
    while (pause.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timers.StartRepeating(0.0, [] {}));

    platform::QtMainQueue::Uninstall();
}

// The win waits in a nested loop for the cards to land: events go on being handled, and between
// them the thread sleeps, looking at the condition about once a frame rather than in a loop
// that keeps a core busy.
TEST(QtGlueTest, SpinWhileHandlesEventsAndSleepsBetweenThem)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    bool landed = false;
    QTimer::singleShot(200, [&] { landed = true; });
    int looks = 0;
    platform::RunLoop::SpinWhile(
        [&] {
            ++looks;
            return !landed;
        },
        3.0);
    EXPECT_TRUE(landed) << "the timer ran while it waited";
    // 200 ms at a frame each are about 13 looks; a busy loop makes thousands.
    EXPECT_LT(looks, 60);

    // A condition that never turns false ends at the time limit.
    looks = 0;
    QElapsedTimer limit;
    limit.start();
    platform::RunLoop::SpinWhile(
        [&] {
            ++looks;
            return true;
        },
        0.1);
    EXPECT_GE(limit.elapsed(), 100);
    EXPECT_LT(looks, 60);

    // Nothing to wait for: the condition is asked once.
    looks = 0;
    platform::RunLoop::SpinWhile(
        [&] {
            ++looks;
            return false;
        },
        3.0);
    EXPECT_EQ(looks, 1);
}

} // namespace
