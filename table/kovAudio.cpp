#include "table/kovAudio.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "catalogue/kovOptions.h"
#include "library/clPreferences.h"
#include "library/clSound.h"
#include "library/clString.h"
#include "platform/FileRead.h"
#include "platform/Log.h"
#include "platform/SoundBackend.h"
#include "table/kovAnimation.h"

kovAudio gAudio;

namespace {
constexpr uint32_t kPathSize = 1024;

struct SoundEntry {
    const char* key;
    const char* file;
};

constexpr SoundEntry kSounds[kovAudio::kSoundCount] = {
    {"startup", "quorvel.wav"},        {"error", "sounds/error.wav"},
    {"warning", "sounds/warning.wav"}, {"shuffle", "sounds/shuffle.wav"},
    {"card", "sounds/card.wav"},       {"move", "sounds/move.wav"},
    {"undo", "sounds/undo.wav"},       {"select", "sounds/select.wav"},
    {"victory", "sounds/victory.wav"}, {"loss", "sounds/loss.wav"}};

constexpr uint32_t kCard = 4;
constexpr uint32_t kMove = 5;
constexpr uint32_t kUndo = 6;

bool IsSingle(uint32_t index) { return (index >= 1 && index <= 3) || (index >= 7 && index <= 9); }
} // namespace

bool kovAudio::CheckSoundFile(const char* path, std::string& reason)
{
    reason.clear();
    if (path == nullptr || *path == 0)
        return true;
    // Every sound file is opened as the backend opens it: never blocking, a regular file within
    // the size limit of sounds.
    std::uint64_t size = 0;
    const int file = platform::OpenFileForReading(path, clFileLimit::kSound, &size);
    if (file < 0) {
        // A file that is not there is silent without a word, as the sound backend leaves it.
        if (errno == ENOENT)
            return true;
        reason = platform::FileReadFailure(errno, clFileLimit::kSound);
        return false;
    }
    close(file);
    if (size == 0) {
        reason = "the file is empty";
        return false;
    }
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr || strcasecmp(dot, ".wav") != 0)
        return true;
    // The mixer's own reading of the header: what passes here is what plays.
    const platform::WaveInfo info = platform::ReadWaveInfo(path);
    switch (info.kind) {
        case platform::WaveInfo::Kind::Unreadable:
            reason = platform::FileReadFailure(info.error, clFileLimit::kSound);
            return false;
        case platform::WaveInfo::Kind::NotWave: reason = "it is not a wave file"; return false;
        case platform::WaveInfo::Kind::BadFormat:
            reason = "its sound format cannot be played";
            return false;
        case platform::WaveInfo::Kind::NoData: reason = "it holds no sound"; return false;
        case platform::WaveInfo::Kind::Playable: break;
    }
    return true;
}

const char* kovAudio::Playable(const char* path)
{
    std::string reason;
    if (CheckSoundFile(path, reason))
        return path;
    // Every voice of a sound, and every event that names the file, is made from it: the log
    // says it once, not once a voice.
    static std::set<std::string> told;
    if (told.insert(path).second)
        platform::Log("Sound file \"%s\" is silent: %s.", path, reason.c_str());
    return "";
}

kovAudio::kovAudio() = default;

kovAudio::~kovAudio()
{
    if (initialized)
        clSound::Shutdown();
}

const char* kovAudio::GetDefaultFile(uint32_t index)
{
    return index < kSoundCount ? kSounds[index].file : nullptr;
}

const char* kovAudio::GetKey(uint32_t index)
{
    return index < kSoundCount ? kSounds[index].key : nullptr;
}

bool kovAudio::Initialize()
{
    if (initialized)
        clSound::Shutdown();
    if (!clSound::Startup())
        return false;
    char paths[kSoundCount][kPathSize];
    for (uint32_t i = 0; i < kSoundCount; ++i)
        clString::Copy(paths[i], kPathSize, kSounds[i].file);
    clPreferences key;
    if (gOptions.OpenSoundsKey(key)) {
        for (uint32_t i = 0; i < kSoundCount; ++i)
            key.GetString(kSounds[i].key, paths[i], kPathSize);
        key.Close();
    }
    for (uint32_t i = 1; i < kSoundCount; ++i)
        MakeSound(i, paths[i]);
    secondCard.voices.reset(clSound::CreateArray(Playable(paths[kCard]), kCardVoices));
    secondCard.count = secondCard.voices ? kCardVoices : 0;
    cardIndex = 0;
    secondCardIndex = 0;
    moveIndex = 0;
    undoIndex = 0;
    fanfare = false;
    initialized = 1;
    // Card animations sound their end through the second card bank.
    static struct : kovCardSound {
        void PlayCard() override { gAudio.PlayCardLocked(); }
    } cardSound;
    kovAnimation::SetCardSound(&cardSound);
    if (gOptions.sounds)
        PlaySound(Playable(paths[0]), 1.0f);
    return true;
}

void kovAudio::MakeSound(uint32_t index, const char* path)
{
    ReleaseSound(index);
    path = Playable(path);
    if (IsSingle(index)) {
        single[index].reset(clSound::Create(path));
        return;
    }
    Voices* bank = nullptr;
    uint32_t count = 0;
    if (index == kCard) {
        bank = &firstCard;
        count = kCardVoices;
        cardIndex = 0;
    } else if (index == kMove) {
        bank = &move;
        count = kMoveVoices;
        moveIndex = 0;
    } else if (index == kUndo) {
        bank = &undo;
        count = kUndoVoices;
        undoIndex = 0;
    }
    if (bank == nullptr)
        return;
    bank->voices.reset(clSound::CreateArray(path, static_cast<int>(count)));
    bank->count = bank->voices ? count : 0;
}

void kovAudio::ReleaseSound(uint32_t index)
{
    if (IsSingle(index)) {
        single[index].reset();
    } else if (index == kCard) {
        firstCard = Voices();
    } else if (index == kMove) {
        move = Voices();
    } else if (index == kUndo) {
        undo = Voices();
    }
}

void kovAudio::ReleaseAll()
{
    for (uint32_t index = 0; index < kSoundCount; ++index)
        ReleaseSound(index);
    secondCard = Voices();
    ReleasePlayedSounds();
}

void kovAudio::PlayOne(clSound* sound)
{
    if (sound != nullptr && gOptions.sounds)
        sound->Play();
}

void kovAudio::PlayError() { PlayOne(single[1].get()); }
void kovAudio::PlayWarning() { PlayOne(single[2].get()); }
void kovAudio::PlayLoss() { PlayOne(single[9].get()); }
void kovAudio::PlaySelect() { PlayOne(single[7].get()); }

void kovAudio::PlayShuffle()
{
    // A new deal: its cards sound again, even while the fanfare of the last one ends.
    fanfare = false;
    PlayOne(single[3].get());
}

void kovAudio::PlayVictory()
{
    clSound* victory = single[8].get();
    if (victory == nullptr || !gOptions.sounds)
        return;
    // The fanfare comes last. The ends of the last card animations reach the sound set through
    // the main loop, after the win has been found: they would sound over the fanfare. So card
    // sounds still playing stop, and those that come while the fanfare plays are dropped.
    for (Voices* bank : {&firstCard, &secondCard})
        for (uint32_t i = 0; i < bank->count; ++i)
            if (bank->voices[i].IsPlaying())
                bank->voices[i].Stop();
    victory->Play();
    fanfare = true;
}

bool kovAudio::FanfarePlays() const
{
    return fanfare && single[8] != nullptr && single[8]->IsPlaying();
}

// The voice plays when sounds are on (unless the bank is quiet); the turn moves on in any case.
void kovAudio::PlayRoundRobin(Voices& bank, uint32_t& index, bool quiet)
{
    if (bank.count == 0)
        return;
    if (index >= bank.count)
        index = 0;
    if (gOptions.sounds) {
        if (quiet)
            platform::LogSoundRequest(false, bank.voices[index].Path().c_str());
        else
            bank.voices[index].Play();
    }
    index = index + 1 < bank.count ? index + 1 : 0;
}

void kovAudio::PlayCard() { PlayRoundRobin(firstCard, cardIndex, FanfarePlays()); }
void kovAudio::PlayMove() { PlayRoundRobin(move, moveIndex, false); }
void kovAudio::PlayUndo() { PlayRoundRobin(undo, undoIndex, false); }

void kovAudio::PlayCardLocked()
{
    if (secondCard.count == 0)
        return;
    std::unique_lock<std::mutex> held(lock, std::try_to_lock);
    if (!held.owns_lock()) {
        if (gOptions.sounds)
            platform::LogSoundRequest(false, secondCard.voices[0].Path().c_str());
        return;
    }
    PlayRoundRobin(secondCard, secondCardIndex, FanfarePlays());
}

void kovAudio::StorePath(uint32_t index, const char* path)
{
    clPreferences key;
    if (!gOptions.CreateSoundsKey(key))
        return;
    key.SetString(kSounds[index].key, path);
    key.Close();
}

void kovAudio::SetSoundFile(uint32_t index, const char* path)
{
    if (index >= kSoundCount || path == nullptr)
        return;
    if (index != 0)
        MakeSound(index, path);
    StorePath(index, path);
}

void kovAudio::RemoveSound(uint32_t index)
{
    if (index >= kSoundCount)
        return;
    if (index != 0)
        ReleaseSound(index);
    StorePath(index, "");
}

bool kovAudio::GetSoundFile(uint32_t index, char* buffer, uint32_t length)
{
    if (index >= kSoundCount || buffer == nullptr || length < 2)
        return false;
    clString::Copy(buffer, length, "*");
    clPreferences key;
    if (gOptions.OpenSoundsKey(key)) {
        key.GetString(kSounds[index].key, buffer, length);
        key.Close();
    }
    const char first = buffer[0];
    if (first == '\0' || first == '*')
        clString::Copy(buffer, length, kSounds[index].file);
    return first != '\0';
}

void kovAudio::SetVolume(double volume)
{
    if (volume < 0.0 || volume > 1.0)
        return;
    const float v = static_cast<float>(volume);
    for (auto& sound : single) {
        if (sound)
            sound->SetVolume(v);
    }
    for (uint32_t i = 0; i < firstCard.count; ++i)
        firstCard.voices[i].SetVolume(v * 0.25f);
    for (Voices* bank : {&secondCard, &move, &undo}) {
        for (uint32_t i = 0; i < bank->count; ++i)
            bank->voices[i].SetVolume(v);
    }
}
