// The system sound backend over Qt Multimedia: wave files (the format of the program's own
// sounds) are mixed into one shared audio output (platform/SoundMixer.h); QMediaPlayer with an
// audio output of its own plays other formats.
#include "platform/SoundBackend.h"
#include "platform/SoundMixer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

// The output's buffer, in seconds: what a sound may wait behind before it is heard, and what the
// main thread may be busy for before the output runs dry.
constexpr double kOutputBuffer = 0.1;
// The output closes once this long has gone by without a sound, so that an idle table holds no
// stream and no timer of the sound server's.
constexpr double kOutputLinger = 0.5;

// What the sink pulls: the mixer's frames, silence between sounds, until the output has been
// quiet for kOutputLinger; then it asks the output to close.
class MixDevice : public QIODevice {
public:
    MixDevice(SoundMixer& mixer, std::function<void()> quiet)
        : mMixer(mixer), mQuiet(std::move(quiet))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // A sound started: the output stays open at least kOutputLinger after it ends.
    void Woken() { mQuietFrames = 0; }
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
        mMixer.Mix(mFrames.data(), frames);
        std::memcpy(data, mFrames.data(), frames * kMixChannels * sizeof(int16_t));
        if (mMixer.AnyPlaying())
            mQuietFrames = 0;
        else if ((mQuietFrames += frames) >= size_t(kOutputLinger * kMixRate))
            mQuiet();
        return qint64(frames * kMixChannels * sizeof(int16_t));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SoundMixer& mMixer;
    std::function<void()> mQuiet;
    std::vector<int16_t> mFrames;
    size_t mQuietFrames = 0;
};

// The one audio output of the wave voices, with their mixer. The voices share it; it goes with
// the last of them, which the program releases before it ends its toolkit.
class SharedOutput {
public:
    SharedOutput() = default;
    ~SharedOutput()
    {
        if (mSink == nullptr)
            return;
        // A sink outlives the toolkit only when a voice was left to the program's end: it is
        // left alone then, since stopping it would reach a sound system that is gone.
        if (QCoreApplication::instance() == nullptr) {
            static_cast<void>(mSink.release());
            static_cast<void>(mDevice.release());
            return;
        }
        mSink->stop();
    }
    SharedOutput(const SharedOutput&) = delete;
    SharedOutput& operator=(const SharedOutput&) = delete;

    SoundMixer& Mixer() { return mMixer; }

    // Opens the output when it is closed; from any thread, the work is the main thread's.
    void Wake()
    {
        QCoreApplication* application = QCoreApplication::instance();
        if (application == nullptr)
            return;
        if (QThread::currentThread() != application->thread()) {
            QMetaObject::invokeMethod(
                application, [this] { Wake(); }, Qt::QueuedConnection);
            return;
        }
        if (mSink == nullptr) {
            QAudioFormat format;
            format.setSampleRate(kMixRate);
            format.setChannelCount(kMixChannels);
            format.setSampleFormat(QAudioFormat::Int16);
            mSink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
            mSink->setBufferSize(qsizetype(kOutputBuffer * kMixRate) * kMixChannels *
                                 qsizetype(sizeof(int16_t)));
            mDevice = std::make_unique<MixDevice>(mMixer, [this] { CloseSoon(); });
        }
        mDevice->Woken();
        if (mSink->state() == QAudio::StoppedState)
            mSink->start(mDevice.get());
    }

private:
    // Called while the sink pulls: it is stopped from the event loop, unless a sound started
    // meanwhile.
    void CloseSoon()
    {
        if (mClosing)
            return;
        mClosing = true;
        QPointer<QAudioSink> sink = mSink.get();
        QMetaObject::invokeMethod(
            mSink.get(),
            [this, sink] {
                mClosing = false;
                if (sink != nullptr && !mMixer.AnyPlaying())
                    sink->stop();
            },
            Qt::QueuedConnection);
    }

    SoundMixer mMixer;
    std::unique_ptr<QAudioSink> mSink;
    std::unique_ptr<MixDevice> mDevice;
    bool mClosing = false;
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
        if (path == nullptr)
            return nullptr;
        const QString file = QString::fromUtf8(path);
        const QFileInfo info(file);
        if (!info.isFile() || !info.isReadable())
            return nullptr;
        if (info.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) != 0)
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
