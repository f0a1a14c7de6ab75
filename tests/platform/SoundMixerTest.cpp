// The shared sound output's parts: wave files decoded into clips, and the mixer that plays them
// and lets go of a clip once its sound ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/SoundMixer.h"
#include "support/TempFolder.h"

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

} // namespace
