// The platform's sound layer: loaded sounds that play asynchronously, and the backend that makes
// them. The default backend plays through Qt Multimedia; it is silent when LARKSPIRE_AUDIO=none
// or when there is no audio device. Tests install the recording backend.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// One loaded sound. Play never blocks; several voices of one file can sound at once.
class SoundVoice {
public:
    virtual ~SoundVoice() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0; // 0.0 .. 1.0
    virtual void SetLoops(bool on) = 0;
    virtual bool IsPlaying() const = 0;
};

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // A voice for the sound file, or null when the file cannot be read.
    virtual std::unique_ptr<SoundVoice> Load(const char* path) = 0;
};

// The backend in use: the one installed by SetSoundBackend, else the default one.
SoundBackend& GetSoundBackend();
// Installs a backend that the caller keeps alive; null returns to the default one.
void SetSoundBackend(SoundBackend* backend);

// What a sound file's header says, as the mixer that plays it reads it (platform/SoundMixer.h):
// a wave file ("RIFF" ... "WAVE") must have a format chunk the mixer plays and a data chunk of at
// least one frame; its length in seconds comes from the data the file holds.
struct WaveInfo {
    enum class Kind {
        Unreadable, // the file cannot be opened, is no regular file or is over its size limit
        NotWave,    // no RIFF WAVE header
        BadFormat,  // no format chunk, or one that cannot be played
        NoData,     // a playable format but no sound data
        Playable,
    };
    Kind kind = Kind::Unreadable;
    double seconds = -1.0; // the length of a playable wave, else -1
    int error = 0;         // why an Unreadable file is (errno, platform/FileRead.h), else 0
};
WaveInfo ReadWaveInfo(const char* path);

// How long after its end a sound may still be said to play: the time a sound server may take to
// start it and to say that it ended.
constexpr double kSoundEndMargin = 0.25;

// How long a sound file plays in seconds when its header tells it (a playable wave file), else
// -1: the backend alone knows when such a sound ends.
double SoundFileLength(const char* path);

// The sound log, for tests that watch the program from outside: when the environment variable
// LARKSPIRE_SOUND_LOG names a file, every sound asked for appends "play <file>" when it reached
// the backend or "drop <file>" when no voice could take it (the file's base name). The file is
// opened once, appended to and flushed per line; without the variable nothing is done.
void LogSoundRequest(bool played, const char* path);
// Closes the sound log; the next request reads LARKSPIRE_SOUND_LOG again (tests).
void ReopenSoundLog();

// Makes the Qt Multimedia backend, or a silent one when no audio output can be had.
std::unique_ptr<SoundBackend> CreateSystemSoundBackend();

// Loads nothing and plays nothing.
class SilentSoundBackend : public SoundBackend {
public:
    std::unique_ptr<SoundVoice> Load(const char*) override { return nullptr; }
};

// Records what is asked of it, for tests. A file that does not exist loads as null, like the
// system backend; a voice plays from Play until Stop or FinishAll, however long its sound is,
// as a voice of a sound server that never says its sound ended.
class RecordingSoundBackend : public SoundBackend {
public:
    struct Event {
        std::string action; // "load", "play", "stop", "volume", "loops", "release"
        std::string path;
        float value = 0; // the volume, or 1/0 for loops on/off
        int voice = 0;   // serial of the voice, from 1 in load order
    };

    RecordingSoundBackend();
    std::unique_ptr<SoundVoice> Load(const char* path) override;

    std::vector<Event> Events() const;
    std::vector<Event> Events(const std::string& action) const;
    void Clear();
    // Ends every voice's playback, as when the sounds run out.
    void FinishAll();

private:
    struct Log {
        mutable std::mutex lock;
        std::vector<Event> events;
        int voices = 0;
        int finished = 0; // generation counter read by the voices
    };
    class Voice;
    std::shared_ptr<Log> mLog;
};

} // namespace platform
