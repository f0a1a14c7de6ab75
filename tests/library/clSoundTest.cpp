#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "library/clSound.h"
#include "platform/SoundBackend.h"
#include "support/TempFolder.h"

namespace {

class clSoundTest : public testing::Test {
protected:
    clSoundTest()
    {
        folder.Write("card.wav", "RIFF");
        platform::SetSoundBackend(&backend);
    }
    ~clSoundTest() override { platform::SetSoundBackend(nullptr); }

    std::string Card() const { return folder / "card.wav"; }

    testsupport::TempFolder folder;
    platform::RecordingSoundBackend backend;
};

TEST_F(clSoundTest, VolumeOutsideZeroToOneIsIgnored)
{
    std::unique_ptr<clSound> sound(clSound::Create(Card().c_str()));
    ASSERT_NE(sound, nullptr);
    for (float v : {1.5f, -0.1f, 0.0f, 1.0f})
        sound->SetVolume(v);
    const auto volumes = backend.Events("volume");
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes[0].value, 0.0f);
    EXPECT_EQ(volumes[1].value, 1.0f);
}

TEST_F(clSoundTest, PlayDoesNotRestartAPlayingSound)
{
    std::unique_ptr<clSound> sound(clSound::Create(Card().c_str()));
    ASSERT_NE(sound, nullptr);
    sound->Play();
    EXPECT_TRUE(sound->IsPlaying());
    sound->Play();
    EXPECT_EQ(backend.Events("play").size(), 1u);
    backend.FinishAll();
    EXPECT_FALSE(sound->IsPlaying());
    sound->Play();
    EXPECT_EQ(backend.Events("play").size(), 2u);
    sound->SetLoops(true);
    sound->Stop();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(backend.Events("loops").size(), 1u);
    EXPECT_EQ(backend.Events("stop").size(), 1u);
}

TEST_F(clSoundTest, VoiceArraysAreIndependentSoundsOfOneFile)
{
    clSound* voices = clSound::CreateArray(Card().c_str(), 3);
    ASSERT_NE(voices, nullptr);
    voices[0].Play();
    voices[1].Play();
    EXPECT_TRUE(voices[1].IsPlaying());
    EXPECT_FALSE(voices[2].IsPlaying());
    const auto plays = backend.Events("play");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NE(plays[0].voice, plays[1].voice);
    EXPECT_EQ(backend.Events("load").size(), 3u);
    delete[] voices;
    EXPECT_EQ(backend.Events("release").size(), 3u);

    EXPECT_EQ(clSound::CreateArray(Card().c_str(), 0), nullptr);
    EXPECT_EQ(clSound::CreateArray("", 2), nullptr);
    EXPECT_EQ(clSound::CreateArray(nullptr, 2), nullptr);
}

TEST_F(clSoundTest, AMissingFileGivesASoundThatPlaysNothing)
{
    EXPECT_EQ(clSound::Create(""), nullptr);
    EXPECT_EQ(clSound::Create(nullptr), nullptr);
    std::unique_ptr<clSound> sound(clSound::Create((folder / "missing.wav").c_str()));
    ASSERT_NE(sound, nullptr);
    sound->Play();
    sound->SetVolume(0.5f);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_TRUE(backend.Events().empty());

    clSound plain;
    EXPECT_FALSE(plain.Load(nullptr));
    EXPECT_TRUE(plain.Load((folder / "missing.wav").c_str()));
    EXPECT_TRUE(clSound::Startup());
}

TEST_F(clSoundTest, PlaySoundUsesAFreshSharedSound)
{
    PlaySound(Card().c_str(), -1.0f);
    EXPECT_EQ(backend.Events("play").size(), 1u);
    EXPECT_TRUE(backend.Events("volume").empty());

    // A second sound starts while the first is still playing; the first is not stopped.
    PlaySound(Card().c_str(), 0.25f);
    const auto plays = backend.Events("play");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NE(plays[0].voice, plays[1].voice);
    EXPECT_TRUE(backend.Events("stop").empty());
    ASSERT_EQ(backend.Events("volume").size(), 1u);
    EXPECT_EQ(backend.Events("volume")[0].value, 0.25f);

    // Finished sounds are let go; a missing file or an empty path plays nothing.
    backend.FinishAll();
    PlaySound((folder / "missing.wav").c_str(), 1.0f);
    PlaySound("", 1.0f);
    EXPECT_EQ(backend.Events("release").size(), 2u);
    EXPECT_EQ(backend.Events("play").size(), 2u);
}

TEST(clSoundBackend, TheDefaultBackendIsSilentWithoutAudio)
{
    // The test environment sets LARKSPIRE_AUDIO=none.
    std::unique_ptr<platform::SoundVoice> voice =
        platform::GetSoundBackend().Load("/proc/self/exe");
    EXPECT_EQ(voice, nullptr);
    // Without an application object the system backend stays silent too.
    std::unique_ptr<platform::SoundBackend> system = platform::CreateSystemSoundBackend();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->Load("/proc/self/exe"), nullptr);
}

} // namespace
