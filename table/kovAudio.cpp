#include "table/kovAudio.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>

#include "catalogue/kovOptions.h"
#include "library/clPreferences.h"
#include "library/clSound.h"
#include "library/clString.h"
#include "platform/Log.h"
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

uint32_t LE32(const unsigned char* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
} // namespace

bool kovAudio::CheckSoundFile(const char* path, std::string& reason)
{
    reason.clear();
    if (path == nullptr || *path == 0)
        return true;
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr || strcasecmp(dot, ".wav") != 0)
        return true;
    std::FILE* file = std::fopen(path, "rb");
    // A file that is not there is silent without a word, as the sound backend leaves it.
    if (file == nullptr)
        return true;
    unsigned char header[12];
    bool format = false;
    bool data = false;
    if (std::fread(header, 1, 12, file) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        reason = "it is not a wave file";
    } else {
        // Walk the chunks (a bounded number of them) until the format and the data are seen.
        for (int chunk = 0; chunk < 64 && !data; chunk++) {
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
                format = (kind == 1 || kind == 3 || kind == 0xFFFE) && channels >= 1 &&
                         channels <= 8 && rate >= 1000 && rate <= 384000 &&
                         (bits == 8 || bits == 16 || bits == 24 || bits == 32);
                if (!format)
                    break;
                if (std::fseek(file, long(length - 16 + (length & 1)), SEEK_CUR) != 0)
                    break;
            } else if (std::memcmp(head, "data", 4) == 0) {
                unsigned char sample[1];
                data = format && length > 0 && std::fread(sample, 1, 1, file) == 1;
                break;
            } else if (std::fseek(file, long(length) + (length & 1), SEEK_CUR) != 0) {
                break;
            }
        }
        if (!format)
            reason = "its sound format cannot be played";
        else if (!data)
            reason = "it holds no sound";
    }
    std::fclose(file);
    return format && data;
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

void kovAudio::PlayOne(clSound* sound)
{
    if (sound != nullptr && gOptions.sounds)
        sound->Play();
}

void kovAudio::PlayError() { PlayOne(single[1].get()); }
void kovAudio::PlayWarning() { PlayOne(single[2].get()); }
void kovAudio::PlayShuffle() { PlayOne(single[3].get()); }
void kovAudio::PlayVictory() { PlayOne(single[8].get()); }
void kovAudio::PlayLoss() { PlayOne(single[9].get()); }

void kovAudio::PlaySelect()
{
    clSound* sound = single[7].get();
    if (sound != nullptr && gOptions.sounds && !sound->IsPlaying())
        sound->Play();
}

// The voice plays when sounds are on; the turn moves on in any case.
void kovAudio::PlayRoundRobin(Voices& bank, uint32_t& index)
{
    if (bank.count == 0)
        return;
    if (index >= bank.count)
        index = 0;
    if (gOptions.sounds && !bank.voices[index].IsPlaying())
        bank.voices[index].Play();
    index = index + 1 < bank.count ? index + 1 : 0;
}

void kovAudio::PlayCard() { PlayRoundRobin(firstCard, cardIndex); }
void kovAudio::PlayMove() { PlayRoundRobin(move, moveIndex); }
void kovAudio::PlayUndo() { PlayRoundRobin(undo, undoIndex); }

void kovAudio::PlayCardLocked()
{
    if (secondCard.count == 0)
        return;
    std::unique_lock<std::mutex> held(lock, std::try_to_lock);
    if (!held.owns_lock())
        return;
    PlayRoundRobin(secondCard, secondCardIndex);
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
