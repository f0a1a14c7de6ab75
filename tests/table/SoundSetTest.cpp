// The sound set with the sounds the build makes: every event plays its own file through the
// sound backend while the sound option is on, voices take turns, and a damaged sound file is
// silent with a message.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "catalogue/kovOptions.h"
#include "platform/FileRead.h"
#include "platform/Folders.h"
#include "platform/MediaClock.h"
#include "platform/SoundBackend.h"
#include "support/TempFolder.h"
#include "table/kovAudio.h"

namespace {

class SoundSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(platform::ResourceFolder().c_str()), 0);
        platform::SetSoundBackend(&backend);
        savedSounds = gOptions.sounds;
        gOptions.sounds = true;
    }
    void TearDown() override
    {
        platform::SetSoundBackend(nullptr);
        gOptions.sounds = savedSounds;
    }
    std::vector<std::string> Played()
    {
        std::vector<std::string> paths;
        for (const auto& e : backend.Events("play"))
            paths.push_back(e.path);
        return paths;
    }

    testsupport::WorkingDirectoryGuard guard;
    platform::RecordingSoundBackend backend;
    bool savedSounds = true;
};

TEST_F(SoundSet, EveryEventPlaysItsOwnFileWhileSoundIsOn)
{
    kovAudio audio;
    ASSERT_TRUE(audio.Initialize());
    EXPECT_EQ(Played(), std::vector<std::string>{"quorvel.wav"}) << "the start-up sound";
    struct Case {
        const char* file;
        std::function<void()> play;
    } cases[] = {
        {"sounds/error.wav", [&] { audio.PlayError(); }},
        {"sounds/warning.wav", [&] { audio.PlayWarning(); }},
        {"sounds/shuffle.wav", [&] { audio.PlayShuffle(); }},
        {"sounds/card.wav", [&] { audio.PlayCard(); }},
        {"sounds/card.wav", [&] { audio.PlayCardLocked(); }},
        {"sounds/move.wav", [&] { audio.PlayMove(); }},
        {"sounds/undo.wav", [&] { audio.PlayUndo(); }},
        {"sounds/select.wav", [&] { audio.PlaySelect(); }},
        {"sounds/victory.wav", [&] { audio.PlayVictory(); }},
        {"sounds/loss.wav", [&] { audio.PlayLoss(); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(access(c.file, R_OK), 0) << c.file << " is made by the build";
        std::string reason;
        EXPECT_TRUE(kovAudio::CheckSoundFile(c.file, reason)) << c.file << ": " << reason;
        gOptions.sounds = false;
        backend.Clear();
        c.play();
        EXPECT_TRUE(Played().empty()) << c.file;
        gOptions.sounds = true;
        backend.FinishAll();
        backend.Clear();
        c.play();
        EXPECT_EQ(Played(), std::vector<std::string>{c.file});
    }

    gOptions.sounds = false;
    backend.Clear();
    kovAudio quiet;
    ASSERT_TRUE(quiet.Initialize());
    EXPECT_TRUE(Played().empty()) << "no start-up sound with sound off";
}

// The program ends its toolkit right after releasing the sounds: a voice still held then would
// be released into a sound system that is gone.
TEST_F(SoundSet, ReleasingTheSoundsLetsGoOfEveryVoice)
{
    kovAudio audio;
    ASSERT_TRUE(audio.Initialize());
    audio.PlayCardLocked();
    audio.ReleaseAll();
    const auto loaded = backend.Events("load");
    const auto released = backend.Events("release");
    EXPECT_GT(loaded.size(), 20u);
    EXPECT_EQ(released.size(), loaded.size());
}

TEST_F(SoundSet, VoicesTakeTurnsAlsoWhileSoundIsOff)
{
    kovAudio audio;
    ASSERT_TRUE(audio.Initialize());
    std::vector<int> cardVoices;
    for (const auto& e : backend.Events("load"))
        if (e.path == "sounds/card.wav")
            cardVoices.push_back(e.voice);
    ASSERT_EQ(cardVoices.size(), 16u) << "two banks of eight";
    gOptions.sounds = false;
    for (int i = 0; i < 3; i++)
        audio.PlayCard();
    gOptions.sounds = true;
    backend.Clear();
    audio.PlayCard();
    ASSERT_EQ(backend.Events("play").size(), 1u);
    EXPECT_EQ(backend.Events("play")[0].voice, cardVoices[3]);
    for (int i = 0; i < 4; i++)
        audio.PlayCard();
    backend.FinishAll();
    backend.Clear();
    audio.PlayCard(); // the ninth: voice 0 again
    EXPECT_EQ(backend.Events("play")[0].voice, cardVoices[0]);

    // After the card sound is removed, placements are silent; animation ends still sound.
    audio.RemoveSound(4);
    backend.Clear();
    audio.PlayCard();
    audio.PlayCardLocked();
    ASSERT_EQ(backend.Events("play").size(), 1u);
    EXPECT_EQ(backend.Events("play")[0].voice, cardVoices[8]);
    char buffer[1024];
    EXPECT_FALSE(audio.GetSoundFile(4, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "sounds/card.wav");
    audio.SetSoundFile(4, "sounds/card.wav");
    EXPECT_TRUE(audio.GetSoundFile(4, buffer, sizeof buffer));

    audio.SetVolume(0.8);
    float first = -1, second = -1;
    for (const auto& e : backend.Events("volume")) {
        if (e.voice == cardVoices[8])
            second = e.value;
        if (e.path == "sounds/card.wav" && e.voice > cardVoices[15])
            first = e.value; // the first bank was made anew by SetSoundFile
    }
    EXPECT_FLOAT_EQ(first, 0.2f);
    EXPECT_FLOAT_EQ(second, 0.8f);
}

// A sound set made on a clock that moves only when told.
class TimedSoundSet : public SoundSet {
protected:
    void SetUp() override
    {
        SoundSet::SetUp();
        ASSERT_TRUE(audio.Initialize());
    }
    platform::FakeMediaClock clock{50.0};
    platform::ScopedMediaClock useClock{clock};
    kovAudio audio;
};

// The recording backend's voices answer "playing" until finished, as the voices of a sound server
// that jam: minutes of quick play still sound every card, move and undo, because a voice whose
// sound has had its time is taken again (and stopped first).
TEST_F(TimedSoundSet, VoicesThatNeverSayTheyEndedAreTakenAgainOnceTheirSoundHasHadItsTime)
{
    backend.Clear();
    // Three minutes of quick play: a move with its card sounds every quarter second, an undo
    // every two seconds.
    int requests = 0;
    for (int step = 0; step < 720; step++) {
        audio.PlayCard();
        audio.PlayCardLocked();
        audio.PlayMove();
        requests += 3;
        if (step % 8 == 0) {
            audio.PlayUndo();
            requests++;
        }
        clock.Advance(0.25);
    }
    EXPECT_EQ(backend.Events("play").size(), size_t(requests)) << "no request went unheard";
    // Every voice but the first turn of each was stopped before it was taken again.
    const size_t voices = 2 * kovAudio::kCardVoices + kovAudio::kMoveVoices + kovAudio::kUndoVoices;
    EXPECT_EQ(backend.Events("stop").size(), size_t(requests) - voices);

    // Within its time a voice is still busy: the ninth card sound at once is not heard.
    clock.Advance(1.0);
    backend.Clear();
    for (uint32_t i = 0; i <= kovAudio::kCardVoices; i++)
        audio.PlayCard();
    EXPECT_EQ(backend.Events("play").size(), size_t(kovAudio::kCardVoices));
}

// The fanfare comes last: card sounds still under way stop when it starts, and those that come
// while it plays (the ends of the last card animations) are dropped until a new deal.
TEST_F(TimedSoundSet, NoCardSoundsOverTheFanfare)
{
    audio.PlayCard();
    audio.PlayCardLocked();
    backend.Clear();
    audio.PlayVictory();
    EXPECT_EQ(backend.Events("stop").size(), 2u) << "the card sounds under way";
    ASSERT_EQ(Played(), std::vector<std::string>{"sounds/victory.wav"});
    clock.Advance(0.5);
    audio.PlayCardLocked();
    audio.PlayCard();
    audio.PlayMove();
    EXPECT_EQ(Played(), (std::vector<std::string>{"sounds/victory.wav", "sounds/move.wav"}));

    // Once the fanfare has ended, or a new deal is shuffled, cards sound again.
    clock.Advance(5.0);
    audio.PlayCardLocked();
    audio.PlayVictory();
    audio.PlayShuffle();
    audio.PlayCard();
    EXPECT_EQ(Played(), (std::vector<std::string>{"sounds/victory.wav", "sounds/move.wav",
                                                  "sounds/card.wav", "sounds/victory.wav",
                                                  "sounds/shuffle.wav", "sounds/card.wav"}));
}

TEST_F(SoundSet, DamagedSoundFilesAreSilentWithAMessage)
{
    testsupport::TempFolder temp;
    std::string riffHead = std::string("RIFF") + std::string(4, '\x40') + "WAVE";
    auto fmt = [](int kind, int bits) {
        std::string f = "fmt ";
        f += std::string("\x10\0\0\0", 4);
        f += char(kind);
        f += '\0';
        f += std::string("\x01\0", 2);       // one channel
        f += std::string("\x22\x56\0\0", 4); // 22050 Hz
        f += std::string("\x44\xAC\0\0", 4); // bytes per second
        f += std::string("\x02\0", 2);       // block
        f += char(bits);
        f += '\0';
        return f;
    };
    const std::string data = std::string("data\x04\0\0\0", 8) + std::string(4, '\x10');
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"noise.wav", "this is no sound", "not a wave file"},
        {"short.wav", "RIFF", "not a wave file"},
        {"adpcm.wav", riffHead + fmt(2, 4) + data, "format cannot be played"},
        {"bits.wav", riffHead + fmt(1, 12) + data, "format cannot be played"},
        {"nodata.wav", riffHead + fmt(1, 16), "holds no sound"},
        {"empty.wav", riffHead + fmt(1, 16) + std::string("data\0\0\0\0", 8), "holds no sound"},
        {"float16.wav", riffHead + fmt(3, 16) + data, "format cannot be played"},
        {"zero.ogg", "", "the file is empty"},
    };
    for (const Case& c : cases) {
        temp.Write(c.name, c.bytes);
        std::string reason;
        EXPECT_FALSE(kovAudio::CheckSoundFile((temp / c.name).c_str(), reason)) << c.name;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
    // Files that are no sound file at all are refused before a byte is read, whatever their
    // name: the start of a table with such a sound is not held up by it.
    const std::string pipe = temp / "pipe.wav";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = temp / "folder.ogg";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    temp.Write("huge.ogg", "");
    const std::string huge = temp / "huge.ogg";
    ASSERT_EQ(truncate(huge.c_str(), off_t(clFileLimit::kSound + 1)), 0);
    const struct {
        std::string path;
        std::string reason;
    } refused[] = {{pipe, "it is not a regular file"},
                   {folder, "it is a folder"},
                   {huge, "it is larger than " + platform::FileSizeText(clFileLimit::kSound)}};
    for (const auto& c : refused) {
        std::string reason;
        EXPECT_FALSE(kovAudio::CheckSoundFile(c.path.c_str(), reason)) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
    }

    temp.Write("fine.wav", riffHead + fmt(1, 16) + data);
    std::string reason;
    EXPECT_TRUE(kovAudio::CheckSoundFile((temp / "fine.wav").c_str(), reason)) << reason;
    EXPECT_TRUE(kovAudio::CheckSoundFile((temp / "absent.wav").c_str(), reason));
    EXPECT_TRUE(kovAudio::CheckSoundFile("music.ogg", reason)) << "left to the backend";

    kovAudio audio;
    ASSERT_TRUE(audio.Initialize());
    const std::string noise = temp / "noise.wav";
    testing::internal::CaptureStderr();
    audio.SetSoundFile(1, noise.c_str());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"" + noise + "\" is silent: it is not a wave file"), std::string::npos)
        << log;
    // The same file for another event, or for every voice of one, is not logged again.
    testing::internal::CaptureStderr();
    audio.SetSoundFile(2, noise.c_str());
    audio.SetSoundFile(4, noise.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("is silent"), std::string::npos);
    backend.Clear();
    audio.PlayError();
    EXPECT_TRUE(backend.Events("load").empty());
    EXPECT_TRUE(Played().empty());
    testing::internal::CaptureStderr();
    audio.SetSoundFile(3, pipe.c_str());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("\"" + pipe +
                                                          "\" is silent: it is not a regular file"),
              std::string::npos);
    backend.Clear();
    audio.PlayShuffle();
    EXPECT_TRUE(backend.Events("load").empty());
    audio.SetSoundFile(1, "sounds/error.wav");
    audio.SetSoundFile(3, "sounds/shuffle.wav");
    for (uint32_t event : {2u, 4u})
        audio.SetSoundFile(event, kovAudio::GetDefaultFile(event));
}

} // namespace
