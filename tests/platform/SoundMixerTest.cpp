// The shared sound output's parts: wave files decoded into clips, and the mixer that plays them
// and lets go of a clip once its sound ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileRead.h"
#include "platform/SoundBackend.h"
#include "platform/SoundMixer.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& out, unsigned v)
{
    out.push_back(v & 0xFF);
    out.push_back(v >> 8 & 0xFF);
}

void Put32(Bytes& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(Bytes& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A wave file: the format chunk (with the extensible form's sub-format when kind is 0xFFFE) and
// the data chunk, whose header may claim more than it holds.
Bytes Wave(unsigned kind, unsigned channels, uint32_t rate, unsigned bits, const Bytes& data,
           uint32_t claimed = 0, unsigned subKind = 1)
{
    Bytes format;
    Put16(format, kind);
    Put16(format, channels);
    Put32(format, rate);
    Put32(format, rate * channels * bits / 8);
    Put16(format, channels * bits / 8);
    Put16(format, bits);
    if (kind == 0xFFFE) {
        Put16(format, 22);
        Put16(format, bits);
        Put32(format, 0);
        Put16(format, subKind);
        format.resize(format.size() + 14, 0);
    }
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, uint32_t(4 + 8 + format.size() + 8 + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, uint32_t(format.size()));
    out.insert(out.end(), format.begin(), format.end());
    PutTag(out, "data");
    Put32(out, claimed != 0 ? claimed : uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The wave file with a chunk of `size` bytes (and the pad byte an odd size takes) before its
// data chunk, as wave editors put their notes there.
Bytes WithChunkBeforeData(Bytes wave, uint32_t size)
{
    const Bytes tag{'d', 'a', 't', 'a'};
    const auto data = std::search(wave.begin() + 12, wave.end(), tag.begin(), tag.end());
    Bytes chunk;
    PutTag(chunk, "LIST");
    Put32(chunk, size);
    chunk.resize(chunk.size() + size + size % 2, 0x11);
    wave.insert(data, chunk.begin(), chunk.end());
    const uint32_t riff = uint32_t(wave.size() - 8);
    for (int i = 0; i < 4; ++i)
        wave[4 + i] = riff >> (8 * i) & 0xFF;
    return wave;
}

// 16-bit samples 0, 1, 2, ... as the bytes of a data chunk.
Bytes Ramp(size_t samples)
{
    Bytes out;
    for (size_t i = 0; i < samples; ++i)
        Put16(out, unsigned(i % 30000));
    return out;
}

std::vector<int16_t> RampSamples(size_t samples)
{
    std::vector<int16_t> out;
    for (size_t i = 0; i < samples; ++i)
        out.push_back(int16_t(i % 30000));
    return out;
}

// A clip at the mixer's rate, mono, of the samples.
std::shared_ptr<const platform::SoundClip> Clip(std::vector<int16_t> samples,
                                                int rate = platform::kMixRate)
{
    auto clip = std::make_shared<platform::SoundClip>();
    clip->samples = std::move(samples);
    clip->rate = rate;
    clip->channels = 1;
    return clip;
}

std::vector<int16_t> Mix(platform::SoundMixer& mixer, size_t frames)
{
    std::vector<int16_t> out(frames * platform::kMixChannels, 1234);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(SoundMixer, WaveFilesOfEveryPlayableFormDecodeToSixteenBitSamples)
{
    struct Case {
        const char* name;
        Bytes file;
        int channels;
        std::vector<int16_t> samples; // null: not decoded
    };
    const Case cases[] = {
        {"8-bit", Wave(1, 1, 8000, 8, {0x80, 0xFF, 0x00}), 1, {0, 127 * 256, -32768}},
        {"16-bit", Wave(1, 1, 8000, 16, {0x34, 0x12, 0xFF, 0xFF}), 1, {0x1234, -1}},
        {"24-bit keeps its top bytes", Wave(1, 1, 8000, 24, {0x99, 0x34, 0x12}), 1, {0x1234}},
        {"32-bit", Wave(1, 1, 8000, 32, {0, 0, 0x00, 0x80}), 1, {-32768}},
        {"float", Wave(3, 1, 8000, 32, {0, 0, 0x00, 0x3F, 0, 0, 0x80, 0xBF}), 1, {16384, -32767}},
        {"extensible PCM", Wave(0xFFFE, 1, 8000, 16, {0x01, 0x00}), 1, {1}},
        {"stereo", Wave(1, 2, 8000, 16, {1, 0, 2, 0}), 2, {1, 2}},
        {"more channels keep the first two", Wave(1, 3, 8000, 16, {1, 0, 2, 0, 3, 0}), 2, {1, 2}},
        {"a data chunk cut short plays what it holds",
         Wave(1, 1, 8000, 16, {5, 0, 6, 0, 7}, 1000),
         1,
         {5, 6}},
        {"an odd-sized chunk before the data, and its pad byte",
         WithChunkBeforeData(Wave(1, 1, 8000, 16, {0x34, 0x12, 0x78, 0x56}), 3),
         1,
         {0x1234, 0x5678}},
        {"over 64 KiB of sound", Wave(1, 1, 8000, 16, Ramp(40000)), 1, RampSamples(40000)},
        {"compressed", Wave(2, 1, 8000, 4, {1, 2}), 0, {}},
        {"extensible compressed", Wave(0xFFFE, 1, 8000, 16, {1, 0}, 0, 2), 0, {}},
        {"64-bit float", Wave(3, 1, 8000, 64, Bytes(8, 0)), 0, {}},
        {"no sound", Wave(1, 1, 8000, 16, {}), 0, {}},
        {"not a wave", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = platform::DecodeWave(c.file);
        if (c.channels == 0) {
            EXPECT_EQ(clip, nullptr);
            continue;
        }
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->rate, 8000);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->samples, c.samples);
    }
}

TEST(SoundMixer, TracksAddUpAtTheirVolumeAndStopAtTheirEnd)
{
    platform::SoundMixer mixer;
    const auto a = mixer.Add();
    const auto b = mixer.Add();
    EXPECT_EQ(Mix(mixer, 2), std::vector<int16_t>(4, 0)) << "silence when nothing plays";

    mixer.Play(a, Clip({1000, 1000, 1000}));
    mixer.Play(b, Clip({30000, 30000}));
    mixer.SetVolume(b, 0.5f);
    EXPECT_TRUE(mixer.AnyPlaying());
    // A mono clip sounds in both channels; the sum is kept within the sample range.
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{16000, 16000, 16000, 16000}));
    mixer.SetVolume(b, 1.0f);
    mixer.Play(b, Clip({32000}));
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{32767, 32767, 0, 0}));
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_FALSE(mixer.AnyPlaying());
    EXPECT_EQ(mixer.ClipsHeld(), 0u) << "a sound that ended holds no samples";
}

TEST(SoundMixer, LoopsStopsAndOtherRatesFollowTheMixersClock)
{
    platform::SoundMixer mixer;
    const auto track = mixer.Add();
    mixer.SetLoops(track, true);
    mixer.Play(track, Clip({100, 200}));
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{100, 100, 200, 200, 100, 100}));
    EXPECT_TRUE(mixer.IsPlaying(track));
    mixer.Stop(track);
    EXPECT_FALSE(mixer.IsPlaying(track));
    EXPECT_EQ(mixer.ClipsHeld(), 0u);
    EXPECT_EQ(Mix(mixer, 1), (std::vector<int16_t>{0, 0}));

    // A clip at half the rate lasts twice as many frames, the frames between interpolated.
    mixer.SetLoops(track, false);
    mixer.Play(track, Clip({0, 1000}, platform::kMixRate / 2));
    EXPECT_EQ(Mix(mixer, 5), (std::vector<int16_t>{0, 0, 500, 500, 1000, 1000, 1000, 1000, 0, 0}));
    EXPECT_FALSE(mixer.IsPlaying(track));

    // A looping clip shorter than one step of the mixer's clock (two frames at five times its
    // rate) wraps within its own frames: frame 0, then 5 mod 2 = 1, 10 mod 2 = 0, 15 mod 2 = 1.
    mixer.SetLoops(track, true);
    mixer.Play(track, Clip({300, 400}, platform::kMixRate * 5));
    EXPECT_EQ(Mix(mixer, 4), (std::vector<int16_t>{300, 300, 400, 400, 300, 300, 400, 400}));
    mixer.Play(track, Clip({9}, platform::kMixRate * 8));
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>(6, 9)));
    mixer.SetLoops(track, false);

    // A track removed is silent; its number may serve a new one.
    mixer.Play(track, Clip({7}));
    mixer.Remove(track);
    EXPECT_FALSE(mixer.AnyPlaying());
    EXPECT_EQ(mixer.Add(), track);
}

TEST(SoundMixer, AFilesClipIsSharedWhileHeldAndReadAgainAfter)
{
    testsupport::TempFolder folder;
    const Bytes first = Wave(1, 1, 8000, 16, {1, 0});
    folder.Write("card.wav", std::string(first.begin(), first.end()));
    const std::string path = folder / "card.wav";
    auto held = platform::LoadSoundClip(path);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(platform::LoadSoundClip(path), held);

    const Bytes second = Wave(1, 1, 8000, 16, {2, 0});
    folder.Write("card.wav", std::string(second.begin(), second.end()));
    held.reset();
    const auto again = platform::LoadSoundClip(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->samples, std::vector<int16_t>{2});
    EXPECT_EQ(platform::LoadSoundClip(folder / "missing.wav"), nullptr);
}

// The check of a sound file (ReadWaveInfo, what the Audio page and the sound set ask) and its
// play (LoadSoundClip) read a file alike: a file the check calls playable decodes, every other
// gives no clip.
TEST(SoundMixer, TheCheckAndThePlayReadAWaveFileAlike)
{
    using Kind = platform::WaveInfo::Kind;
    struct Case {
        const char* name;
        Bytes file;
        Kind kind;
        double seconds;
    };
    const Case cases[] = {
        {"pcm.wav", Wave(1, 1, 8000, 16, Bytes(16000, 0)), Kind::Playable, 1.0},
        {"float.wav", Wave(3, 2, 8000, 32, Bytes(32000, 0)), Kind::Playable, 0.5},
        {"extensible.wav", Wave(0xFFFE, 1, 8000, 16, Bytes(4000, 0)), Kind::Playable, 0.25},
        {"cut short.wav", Wave(1, 1, 8000, 16, Bytes(800, 0), 100000), Kind::Playable, 0.05},
        {"odd chunk first.wav", WithChunkBeforeData(Wave(1, 1, 8000, 16, Bytes(4000, 0)), 5),
         Kind::Playable, 0.25},
        {"five seconds.wav", Wave(1, 1, 8000, 16, Ramp(40000)), Kind::Playable, 5.0},
        {"16-bit float.wav", Wave(3, 1, 8000, 16, Bytes(16, 0)), Kind::BadFormat, -1},
        {"64-bit float.wav", Wave(3, 1, 8000, 64, Bytes(16, 0)), Kind::BadFormat, -1},
        {"extensible compressed.wav", Wave(0xFFFE, 1, 8000, 16, Bytes(16, 0), 0, 2),
         Kind::BadFormat, -1},
        {"compressed.wav", Wave(2, 1, 8000, 4, Bytes(16, 0)), Kind::BadFormat, -1},
        {"half a frame.wav", Wave(1, 2, 8000, 16, {1, 0}), Kind::NoData, -1},
        {"no sound.wav", Wave(1, 1, 8000, 16, {}), Kind::NoData, -1},
        {"not a wave.wav", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, Kind::NotWave,
         -1},
    };
    testsupport::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(c.name, std::string(c.file.begin(), c.file.end()));
        const std::string path = folder / c.name;
        const platform::WaveInfo info = platform::ReadWaveInfo(path.c_str());
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_DOUBLE_EQ(info.seconds, c.seconds);
        const auto clip = platform::LoadSoundClip(path);
        EXPECT_EQ(clip != nullptr, c.kind == Kind::Playable);
        if (clip != nullptr) {
            EXPECT_DOUBLE_EQ(double(clip->Frames()) / clip->rate, c.seconds);
        }
    }
}

// A sound file is opened as every reader of a player's file is: a named pipe, a device, a folder
// or a file over the limit of sounds is refused at once, with the reason, by the check and by the
// play; a file of exactly the limit plays.
TEST(SoundMixer, ASoundFileIsOpenedWithoutBlockingAndWithinTheLimitOfSounds)
{
    testsupport::TempFolder folder;
    const std::string pipe = folder / "pipe.wav";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = folder / "zero.wav";
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    const std::string inside = folder / "folder.wav";
    ASSERT_EQ(mkdir(inside.c_str(), 0700), 0);
    // Sparse files of 16-bit mono sound whose data chunk fills the file.
    auto sparse = [&folder](const char* name, uint64_t size) {
        const Bytes head = Wave(1, 1, 8000, 16, {}, uint32_t(size - 44));
        folder.Write(name, std::string(head.begin(), head.end()));
        const std::string path = folder / name;
        EXPECT_EQ(truncate(path.c_str(), off_t(size)), 0);
        return path;
    };
    const std::string over = sparse("over.wav", clFileLimit::kSound + 1);
    const std::string limit = sparse("limit.wav", clFileLimit::kSound);

    const struct {
        std::string path;
        int error;
    } refused[] = {{pipe, ENODEV}, {zero, ENODEV}, {inside, EISDIR}, {over, EFBIG}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        const platform::WaveInfo info = platform::ReadWaveInfo(c.path.c_str());
        EXPECT_EQ(info.kind, platform::WaveInfo::Kind::Unreadable);
        EXPECT_EQ(info.error, c.error)
            << platform::FileReadFailure(info.error, clFileLimit::kSound);
        EXPECT_EQ(platform::LoadSoundClip(c.path), nullptr);
    }

    const platform::WaveInfo info = platform::ReadWaveInfo(limit.c_str());
    EXPECT_EQ(info.kind, platform::WaveInfo::Kind::Playable);
    EXPECT_DOUBLE_EQ(info.seconds, double((clFileLimit::kSound - 44) / 2) / 8000);
    const auto clip = platform::LoadSoundClip(limit);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), (clFileLimit::kSound - 44) / 2);
}

} // namespace
