// The one audio output of the wave voices (platform/SoundMixer.h): the mixer's frames pulled by
// a stream of the sound server, opened when a sound starts and closed once the output has been
// quiet for a while, so that an idle table holds no stream and no timer of the sound server's.
#pragma once

#include "platform/SoundMixer.h"

#include <QTimer>

#include <cstddef>
#include <functional>
#include <memory>

class QIODevice;

namespace platform::qt {

// The stream an output plays through: Qt's audio sink, or a test's.
class SoundStream {
public:
    virtual ~SoundStream() = default;
    // Starts pulling the output's frames from the device.
    virtual void Start(QIODevice* device) = 0;
    virtual void Stop() = 0;
};

class SoundOutput {
public:
    // How long the output stays open after its last sound, how often that is looked at, and
    // after how many looks without a pull its stream counts as stalled.
    static constexpr int kLingerMs = 500;
    static constexpr int kCheckMs = 250;
    static constexpr int kStallChecks = 8;

    using MakeStream = std::function<std::unique_ptr<SoundStream>()>;
    // The stream is made on the first sound and kept for the reopenings.
    explicit SoundOutput(MakeStream makeStream);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    SoundMixer& Mixer() { return mMixer; }
    // Opens the output when it is closed; from any thread, the work is the main thread's.
    void Wake();
    bool IsOpen() const { return mOpen; }
    // The stream, for the end of the program (the output's owner decides what becomes of it).
    std::unique_ptr<SoundStream> TakeStream();

private:
    class Device;
    // Closes the output once its stream has taken kLingerMs of silence, or has stopped pulling
    // (a sound server may stop asking while a stream stays open).
    void Check();
    void Pulled(size_t frames, bool sounding);

    SoundMixer mMixer;
    MakeStream mMakeStream;
    std::unique_ptr<Device> mDevice; // outlives the stream that pulls it
    std::unique_ptr<SoundStream> mStream;
    QTimer mCheck;
    size_t mQuietFrames = 0;    // silent frames pulled since the last sound
    int mChecksWithoutPull = 0; // checks in a row with no pull between them
    bool mPulled = false;       // since the last check
    bool mOpen = false;
};

} // namespace platform::qt
