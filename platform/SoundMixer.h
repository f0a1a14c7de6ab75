// The program's sounds mixed into one output: wave files decoded into clips, each held only while
// a voice of it plays and shared by all the voices of the file that play, and a mixer that adds
// up the tracks that play into 16-bit stereo frames at kMixRate. A sound server gives every output stream a buffer of its own (megabytes
// each with PulseAudio), so the sounds of a deal share one stream, opened only while they play,
// instead of opening one a voice.
#pragma once

#include "platform/SoundBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

// A decoded sound: 16-bit samples at the file's own rate, one or two channels interleaved (a file
// of more channels keeps its first two).
struct SoundClip {
    std::vector<int16_t> samples;
    int rate = 0;
    int channels = 0;

    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// The sample format of a wave file this mixer plays: PCM of 8, 16, 24 or 32 bits or 32-bit
// float, plain or in the extensible form, 1 to 8 channels at 1000 to 384000 frames a second.
struct WaveFormat {
    bool floating = false;
    unsigned channels = 0;
    uint32_t rate = 0;
    unsigned bits = 0;

    size_t FrameBytes() const { return size_t(channels) * (bits / 8); }
};

// Where a wave file keeps its sound. The one reading of a wave header: the check of a file a
// player chooses and the play of it read it alike, so a file the check passes is one that plays.
struct WaveLayout {
    WaveInfo::Kind kind = WaveInfo::Kind::NotWave;
    WaveFormat format;   // when kind is NoData or Playable
    uint64_t offset = 0; // of the sound data in the file, when Playable
    uint64_t frames = 0; // the whole frames the file holds of it (at least one when Playable)

    double Seconds() const
    {
        return kind == WaveInfo::Kind::Playable ? double(frames) / format.rate : -1.0;
    }
};

// Reads bytes [offset, offset + length) of a file into `to`; false when they are not all there.
using WaveReader = std::function<bool(uint64_t offset, unsigned char* to, size_t length)>;
// Walks the chunks (at most 64) of a file of `size` bytes for its format and its data. A data
// chunk that claims more than the file holds plays what is there.
WaveLayout ReadWaveLayout(const WaveReader& read, uint64_t size);
// The layout of the wave file at path, opened as every reader of a player's file opens it
// (platform/FileRead.h: never blocking, a regular file within clFileLimit::kSound). On success
// the open descriptor is returned in *descriptor (the caller closes it) when descriptor is
// given; a file that cannot be opened is Unreadable with errno in *error.
WaveLayout ReadWaveFile(const char* path, int* error, int* descriptor = nullptr);

// The clip of a wave file whose layout is Playable, or null when the file cannot be read or
// decoded. Clips of one path are shared while any voice holds them.
std::shared_ptr<const SoundClip> LoadSoundClip(const std::string& path);
// Decodes a wave file's bytes; null when they are not a wave file this mixer plays.
std::shared_ptr<const SoundClip> DecodeWave(const std::vector<unsigned char>& bytes);

// Tracks of clips mixed on demand. Every call may come from any thread.
class SoundMixer {
public:
    using Track = int;

    Track Add();
    // Stops and forgets the track.
    void Remove(Track track);
    // Plays the clip on the track from its beginning; the track lets go of the clip when it
    // stops or reaches its end.
    void Play(Track track, std::shared_ptr<const SoundClip> clip);
    void Stop(Track track);
    void SetVolume(Track track, float volume);
    void SetLoops(Track track, bool on);
    bool IsPlaying(Track track) const;
    // Whether any track plays, and how many tracks hold a clip.
    bool AnyPlaying() const;
    size_t ClipsHeld() const;

    // Mixes the next `frames` frames of every playing track into `out` (kMixChannels samples a
    // frame); silence where none plays. A track that reaches its end stops unless it loops.
    void Mix(int16_t* out, size_t frames);

private:
    struct State {
        std::shared_ptr<const SoundClip> clip;
        uint64_t position = 0; // in the clip's frames, 32.32 fixed point
        float volume = 1.0f;
        bool loops = false;
        bool playing = false;
        bool used = false;
    };
    State* Find(Track track);
    const State* Find(Track track) const;

    mutable std::mutex mLock;
    std::vector<State> mTracks; // indexed by Track; freed slots are reused
    std::vector<int32_t> mSum;
};

} // namespace platform
