// The game clock: its format, its tick, pause and resume, and its standstill in a modal run.
#include "library/clError.h"
#include "platform/Alert.h"
#include "platform/ModalDepth.h"
#include "platform/TimerService.h"
#include "table/kovTimer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The size counts the terminator. A size of 6 leaves room for the five characters "05:45", and a
// size of 1 leaves room for the terminator alone. 3456 tenths are 345 seconds and 6 tenths, so
// "05:45.6", and at 60000 the minutes grow to three digits.
TEST(FormatTimeTest, WritesMinutesSecondsAndTenthsWithinTheBuffer)
{
    struct Case {
        std::int32_t tenths;
        std::size_t size;
        const char* expected;
    } cases[] = {
        {0, 32, "00:00.0"},     {600, 32, "01:00.0"},  {6000, 32, "10:00.0"},
        {59999, 32, "99:59.9"}, {3456, 32, "05:45.6"}, {60000, 32, "100:00.0"},
        {3456, 6, "05:45"},     {3456, 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // Without this fill a stray zero byte in the buffer could pass for the terminator that
        // FormatTime must write itself.
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        FormatTime(c.tenths, buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << c.tenths << " in " << c.size;
    }
    // A size of zero must write nothing, not even a terminator. The null buffer below has no
    // result to compare: the call just has to return.
    char untouched[4] = "abc";
    FormatTime(10, untouched, 0);
    EXPECT_STREQ(untouched, "abc");
    FormatTime(10, nullptr, 8);
}

// Time moves here by Advance alone, so no test waits on a real clock. Clocks are locals of the
// test bodies and are gone before TearDown uninstalls the service.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::TimerService::Install(&timers); }
    void TearDown() override { platform::TimerService::Install(nullptr); }
    void Ticks(int n) { timers.Advance(0.1 * n); }

    platform::ManualTimerService timers;
    kovScopedTimerDisplay display;
};

TEST_F(ClockTest, TicksOnlyWhileRunningAndShowsTheTime)
{
    kovTimer clock;
    ASSERT_TRUE(clock.Initialize());
    // The repeating timer exists from Initialize on, before Start. Pausing leaves it firing, and
    // the running flag decides whether a tick counts.
    EXPECT_EQ(timers.Count(), 1u);
    Ticks(3);
    EXPECT_EQ(clock.tenths, 0) << "a new clock waits for Start";
    clock.Start();
    Ticks(12);
    EXPECT_EQ(clock.tenths, 12);
    EXPECT_EQ(display.texts.back(), "00:01.2");
    clock.Pause();
    Ticks(5);
    EXPECT_EQ(clock.tenths, 12);
    clock.Resume();
    Ticks(1);
    EXPECT_EQ(clock.tenths, 13);

    // Start after a long game: zero and running at once; the text changes at the next tick.
    clock.tenths = 1234;
    std::size_t before = display.texts.size();
    clock.Start();
    EXPECT_EQ(clock.tenths, 0);
    EXPECT_TRUE(clock.running);
    EXPECT_EQ(display.texts.size(), before);
    Ticks(1);
    EXPECT_EQ(display.texts.back(), "00:00.1");
}

TEST_F(ClockTest, StopsAtItsLimit)
{
    kovTimer clock;
    ASSERT_TRUE(clock.Initialize());
    clock.Start();
    // One below the limit: the next tick reaches 59999, shows it and clears the running flag.
    clock.tenths = 59998;
    Ticks(1);
    EXPECT_EQ(clock.tenths, 59999);
    EXPECT_FALSE(clock.running);
    EXPECT_EQ(display.texts.back(), "99:59.9");
    Ticks(5);
    EXPECT_EQ(clock.tenths, 59999);
    // One text in all: the five ticks after the stop neither count nor draw again.
    EXPECT_EQ(display.texts.size(), 1u);

    // A count set beyond the limit (a damaged saved game) is brought back to it.
    clock.tenths = 70000;
    // Resume sets the clock going even above the limit, and the tick then brings 70000 down to
    // 59999 instead of counting to 70001.
    clock.Resume();
    Ticks(1);
    EXPECT_EQ(clock.tenths, 59999);
}

TEST_F(ClockTest, CountsWithoutShowingWhenTheTimerIsHidden)
{
    display.shown = false;
    kovTimer clock;
    ASSERT_TRUE(clock.Initialize());
    clock.Start();
    Ticks(3);
    EXPECT_EQ(clock.tenths, 3);
    EXPECT_TRUE(display.texts.empty());

    // A negative count (from a saved game) advances but is never shown.
    display.shown = true;
    clock.tenths = -5;
    Ticks(2);
    EXPECT_EQ(clock.tenths, -3);
    EXPECT_TRUE(display.texts.empty());
}

TEST_F(ClockTest, StandsStillWhileAModalRunIsOpen)
{
    kovTimer clock;
    ASSERT_TRUE(clock.Initialize());
    clock.Start();
    Ticks(2);
    {
        // The scope holds the count without touching the running flag, so no Resume is needed
        // afterwards. The five ticks inside are lost, not made up: the count goes from 2 to 3.
        platform::ModalRunScope dialog;
        Ticks(5);
        EXPECT_EQ(clock.tenths, 2);
        EXPECT_TRUE(clock.running);
    }
    Ticks(1);
    EXPECT_EQ(clock.tenths, 3);
}

// The timer keeps firing while an alert waits for the player; the count must not move.
class TickingAlertSink : public platform::AlertSink {
public:
    explicit TickingAlertSink(platform::ManualTimerService& timers) : timers(timers) {}
    int Run(const platform::Alert&) override
    {
        // Half a second is five ticks, fired while the alert call is still on the stack.
        timers.Advance(0.5);
        return platform::kAlertFirstButton;
    }

private:
    platform::ManualTimerService& timers;
};

TEST_F(ClockTest, StandsStillBehindErrorAndWarningAlerts)
{
    kovTimer clock;
    ASSERT_TRUE(clock.Initialize());
    clock.Start();
    TickingAlertSink sink(timers);
    platform::AlertSink* previous = platform::SetAlertSink(&sink);
    ErrorMessage("could not read the file");
    AlertMessage("Warning", "the card set is damaged");
    // The sink is a local object, so the earlier one goes back before this one is destroyed.
    platform::SetAlertSink(previous);
    EXPECT_EQ(clock.tenths, 0);
    EXPECT_EQ(platform::ModalDepth::Get(), 0);
    Ticks(1);
    EXPECT_EQ(clock.tenths, 1);
}

TEST_F(ClockTest, CloseAndDestructionStopTheTickButKeepTheCount)
{
    kovTimer clock;
    ASSERT_TRUE(clock.Initialize());
    ASSERT_TRUE(clock.Initialize()); // replaces the first tick
    // Two live timers would count each tenth twice.
    EXPECT_EQ(timers.Count(), 1u);
    clock.Start();
    Ticks(4);
    clock.Close();
    EXPECT_EQ(clock.object, nullptr);
    EXPECT_EQ(timers.Count(), 0u);
    Ticks(4);
    EXPECT_EQ(clock.tenths, 4);
    clock.Stop(); // twice is harmless

    {
        kovTimer other;
        ASSERT_TRUE(other.Initialize());
    }
    EXPECT_EQ(timers.Count(), 0u);
    Ticks(2); // no tick reaches the destroyed clock
}

TEST_F(ClockTest, InitializeFailsWhenNoTimerCanBeMade)
{
    struct Refusing final : platform::TimerService {
        std::unique_ptr<platform::RepeatingTimer> StartRepeating(double,
                                                                 std::function<void()>) override
        {
            return nullptr;
        }
    } refusing;
    // Takes the place of the fixture's service, and TearDown uninstalls it.
    platform::TimerService::Install(&refusing);
    kovTimer clock;
    EXPECT_FALSE(clock.Initialize());
    EXPECT_EQ(clock.object, nullptr);
}

} // namespace
