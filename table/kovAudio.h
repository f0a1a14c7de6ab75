// kovAudio: the sounds of play (gAudio): the event sounds error, warning, shuffle, card, move,
// undo, select, victory and loss, several voices each for card, move and undo, and a start-up
// sound played once. A sound plays only while the "sounds" option is on; a sound that is missing
// or cannot be read is silent. While the victory fanfare plays no card sound does (until the
// shuffle of a new deal).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class clSound;

class kovAudio {
public:
    static constexpr uint32_t kSoundCount = 10;
    static constexpr uint32_t kCardVoices = 8;
    static constexpr uint32_t kMoveVoices = 4;
    static constexpr uint32_t kUndoVoices = 2;

    kovAudio();
    ~kovAudio();

    kovAudio(const kovAudio&) = delete;
    kovAudio& operator=(const kovAudio&) = delete;

    // Reads the sound settings and makes every sound; false when sound cannot start.
    bool Initialize();
    // Releases every voice, each bank's and the shared one's; the program ends its toolkit
    // after this, and a voice released later would reach a sound system that is gone.
    void ReleaseAll();

    void PlayError();
    void PlayWarning();
    void PlayShuffle();
    void PlaySelect();
    void PlayVictory();
    void PlayLoss();
    void PlayCard();
    void PlayMove();
    void PlayUndo();
    // The card sound at the end of a card animation; skipped when its bank is busy.
    void PlayCardLocked();

    void SetSoundFile(uint32_t index, const char* path);
    void RemoveSound(uint32_t index);
    bool GetSoundFile(uint32_t index, char* buffer, uint32_t length);
    static const char* GetDefaultFile(uint32_t index);
    static const char* GetKey(uint32_t index);
    void SetVolume(double volume);

    // Whether a sound file can be played: a regular file within the size limit of sounds, not
    // empty; a ".wav" file must be a wave file the mixer plays (platform::ReadWaveInfo), other
    // files are left to the sound backend. A file that is not there passes (it is silent).
    // False with the reason.
    static bool CheckSoundFile(const char* path, std::string& reason);

    bool IsInitialized() const { return initialized != 0; }
    uint32_t GetCardIndex() const { return cardIndex; }
    uint32_t GetMoveIndex() const { return moveIndex; }
    uint32_t GetUndoIndex() const { return undoIndex; }

private:
    // Voices of one sound, loaded from the same file.
    struct Voices {
        std::unique_ptr<clSound[]> voices;
        uint32_t count = 0;
    };

    void MakeSound(uint32_t index, const char* path);
    // The path when its file can be played, else "" (silence) after a message in the log.
    static const char* Playable(const char* path);
    void ReleaseSound(uint32_t index);
    static void PlayOne(clSound* sound);
    // The next voice of the bank; a quiet bank drops the sound.
    void PlayRoundRobin(Voices& bank, uint32_t& index, bool quiet);
    bool FanfarePlays() const;
    void StorePath(uint32_t index, const char* path);

    uint8_t initialized = 0;
    std::unique_ptr<clSound> single[kSoundCount]; // sounds 1-3 and 7-9
    Voices firstCard;
    Voices secondCard;
    Voices move;
    Voices undo;
    uint32_t cardIndex = 0;
    uint32_t secondCardIndex = 0;
    uint32_t moveIndex = 0;
    uint32_t undoIndex = 0;
    bool fanfare = false; // the victory sound was the last one started
    std::mutex lock;
};

extern kovAudio gAudio;
