/*
 * Chooses the backend that sounds go through and provides what surrounds it: a sound file's
 * length, the log of requests and a recording backend for tests. GetSoundBackend prefers the
 * installed pointer and otherwise makes the default backend on first use. The sound log is opened
 * by the first request, under the same lock that guards writing and closing it. The recording
 * backend and its voices write to one shared log, which the voices keep alive even when the
 * backend goes first.
 */
#include "platform/SoundBackend.h"

#include "platform/Log.h"
#include "platform/SoundMixer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace platform {

namespace {

SoundBackend* gInstalled = nullptr;

SoundBackend& DefaultBackend()
{
    // Made once, on the first call, so a later change of LARKSPIRE_AUDIO has no effect in this
    // process.
    static std::unique_ptr<SoundBackend> backend = [] {
        const char* audio = std::getenv("LARKSPIRE_AUDIO");
        if (audio != nullptr && std::strcmp(audio, "none") == 0)
            return std::unique_ptr<SoundBackend>(new SilentSoundBackend);
        return CreateSystemSoundBackend();
    }();
    return *backend;
}

struct SoundLog {
    std::mutex lock;
    bool opened = false;
    std::FILE* file = nullptr;
};

SoundLog& TheSoundLog()
{
    static SoundLog log;
    return log;
}

} // namespace

WaveInfo ReadWaveInfo(const char* path)
{
    WaveInfo info;
    const WaveLayout layout = ReadWaveFile(path, &info.error);
    info.kind = layout.kind;
    info.seconds = layout.Seconds();
    return info;
}

double SoundFileLength(const char* path)
{
    // The text from the last dot must be the whole extension, in either case: "ding.WAV" is read,
    // while "a.wav/ding" leaves ".wav/ding" and gives -1. A null path ends the same way.
    const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
    if (dot == nullptr || strcasecmp(dot, ".wav") != 0)
        return -1.0;
    return ReadWaveInfo(path).seconds;
}

void LogSoundRequest(bool played, const char* path)
{
    SoundLog& log = TheSoundLog();
    std::lock_guard<std::mutex> hold(log.lock);
    if (!log.opened) {
        // Set before the open is tried, so a name that cannot be opened is reported once and not
        // at every request.
        log.opened = true;
        const char* name = std::getenv("LARKSPIRE_SOUND_LOG");
        if (name != nullptr && *name != 0) {
            // Append mode keeps the lines of earlier runs, and "e" closes the descriptor in
            // programs started by exec.
            log.file = std::fopen(name, "ae");
            if (log.file == nullptr)
                Log("The sound log \"%s\" cannot be opened: %s.", name, std::strerror(errno));
        }
    }
    if (log.file == nullptr || path == nullptr || *path == 0)
        return;
    const char* slash = std::strrchr(path, '/');
    std::fprintf(log.file, "%s %s\n", played ? "play" : "drop",
                 slash != nullptr ? slash + 1 : path);
    std::fflush(log.file);
}

void ReopenSoundLog()
{
    SoundLog& log = TheSoundLog();
    std::lock_guard<std::mutex> hold(log.lock);
    if (log.file != nullptr)
        std::fclose(log.file);
    log.file = nullptr;
    log.opened = false;
}

SoundBackend& GetSoundBackend() { return gInstalled != nullptr ? *gInstalled : DefaultBackend(); }

void SetSoundBackend(SoundBackend* backend) { gInstalled = backend; }

class RecordingSoundBackend::Voice : public SoundVoice {
public:
    Voice(std::shared_ptr<Log> log, std::string path, int serial)
        : mLog(std::move(log)), mPath(std::move(path)), mSerial(serial)
    {}
    ~Voice() override { Record("release", 0); }

    void Play() override
    {
        // Record takes the lock itself and std::mutex is not recursive, so this must come before
        // the lock is taken here.
        Record("play", 0);
        std::lock_guard<std::mutex> hold(mLog->lock);
        mPlaying = true;
        // FinishAll ends every voice by raising the shared counter: a voice started at 0 no longer
        // plays once it is 1, and another Play takes the 1 and plays again.
        mGeneration = mLog->finished;
    }
    void Stop() override
    {
        Record("stop", 0);
        mPlaying = false;
    }
    void SetVolume(float volume) override { Record("volume", volume); }
    void SetLoops(bool on) override { Record("loops", on ? 1.0f : 0.0f); }
    bool IsPlaying() const override
    {
        std::lock_guard<std::mutex> hold(mLog->lock);
        return mPlaying && mGeneration == mLog->finished;
    }

private:
    void Record(const char* action, float value)
    {
        std::lock_guard<std::mutex> hold(mLog->lock);
        mLog->events.push_back(Event{action, mPath, value, mSerial});
    }

    std::shared_ptr<Log> mLog;
    std::string mPath;
    int mSerial;
    bool mPlaying = false;
    int mGeneration = 0;
};

RecordingSoundBackend::RecordingSoundBackend() : mLog(std::make_shared<Log>()) {}

std::unique_ptr<SoundVoice> RecordingSoundBackend::Load(const char* path)
{
    if (path == nullptr || access(path, R_OK) != 0)
        return nullptr;
    int serial;
    {
        std::lock_guard<std::mutex> hold(mLog->lock);
        // A failed load has returned above, so it uses up no serial and leaves no event.
        serial = ++mLog->voices;
        mLog->events.push_back(Event{"load", path, 0, serial});
    }
    return std::make_unique<Voice>(mLog, path, serial);
}

std::vector<RecordingSoundBackend::Event> RecordingSoundBackend::Events() const
{
    std::lock_guard<std::mutex> hold(mLog->lock);
    return mLog->events;
}

std::vector<RecordingSoundBackend::Event>
RecordingSoundBackend::Events(const std::string& action) const
{
    std::vector<Event> result;
    for (const Event& e : Events())
        if (e.action == action)
            result.push_back(e);
    return result;
}

void RecordingSoundBackend::Clear()
{
    std::lock_guard<std::mutex> hold(mLog->lock);
    // Only the events go: serials run on, and voices that play keep playing.
    mLog->events.clear();
}

void RecordingSoundBackend::FinishAll()
{
    std::lock_guard<std::mutex> hold(mLog->lock);
    mLog->finished++;
}

} // namespace platform
