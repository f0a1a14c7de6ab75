#include "platform/SoundBackend.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

SoundBackend* gInstalled = nullptr;

SoundBackend& DefaultBackend()
{
    static std::unique_ptr<SoundBackend> backend = [] {
        const char* audio = std::getenv("LARKSPIRE_AUDIO");
        if (audio != nullptr && std::strcmp(audio, "none") == 0)
            return std::unique_ptr<SoundBackend>(new SilentSoundBackend);
        return CreateSystemSoundBackend();
    }();
    return *backend;
}

} // namespace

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
        Record("play", 0);
        std::lock_guard<std::mutex> hold(mLog->lock);
        mPlaying = true;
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
    mLog->events.clear();
}

void RecordingSoundBackend::FinishAll()
{
    std::lock_guard<std::mutex> hold(mLog->lock);
    mLog->finished++;
}

} // namespace platform
