// The system sound backend over Qt Multimedia: QSoundEffect for WAV files (low latency, the
// format of the program's own sounds), QMediaPlayer with an audio output for other formats.
#include "platform/SoundBackend.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <limits>

namespace platform {

namespace {

// With a sound server (PulseAudio) a QSoundEffect may go on saying it plays long after its sound
// ended, and keeps its sink and the sink's timer running meanwhile. A sound whose length the file
// tells is stopped once it has had its time, so that an idle table wakes nobody up.
class EffectVoice : public SoundVoice {
public:
    EffectVoice(const QString& path, double seconds)
    {
        mEffect.setSource(QUrl::fromLocalFile(path));
        if (seconds >= 0) {
            mEnd.setSingleShot(true);
            // A timer reaches some 24 days; a longer sound is left to the backend.
            const double milliseconds = (seconds + kSoundEndMargin) * 1000.0 + 1;
            if (milliseconds < double(std::numeric_limits<int>::max()))
                mEnd.setInterval(static_cast<int>(milliseconds));
            QObject::connect(&mEnd, &QTimer::timeout, [this] {
                if (mEffect.loopCount() == 1 && mEffect.isPlaying())
                    mEffect.stop();
            });
        }
    }
    void Play() override
    {
        mEffect.play();
        if (mEnd.interval() > 0)
            mEnd.start();
    }
    void Stop() override
    {
        mEnd.stop();
        mEffect.stop();
    }
    void SetVolume(float volume) override { mEffect.setVolume(volume); }
    void SetLoops(bool on) override { mEffect.setLoopCount(on ? QSoundEffect::Infinite : 1); }
    bool IsPlaying() const override { return mEffect.isPlaying(); }

private:
    QSoundEffect mEffect;
    QTimer mEnd;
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
        if (info.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0)
            return std::make_unique<EffectVoice>(file, SoundFileLength(path));
        return std::make_unique<PlayerVoice>(file);
    }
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
