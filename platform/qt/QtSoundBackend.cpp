// The system sound backend over Qt Multimedia: wave files (the format of the program's own
// sounds) are mixed into one shared audio output (platform/SoundMixer.h); QMediaPlayer with an
// audio output of its own plays other formats.
#include "platform/FileRead.h"
#include "platform/FreeMemory.h"
#include "platform/SoundBackend.h"
#include "platform/SoundMixer.h"
#include "platform/qt/SoundOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThread>
#include <QUrl>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {

namespace qt {

// What the stream pulls: the mixer's frames, silence between sounds.
class SoundOutput::Device : public QIODevice {
public:
    explicit Device(SoundOutput& output) : mOutput(output)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return QIODevice::bytesAvailable() + qint64(kMixRate * kMixChannels * sizeof(int16_t));
    }

protected:
    qint64 readData(char* data, qint64 length) override
    {
        const size_t frames = size_t(length) / (kMixChannels * sizeof(int16_t));
        mFrames.resize(frames * kMixChannels);
        mOutput.mMixer.Mix(mFrames.data(), frames);
        std::memcpy(data, mFrames.data(), frames * kMixChannels * sizeof(int16_t));
        mOutput.Pulled(frames, mOutput.mMixer.AnyPlaying());
        return qint64(frames * kMixChannels * sizeof(int16_t));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SoundOutput& mOutput;
    std::vector<int16_t> mFrames;
};

SoundOutput::SoundOutput(MakeStream makeStream) : mMakeStream(std::move(makeStream))
{
    mCheck.setInterval(kCheckMs);
    QObject::connect(&mCheck, &QTimer::timeout, [this] { Check(); });
}

SoundOutput::~SoundOutput()
{
    mCheck.stop();
    if (mStream != nullptr && mOpen)
        mStream->Stop();
}

std::unique_ptr<SoundStream> SoundOutput::TakeStream()
{
    mCheck.stop();
    mOpen = false;
    static_cast<void>(mDevice.release());
    return std::move(mStream);
}

void SoundOutput::Wake()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    if (QThread::currentThread() != application->thread()) {
        QMetaObject::invokeMethod(
            application, [this] { Wake(); }, Qt::QueuedConnection);
        return;
    }
    mQuietFrames = 0;
    if (mOpen)
        return;
    if (mStream == nullptr) {
        mStream = mMakeStream();
        mDevice = std::make_unique<Device>(*this);
    }
    if (mStream == nullptr)
        return;
    mOpen = true;
    mChecksWithoutPull = 0;
    mPulled = false;
    mStream->Start(mDevice.get());
    mCheck.start();
}

void SoundOutput::Pulled(size_t frames, bool sounding)
{
    mPulled = true;
    mQuietFrames = sounding ? 0 : mQuietFrames + frames;
}

void SoundOutput::Check()
{
    if (!mOpen) {
        mCheck.stop();
        return;
    }
    // Quiet: the stream has taken kLingerMs of silence since the last sound, so the sound server
    // has played that sound out of the output's buffer. Stalled: the stream has taken nothing
    // for kStallChecks checks of a running event loop; it would hold its sounds back for good,
    // so it is closed too and the next sound opens it anew.
    const bool quiet = mQuietFrames >= size_t(kLingerMs) * kMixRate / 1000;
    mChecksWithoutPull = mPulled ? 0 : mChecksWithoutPull + 1;
    mPulled = false;
    if (!quiet && mChecksWithoutPull < kStallChecks)
        return;
    mCheck.stop();
    mOpen = false;
    mStream->Stop();
    // The sound server's stream kept a buffer of several MiB that its close has freed, after
    // the table returned what its own start freed: it goes back too.
    ReturnFreeMemorySoon();
}

} // namespace qt

namespace {

// The output's buffer, in seconds: what a sound may wait behind before it is heard, and what the
// main thread may be busy for before the output runs dry.
constexpr double kOutputBuffer = 0.1;

// Qt's audio sink as an output's stream. The sink keeps the buffer the sound server granted as
// the one it asks for at its next start, and the server grants less than was asked each time:
// after a few reopenings the buffer is smaller than the sink's pull step and the sink stops
// pulling while its stream and its 20 ms timer stay. So the buffer is asked anew at each start.
class SinkStream : public qt::SoundStream {
public:
    SinkStream()
    {
        QAudioFormat format;
        format.setSampleRate(kMixRate);
        format.setChannelCount(kMixChannels);
        format.setSampleFormat(QAudioFormat::Int16);
        mSink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
    }
    ~SinkStream() override
    {
        // A sink outlives the toolkit only when a voice was left to the program's end: it is
        // left alone then, since stopping it would reach a sound system that is gone.
        if (QCoreApplication::instance() == nullptr)
            static_cast<void>(mSink.release());
    }
    void Start(QIODevice* device) override
    {
        mSink->setBufferSize(qsizetype(kOutputBuffer * kMixRate) * kMixChannels *
                             qsizetype(sizeof(int16_t)));
        mSink->start(device);
    }
    void Stop() override { mSink->stop(); }

private:
    std::unique_ptr<QAudioSink> mSink;
};

// The one output of the wave voices. The voices share it; it goes with the last of them, which
// the program releases before it ends its toolkit.
class SharedOutput {
public:
    SharedOutput() : mOutput([] { return std::make_unique<SinkStream>(); }) {}
    ~SharedOutput()
    {
        // Past the toolkit's end nothing of the sound system is touched (see SinkStream).
        if (QCoreApplication::instance() == nullptr)
            static_cast<void>(mOutput.TakeStream().release());
    }
    SharedOutput(const SharedOutput&) = delete;
    SharedOutput& operator=(const SharedOutput&) = delete;

    SoundMixer& Mixer() { return mOutput.Mixer(); }
    void Wake() { mOutput.Wake(); }

private:
    qt::SoundOutput mOutput;
};

// A voice reads its file when it starts: a sound that is not playing holds no samples.
class MixedVoice : public SoundVoice {
public:
    MixedVoice(std::shared_ptr<SharedOutput> output, std::string path)
        : mOutput(std::move(output)), mPath(std::move(path)), mTrack(mOutput->Mixer().Add())
    {}
    ~MixedVoice() override { mOutput->Mixer().Remove(mTrack); }
    void Play() override
    {
        std::shared_ptr<const SoundClip> clip = LoadSoundClip(mPath);
        if (clip == nullptr)
            return;
        mOutput->Mixer().Play(mTrack, std::move(clip));
        mOutput->Wake();
    }
    void Stop() override { mOutput->Mixer().Stop(mTrack); }
    void SetVolume(float volume) override { mOutput->Mixer().SetVolume(mTrack, volume); }
    void SetLoops(bool on) override { mOutput->Mixer().SetLoops(mTrack, on); }
    bool IsPlaying() const override { return mOutput->Mixer().IsPlaying(mTrack); }

private:
    std::shared_ptr<SharedOutput> mOutput;
    std::string mPath;
    SoundMixer::Track mTrack;
};

class PlayerVoice : public SoundVoice {
public:
    explicit PlayerVoice(const QString& path)
    {
        mPlayer.setAudioOutput(&mOutput);
        mPlayer.setSource(QUrl::fromLocalFile(path));
    }
    ~PlayerVoice() override { mPlayer.stop(); }
    void Play() override { mPlayer.play(); }
    void Stop() override { mPlayer.stop(); }
    void SetVolume(float volume) override { mOutput.setVolume(volume); }
    void SetLoops(bool on) override { mPlayer.setLoops(on ? QMediaPlayer::Infinite : 1); }
    bool IsPlaying() const override
    {
        return mPlayer.playbackState() == QMediaPlayer::PlayingState;
    }

private:
    QAudioOutput mOutput;
    QMediaPlayer mPlayer;
};

class QtSoundBackend : public SoundBackend {
public:
    std::unique_ptr<SoundVoice> Load(const char* path) override
    {
        // A sound file is opened as every reader of a player's file opens it: never blocking, a
        // regular file within the size limit of sounds.
        const int opened = path != nullptr ? OpenFileForReading(path, clFileLimit::kSound) : -1;
        if (opened < 0)
            return nullptr;
        ::close(opened);
        const QString file = QString::fromUtf8(path);
        if (QFileInfo(file).suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) != 0)
            return std::make_unique<PlayerVoice>(file);
        // A wave file that cannot be played stays silent, as one the sound server refuses.
        if (ReadWaveInfo(path).kind != WaveInfo::Kind::Playable)
            return nullptr;
        std::shared_ptr<SharedOutput> output = mOutput.lock();
        if (output == nullptr) {
            output = std::make_shared<SharedOutput>();
            mOutput = output;
        }
        return std::make_unique<MixedVoice>(std::move(output), path);
    }

private:
    // Held by the voices alone: the output closes with the last of them.
    std::weak_ptr<SharedOutput> mOutput;
};

} // namespace

std::unique_ptr<SoundBackend> CreateSystemSoundBackend()
{
    // Qt Multimedia needs the application object and its event loop; without them, or without
    // any audio output, the program stays silent.
    if (QCoreApplication::instance() == nullptr || QMediaDevices::audioOutputs().isEmpty())
        return std::make_unique<SilentSoundBackend>();
    return std::make_unique<QtSoundBackend>();
}

} // namespace platform
