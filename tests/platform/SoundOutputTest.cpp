// The shared sound output closes its stream once it has been quiet for a while, however the
// stream behaves, and opens it again for the next sound: an idle table holds no stream of the
// sound server's and none of its timers.
#include <gtest/gtest.h>

#include <QIODevice>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/FreeMemory.h"
#include "platform/SoundMixer.h"
#include "platform/TimerService.h"
#include "platform/qt/SoundOutput.h"
#include "support/QtApplication.h"

namespace {

using platform::qt::SoundOutput;

// What a test sees of the streams an output made.
struct StreamLog {
    int starts = 0;
    int stops = 0;
    bool open = false;
    bool pulls = true;        // whether a started stream pulls
    int64_t framesPulled = 0; // while the stream was open
};

// Pulls 20 ms of frames every 20 ms while open, as a sound server's stream does; or, when the
// log says it does not pull, nothing at all, as a stream the server no longer asks.
class FakeStream : public platform::qt::SoundStream {
public:
    explicit FakeStream(StreamLog& log) : mLog(log)
    {
        mTimer.setInterval(20);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            std::vector<char> bytes(size_t(platform::kMixRate / 50) * 4);
            mLog.framesPulled += mDevice->read(bytes.data(), qint64(bytes.size())) / 4;
        });
    }
    void Start(QIODevice* device) override
    {
        mDevice = device;
        mLog.starts++;
        mLog.open = true;
        if (mLog.pulls)
            mTimer.start();
    }
    void Stop() override
    {
        mLog.stops++;
        mLog.open = false;
        mTimer.stop();
    }

private:
    StreamLog& mLog;
    QIODevice* mDevice = nullptr;
    QTimer mTimer;
};

// Counts the returns of freed memory the output asks for, each carried out on the manual timer
// service's next firing.
struct ReturnCount {
    int before = platform::FreeMemoryReturns();
    int Count() const
    {
        platform::ManualTimerService::Default().FireAll();
        return platform::FreeMemoryReturns() - before;
    }
};

std::shared_ptr<const platform::SoundClip> Clip(double seconds)
{
    auto clip = std::make_shared<platform::SoundClip>();
    clip->rate = platform::kMixRate;
    clip->channels = 1;
    clip->samples.assign(size_t(seconds * platform::kMixRate), 1000);
    return clip;
}

TEST(SoundOutput, TheStreamClosesAfterSilenceAndOpensForTheNextSound)
{
    testsupport::EnsureApplication();
    ReturnCount returns;
    StreamLog log;
    int made = 0;
    SoundOutput output([&] {
        made++;
        return std::make_unique<FakeStream>(log);
    });
    const auto track = output.Mixer().Add();
    EXPECT_FALSE(output.IsOpen()) << "nothing is opened before a sound";

    // Several sounds in turn, as the moves of a game: each opens the stream, plays to its end
    // and the stream closes a little after it.
    for (int sound = 1; sound <= 4; ++sound) {
        SCOPED_TRACE(sound);
        output.Mixer().Play(track, Clip(0.1));
        output.Wake();
        EXPECT_TRUE(output.IsOpen());
        EXPECT_TRUE(log.open);
        EXPECT_EQ(log.starts, sound);
        EXPECT_TRUE(testsupport::WaitFor([&] { return !log.open; }));
        EXPECT_FALSE(output.IsOpen());
        EXPECT_FALSE(output.Mixer().AnyPlaying()) << "the sound played to its end";
        EXPECT_EQ(log.stops, sound);
        EXPECT_EQ(returns.Count(), sound) << "each close gives the stream's freed buffer back";
    }
    EXPECT_EQ(made, 1) << "one stream, reopened";
    EXPECT_GE(log.framesPulled, int64_t(4 * 0.1 * platform::kMixRate));
}

TEST(SoundOutput, AStreamThatStopsPullingIsClosedToo)
{
    testsupport::EnsureApplication();
    StreamLog log;
    SoundOutput output([&] { return std::make_unique<FakeStream>(log); });
    const auto track = output.Mixer().Add();

    // A stream the sound server no longer asks for frames: its sound never advances, yet the
    // output does not stay open for it.
    log.pulls = false;
    output.Mixer().Play(track, Clip(0.1));
    output.Wake();
    EXPECT_TRUE(log.open);
    EXPECT_TRUE(testsupport::WaitFor([&] { return !log.open; }));
    EXPECT_FALSE(output.IsOpen());
    EXPECT_EQ(log.framesPulled, 0);

    // The next sound opens it anew, and what was held back plays then.
    log.pulls = true;
    output.Wake();
    EXPECT_EQ(log.starts, 2);
    EXPECT_TRUE(testsupport::WaitFor([&] { return !log.open; }));
    EXPECT_FALSE(output.Mixer().AnyPlaying());
    EXPECT_EQ(log.stops, 2);
}

// A sound longer than the output's linger, or than its stall count's span of checks, plays to
// its end before the output closes: silence is counted only after the last sound, and a stream
// that pulls is never taken for a stalled one.
TEST(SoundOutput, LongSoundsPlayToTheirEndBeforeTheOutputCloses)
{
    testsupport::EnsureApplication();
    for (const double seconds : {1.3, 3.0}) {
        SCOPED_TRACE(seconds);
        StreamLog log;
        SoundOutput output([&] { return std::make_unique<FakeStream>(log); });
        const auto track = output.Mixer().Add();
        output.Mixer().Play(track, Clip(seconds));
        output.Wake();
        bool cut = false;
        int64_t pulledWhilePlaying = 0;
        ASSERT_TRUE(testsupport::WaitFor(
            [&] {
                if (output.Mixer().IsPlaying(track))
                    pulledWhilePlaying = log.framesPulled;
                if (!log.open && output.Mixer().IsPlaying(track))
                    cut = true;
                return !log.open;
            },
            int(seconds * 1000) + 10000));
        EXPECT_FALSE(cut) << "the output closed while the sound played";
        EXPECT_FALSE(output.Mixer().IsPlaying(track));
        EXPECT_GE(log.framesPulled, int64_t(seconds * platform::kMixRate))
            << "the whole sound went to the stream";
        EXPECT_GE(log.framesPulled - pulledWhilePlaying,
                  int64_t(SoundOutput::kLingerMs) * platform::kMixRate / 1000 - 1)
            << "and the linger after it, so that the server plays its end";
        EXPECT_EQ(log.stops, 1);
    }
}

} // namespace
