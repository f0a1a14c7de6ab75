#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "library/clSound.h"
#include "platform/MediaClock.h"
#include "platform/SoundBackend.h"
#include "support/QtApplication.h"
#include "support/TempFolder.h"

namespace {

// A playable wave file of the given length: 8000 Hz, mono, 16-bit silence.
std::string Wave(double seconds)
{
    auto le32 = [](uint32_t v) {
        return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF),
                           char(v >> 24 & 0xFF)};
    };
    const uint32_t bytes = uint32_t(seconds * 8000) * 2;
    return "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16) + std::string("\x01\0\x01\0", 4) +
           le32(8000) + le32(16000) + std::string("\x02\0\x10\0", 4) + "data" + le32(bytes) +
           std::string(bytes, '\0');
}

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

// The recording backend answers "playing" until told otherwise, as a sound server's voice that
// never says its sound ended: a sound whose length the file tells is free again once it has had
// its time, and is stopped before it starts anew.
TEST_F(clSoundTest, ASoundThatHasHadItsTimeIsFreeWhateverTheBackendSays)
{
    folder.Write("tick.wav", Wave(0.5));
    platform::FakeMediaClock clock(100.0);
    platform::ScopedMediaClock useClock(clock);
    std::unique_ptr<clSound> sound(clSound::Create((folder / "tick.wav").c_str()));
    ASSERT_NE(sound, nullptr);
    sound->Play();
    const double end = 0.5 + platform::kSoundEndMargin;
    clock.Advance(end - 0.01);
    EXPECT_TRUE(sound->IsPlaying());
    sound->Play();
    EXPECT_EQ(backend.Events("play").size(), 1u) << "still within its time";

    clock.Advance(0.01);
    EXPECT_FALSE(sound->IsPlaying());
    backend.Clear();
    sound->Play();
    std::vector<std::string> actions;
    for (const auto& e : backend.Events())
        actions.push_back(e.action);
    EXPECT_EQ(actions, (std::vector<std::string>{"stop", "play"}));
    EXPECT_TRUE(sound->IsPlaying()) << "its time starts again";

    // A looping sound plays as long as the backend says, and so does a file whose length is
    // not known.
    sound->SetLoops(true);
    clock.Advance(60.0);
    EXPECT_TRUE(sound->IsPlaying());
    std::unique_ptr<clSound> unknown(clSound::Create(Card().c_str()));
    unknown->Play();
    clock.Advance(60.0);
    EXPECT_TRUE(unknown->IsPlaying());
    backend.FinishAll();
    EXPECT_FALSE(unknown->IsPlaying());
}

TEST(clSoundLength, TheLengthComesFromAPlayableWaveFile)
{
    testsupport::TempFolder folder;
    folder.Write("half.wav", Wave(0.5));
    // A header that claims more data than the file holds plays what is there.
    std::string cut = Wave(0.25);
    cut.replace(40, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    folder.Write("cut.wav", cut);
    folder.Write("half.ogg", Wave(0.5));
    folder.Write("bad.wav", "RIFF");
    const struct {
        const char* name;
        double seconds;
    } cases[] = {
        {"half.wav", 0.5}, {"cut.wav", 0.25}, {"half.ogg", -1}, {"bad.wav", -1}, {"none.wav", -1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(platform::SoundFileLength((folder / c.name).c_str()), c.seconds) << c.name;
}

// Every sound asked for leaves one line in the file LARKSPIRE_SOUND_LOG names: "play" when it
// reached the backend, "drop" when no voice could take it.
TEST_F(clSoundTest, TheSoundLogHasALinePerRequest)
{
    const std::string log = folder / "sounds.log";
    folder.Write("sounds.log", "earlier\n");
    setenv("LARKSPIRE_SOUND_LOG", log.c_str(), 1);
    platform::ReopenSoundLog();
    {
        clSound* voices = clSound::CreateArray(Card().c_str(), 2);
        voices[0].Play();
        voices[1].Play();
        voices[0].Play(); // still playing
        delete[] voices;
        std::unique_ptr<clSound> missing(clSound::Create((folder / "missing.wav").c_str()));
        missing->Play();
        PlaySound(Card().c_str(), 1.0f);
        PlaySound((folder / "gone.wav").c_str(), 1.0f);
    }
    const std::string expected = "earlier\nplay card.wav\nplay card.wav\ndrop card.wav\n"
                                 "drop missing.wav\nplay card.wav\ndrop gone.wav\n";
    EXPECT_EQ(folder.Read("sounds.log"), expected);

    // Without the variable nothing is written.
    unsetenv("LARKSPIRE_SOUND_LOG");
    platform::ReopenSoundLog();
    std::unique_ptr<clSound> sound(clSound::Create(Card().c_str()));
    sound->Play();
    EXPECT_EQ(folder.Read("sounds.log"), expected);
}

// The real Qt backend, where a sound server is at hand (a PulseAudio server with a null sink):
// quick play for a while leaves no voice jammed, and a voice left alone lets go of its sink.
TEST(clSoundQt, VoicesOfARealSoundServerComeFree)
{
    testsupport::EnsureApplication();
    std::unique_ptr<platform::SoundBackend> system = platform::CreateSystemSoundBackend();
    testsupport::TempFolder folder;
    folder.Write("card.wav", Wave(0.03));
    const std::string card = folder / "card.wav";
    if (system->Load(card.c_str()) == nullptr)
        GTEST_SKIP() << "no audio output";
    platform::SetSoundBackend(system.get());
    {
        std::unique_ptr<clSound[]> voices(clSound::CreateArray(card.c_str(), 4));
        const std::string log = folder / "sounds.log";
        setenv("LARKSPIRE_SOUND_LOG", log.c_str(), 1);
        platform::ReopenSoundLog();
        // A card sound every 120 ms, four voices in turn: each voice again after 480 ms, well
        // after its 30 ms sound and the margin.
        for (int i = 0; i < 60; i++) {
            voices[i % 4].Play();
            testsupport::WaitFor([] { return false; }, 120);
        }
        unsetenv("LARKSPIRE_SOUND_LOG");
        platform::ReopenSoundLog();
        const std::string lines = folder.Read("sounds.log");
        EXPECT_EQ(lines.find("drop"), std::string::npos) << lines;
    }
    platform::SetSoundBackend(nullptr);

    // The backend's own voices, played in turn as quickly: each stops by itself once its sound
    // has had its time, and so frees what the server holds for it.
    std::vector<std::unique_ptr<platform::SoundVoice>> raw;
    for (int i = 0; i < 4; i++)
        raw.push_back(system->Load(card.c_str()));
    for (int i = 0; i < 40; i++) {
        raw[size_t(i % 4)]->Play();
        testsupport::WaitFor([] { return false; }, 120);
    }
    EXPECT_TRUE(testsupport::WaitFor([&] {
        return std::none_of(raw.begin(), raw.end(), [](const auto& v) { return v->IsPlaying(); });
    }));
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
