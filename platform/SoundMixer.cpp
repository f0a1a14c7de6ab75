/*
 * Turns wave files into 16-bit clips and adds the playing ones up into one stereo stream.
 * ReadWaveLayout finds the format and the data through a WaveReader, so bytes in memory and an
 * open file take the same path, and Decode then reads the frames that layout describes.
 * LoadSoundClip shares a decoded clip between its users through a cache of weak pointers. In the
 * mixer each public call takes mLock, and Mix moves every playing track on by the frames it was
 * asked for.
 */
#include "platform/SoundMixer.h"

#include "platform/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <unistd.h>

namespace platform {

namespace {

uint32_t LE32(const unsigned char* b)
{
    // Put together byte by byte, so neither the host's byte order nor the alignment of the address
    // matters.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

unsigned LE16(const unsigned char* b) { return unsigned(b[0]) | unsigned(b[1]) << 8; }

// The extensible form's format body: 16 bytes of the plain form, then the size of the rest
// (22), the valid bits, the channel mask and the sub-format, whose first two bytes name the
// sample kind.
constexpr uint32_t kFormatBytes = 16;
constexpr uint32_t kExtensibleFormatBytes = 40;
constexpr unsigned kPcm = 1;
constexpr unsigned kFloat = 3;
constexpr unsigned kExtensible = 0xFFFE;

// Fills format from a "fmt " body and tells whether the mixer plays it. The length is checked
// before the bytes it covers are used, because the caller's buffer is filled only that far. At
// least one channel and 8 bits also mean that FrameBytes, by which data lengths are divided, is
// not zero.
bool ReadFormat(const unsigned char* body, uint32_t length, WaveFormat& format)
{
    if (length < kFormatBytes)
        return false;
    unsigned kind = LE16(body);
    format.channels = LE16(body + 2);
    format.rate = LE32(body + 4);
    format.bits = LE16(body + 14);
    if (kind == kExtensible) {
        if (length < kExtensibleFormatBytes)
            return false;
        // The extensible form names the real sample kind here, so the checks below treat both
        // forms alike.
        kind = LE16(body + 24);
    }
    format.floating = kind == kFloat;
    if (kind != kPcm && kind != kFloat)
        return false;
    if (format.channels < 1 || format.channels > 8 || format.rate < 1000 || format.rate > 384000)
        return false;
    return format.floating
               ? format.bits == 32
               : (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
}

// Brings one sample to 16 bits. Eight-bit samples are unsigned around 128, so 128 gives 0 and 255
// gives 32512. Wider integers keep their upper two bytes, which come last in little-endian order.
int16_t SampleAt(const unsigned char* at, const WaveFormat& format)
{
    switch (format.bits) {
        case 8: return int16_t((int(at[0]) - 128) * 256);
        case 16: return int16_t(LE16(at));
        case 24: return int16_t(LE16(at + 1));
        default: break;
    }
    if (!format.floating)
        return int16_t(LE16(at + 2));
    float value;
    const uint32_t bits = LE32(at);
    std::memcpy(&value, &bits, sizeof value);
    // Only NaN differs from itself. It becomes silence here, since clamp would pass it on to
    // lround.
    if (!(value == value))
        return 0;
    return int16_t(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// Decodes the layout's frames, read through `read` a block at a time: the file's bytes are never
// held whole beside the samples.
std::shared_ptr<const SoundClip> Decode(const WaveReader& read, const WaveLayout& layout)
{
    if (layout.kind != WaveInfo::Kind::Playable || layout.frames == 0)
        return nullptr;
    const WaveFormat& format = layout.format;
    const size_t frameBytes = format.FrameBytes();
    auto clip = std::make_shared<SoundClip>();
    clip->rate = int(format.rate);
    clip->channels = format.channels >= 2 ? 2 : 1;
    clip->samples.resize(size_t(layout.frames) * size_t(clip->channels));
    const size_t sampleBytes = format.bits / 8;
    constexpr size_t kBlockBytes = 65536;
    // Blocks hold whole frames, so no sample is split between two reads: 24-bit stereo has frames
    // of 6 bytes, which makes 10922 frames or 65532 bytes.
    const size_t blockFrames = std::max<size_t>(1, kBlockBytes / frameBytes);
    std::vector<unsigned char> block(blockFrames * frameBytes);
    int16_t* out = clip->samples.data();
    for (uint64_t first = 0; first < layout.frames; first += blockFrames) {
        const size_t frames = size_t(std::min<uint64_t>(blockFrames, layout.frames - first));
        // One failed read drops the whole clip, so no clip is returned with a silent, unfilled
        // tail.
        if (!read(layout.offset + first * frameBytes, block.data(), frames * frameBytes))
            return nullptr;
        for (size_t frame = 0; frame < frames; ++frame) {
            const unsigned char* at = block.data() + frame * frameBytes;
            for (int channel = 0; channel < clip->channels; ++channel)
                *out++ = SampleAt(at + size_t(channel) * sampleBytes, format);
        }
    }
    return clip;
}

WaveReader MemoryReader(const std::vector<unsigned char>& bytes)
{
    // The bytes are captured by reference and must outlive the reader. Subtracting in the second
    // test, after the first has passed, avoids a sum that could wrap.
    return [&bytes](uint64_t offset, unsigned char* to, size_t length) {
        if (offset > bytes.size() || length > bytes.size() - offset)
            return false;
        std::memcpy(to, bytes.data() + offset, length);
        return true;
    };
}

WaveReader DescriptorReader(int descriptor)
{
    return [descriptor](uint64_t offset, unsigned char* to, size_t length) {
        while (length > 0) {
            // pread may return fewer bytes than asked for, so the loop goes on from where it
            // stopped; zero means the file ended too early.
            const ssize_t got = ::pread(descriptor, to, length, off_t(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            to += got;
            offset += uint64_t(got);
            length -= size_t(got);
        }
        return true;
    };
}

struct ClipCache {
    std::mutex lock;
    // Weak pointers, so the cache keeps no samples in memory by itself: they are freed when the
    // last user lets go.
    std::map<std::string, std::weak_ptr<const SoundClip>> clips;
};

ClipCache& Clips()
{
    // Never deleted, so it can still be used while other static objects are destroyed at exit.
    static ClipCache* cache = new ClipCache;
    return *cache;
}

} // namespace

WaveLayout ReadWaveLayout(const WaveReader& read, uint64_t size)
{
    WaveLayout layout;
    unsigned char header[12];
    if (size < 12 || !read(0, header, 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return layout;
    // From here on the kind tells how far the walk came: BadFormat until a format is accepted,
    // NoData until a whole frame of data is found.
    layout.kind = WaveInfo::Kind::BadFormat;
    uint64_t at = 12;
    // The step at the end of the loop never takes at beyond size, so this subtraction cannot wrap.
    for (int chunk = 0; chunk < 64 && size - at >= 8; ++chunk) {
        unsigned char head[8];
        if (!read(at, head, 8))
            break;
        const uint32_t length = LE32(head + 4);
        const uint64_t body = at + 8;
        const uint64_t available = size - body;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char format[kExtensibleFormatBytes];
            const uint32_t wanted = std::min(length, kExtensibleFormatBytes);
            if (length > available || !read(body, format, wanted) ||
                !ReadFormat(format, length, layout.format)) {
                layout.kind = WaveInfo::Kind::BadFormat;
                return layout;
            }
            layout.kind = WaveInfo::Kind::NoData;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // What the file holds is what plays, whatever length the header claims.
            if (layout.kind != WaveInfo::Kind::NoData)
                return layout;
            layout.offset = body;
            // A partial frame at the end is left out: 10 bytes of 4-byte frames give 2 frames.
            layout.frames = std::min<uint64_t>(length, available) / layout.format.FrameBytes();
            if (layout.frames > 0)
                layout.kind = WaveInfo::Kind::Playable;
            return layout;
        }
        // Chunks are padded to an even length, so one of 5 bytes takes up 6. The sum is made in 64
        // bits because a length of 0xFFFFFFFF would wrap to 0 in 32.
        const uint64_t next = uint64_t(length) + (length & 1);
        if (next > available)
            break;
        at = body + next;
    }
    return layout;
}

WaveLayout ReadWaveFile(const char* path, int* error, int* descriptor)
{
    uint64_t size = 0;
    const int file = OpenFileForReading(path, clFileLimit::kSound, &size);
    if (file < 0) {
        if (error != nullptr)
            *error = errno;
        WaveLayout layout;
        layout.kind = WaveInfo::Kind::Unreadable;
        return layout;
    }
    if (error != nullptr)
        *error = 0;
    const WaveLayout layout = ReadWaveLayout(DescriptorReader(file), size);
    // Handed over whatever the layout's kind is, so the caller has to close it even when the file
    // is not playable.
    if (descriptor != nullptr)
        *descriptor = file;
    else
        ::close(file);
    return layout;
}

std::shared_ptr<const SoundClip> DecodeWave(const std::vector<unsigned char>& bytes)
{
    const WaveReader read = MemoryReader(bytes);
    return Decode(read, ReadWaveLayout(read, bytes.size()));
}

std::shared_ptr<const SoundClip> LoadSoundClip(const std::string& path)
{
    ClipCache& cache = Clips();
    // Held while the file is read and decoded, so two threads asking for the same path end up with
    // one clip; loads of other paths wait meanwhile.
    std::lock_guard<std::mutex> hold(cache.lock);
    auto found = cache.clips.find(path);
    if (found != cache.clips.end()) {
        if (auto clip = found->second.lock())
            return clip;
        cache.clips.erase(found);
    }
    // ReadWaveFile leaves this untouched when the open fails, so -1 afterwards means there is
    // nothing to close.
    int file = -1;
    const WaveLayout layout = ReadWaveFile(path.c_str(), nullptr, &file);
    if (file < 0)
        return nullptr;
    std::shared_ptr<const SoundClip> clip = Decode(DescriptorReader(file), layout);
    ::close(file);
    // Failures are not remembered, so a later call tries the file again.
    if (clip != nullptr)
        cache.clips[path] = clip;
    return clip;
}

// The caller must hold mLock, and must drop the pointer before releasing it, as Add may move the
// tracks. Null stands for a number out of range or a removed track, which the public calls then
// ignore.
SoundMixer::State* SoundMixer::Find(Track track)
{
    return track >= 0 && size_t(track) < mTracks.size() && mTracks[size_t(track)].used
               ? &mTracks[size_t(track)]
               : nullptr;
}

const SoundMixer::State* SoundMixer::Find(Track track) const
{
    return track >= 0 && size_t(track) < mTracks.size() && mTracks[size_t(track)].used
               ? &mTracks[size_t(track)]
               : nullptr;
}

// Takes the first freed slot before growing the list, so a number can be given out again after
// Remove and its former holder must not go on using it.
SoundMixer::Track SoundMixer::Add()
{
    std::lock_guard<std::mutex> hold(mLock);
    State state;
    state.used = true;
    for (size_t i = 0; i < mTracks.size(); ++i) {
        if (!mTracks[i].used) {
            mTracks[i] = std::move(state);
            return Track(i);
        }
    }
    mTracks.push_back(std::move(state));
    return Track(mTracks.size() - 1);
}

void SoundMixer::Remove(Track track)
{
    std::lock_guard<std::mutex> hold(mLock);
    // A fresh State also resets the volume to 1 and looping to off for the slot's next owner.
    if (State* state = Find(track))
        *state = State();
}

void SoundMixer::Play(Track track, std::shared_ptr<const SoundClip> clip)
{
    std::lock_guard<std::mutex> hold(mLock);
    if (State* state = Find(track)) {
        state->position = 0;
        // An empty clip does not count as playing: Mix needs at least one frame, both for its
        // modulo and for Frames() - 1.
        state->playing = clip != nullptr && clip->Frames() > 0;
        state->clip = state->playing ? std::move(clip) : nullptr;
    }
}

void SoundMixer::Stop(Track track)
{
    std::lock_guard<std::mutex> hold(mLock);
    if (State* state = Find(track)) {
        state->playing = false;
        state->clip.reset();
    }
}

void SoundMixer::SetVolume(Track track, float volume)
{
    std::lock_guard<std::mutex> hold(mLock);
    if (State* state = Find(track))
        state->volume = std::clamp(volume, 0.0f, 1.0f);
}

void SoundMixer::SetLoops(Track track, bool on)
{
    std::lock_guard<std::mutex> hold(mLock);
    if (State* state = Find(track))
        state->loops = on;
}

bool SoundMixer::IsPlaying(Track track) const
{
    std::lock_guard<std::mutex> hold(mLock);
    const State* state = Find(track);
    return state != nullptr && state->playing;
}

bool SoundMixer::AnyPlaying() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return std::any_of(mTracks.begin(), mTracks.end(),
                       [](const State& state) { return state.used && state.playing; });
}

size_t SoundMixer::ClipsHeld() const
{
    std::lock_guard<std::mutex> hold(mLock);
    // Counts tracks and not clips, so one clip playing on two tracks counts as 2.
    return size_t(std::count_if(mTracks.begin(), mTracks.end(),
                                [](const State& state) { return state.clip != nullptr; }));
}

void SoundMixer::Mix(int16_t* out, size_t frames)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Tracks are added up in 32 bits and limited only at the end: 30000 + 10000 - 15000 comes out
    // as 25000, where limiting after each track would give 17767.
    mSum.assign(frames * kMixChannels, 0);
    for (State& state : mTracks) {
        if (!state.used || !state.playing)
            continue;
        // The clip stays alive through this mix even if the track lets go of it.
        const std::shared_ptr<const SoundClip> held = state.clip;
        const SoundClip& clip = *held;
        const uint64_t length = uint64_t(clip.Frames()) << 32;
        // The distance moved in the clip for one output frame: a clip at 22050 frames a second
        // moves by half a frame, 0x80000000. This is also what converts the rates.
        const uint64_t step = (uint64_t(clip.rate) << 32) / kMixRate;
        // The volume in 16.16 fixed point: 0.5 becomes 32768.
        const int32_t gain = int32_t(std::lround(state.volume * 65536.0f));
        const size_t channels = size_t(clip.channels);
        for (size_t frame = 0; frame < frames; ++frame) {
            if (state.position >= length) {
                if (!state.loops) {
                    state.playing = false;
                    break;
                }
                // A clip shorter than one step of the output's clock wraps more than once.
                state.position %= length;
            }
            // Linear interpolation between a frame and the next (the last holds).
            const size_t index = size_t(state.position >> 32);
            const size_t next = std::min(index + 1, clip.Frames() - 1);
            const int64_t fraction = int64_t(state.position & 0xFFFFFFFFu);
            for (size_t channel = 0; channel < kMixChannels; ++channel) {
                // A mono clip gives its one channel to both sides.
                const size_t source = std::min(channel, channels - 1);
                const int64_t a = clip.samples[index * channels + source];
                const int64_t b = clip.samples[next * channels + source];
                // Between 100 and 200 at half a frame this gives 150, and a gain of 32768 then
                // makes it 75. The product with a 32-bit fraction needs the 64-bit types.
                const int64_t value = a + (((b - a) * fraction) >> 32);
                mSum[frame * kMixChannels + channel] += int32_t((value * gain) >> 16);
            }
            state.position += step;
        }
        // Ends a track whose last frame was mixed just now, so IsPlaying turns false without
        // waiting for another Mix.
        if (state.position >= length && !state.loops)
            state.playing = false;
        if (!state.playing)
            state.clip.reset();
    }
    for (size_t i = 0; i < frames * kMixChannels; ++i)
        out[i] = int16_t(std::clamp<int32_t>(mSum[i], -32768, 32767));
}

} // namespace platform
