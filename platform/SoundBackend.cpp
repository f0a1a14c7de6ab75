#include "platform/SoundBackend.h"

#include "platform/Log.h"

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
    static std::unique_ptr<SoundBackend> backend = [] {
        const char* audio = std::getenv("LARKSPIRE_AUDIO");
        if (audio != nullptr && std::strcmp(audio, "none") == 0)
            return std::unique_ptr<SoundBackend>(new SilentSoundBackend);
        return CreateSystemSoundBackend();
    }();
    return *backend;
}

uint32_t LE32(const unsigned char* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Walks the chunks after the RIFF header (a bounded number of them) until the format and the
// data are seen.
WaveInfo ReadChunks(std::FILE* file)
{
    WaveInfo info;
    unsigned char header[12];
    if (std::fread(header, 1, 12, file) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        info.kind = WaveInfo::Kind::NotWave;
        return info;
    }
    info.kind = WaveInfo::Kind::BadFormat;
    double bytesPerSecond = 0;
    for (int chunk = 0; chunk < 64; chunk++) {
        unsigned char head[8];
        if (std::fread(head, 1, 8, file) != 8)
            break;
        const uint32_t length = LE32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char body[16];
            if (length < 16 || std::fread(body, 1, 16, file) != 16)
                break;
            const unsigned kind = body[0] | body[1] << 8;
            const unsigned channels = body[2] | body[3] << 8;
            const uint32_t rate = LE32(body + 4);
            const unsigned bits = body[14] | body[15] << 8;
            if (!((kind == 1 || kind == 3 || kind == 0xFFFE) && channels >= 1 && channels <= 8 &&
                  rate >= 1000 && rate <= 384000 &&
                  (bits == 8 || bits == 16 || bits == 24 || bits == 32)))
                break;
            info.kind = WaveInfo::Kind::NoData;
            bytesPerSecond = double(rate) * channels * (bits / 8);
            if (std::fseek(file, long(length - 16 + (length & 1)), SEEK_CUR) != 0)
                break;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (info.kind != WaveInfo::Kind::NoData || length == 0)
                break;
            // A header may claim more data than the file holds (a recording cut short, or a
            // stream's "unknown" length): what is there is what plays.
            const long start = std::ftell(file);
            if (start < 0 || std::fseek(file, 0, SEEK_END) != 0)
                break;
            const long end = std::ftell(file);
            if (end <= start)
                break;
            const double bytes = std::min(double(length), double(end - start));
            info.kind = WaveInfo::Kind::Playable;
            info.seconds = bytes / bytesPerSecond;
            break;
        } else if (std::fseek(file, long(length) + (length & 1), SEEK_CUR) != 0) {
            break;
        }
    }
    return info;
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
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr)
        return WaveInfo{};
    const WaveInfo info = ReadChunks(file);
    std::fclose(file);
    return info;
}

double SoundFileLength(const char* path)
{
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
        log.opened = true;
        const char* name = std::getenv("LARKSPIRE_SOUND_LOG");
        if (name != nullptr && *name != 0) {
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
