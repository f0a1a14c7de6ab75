// clSound: one sound loaded from a file, with play, stop, loop and volume controls. Arrays of
// voices (clSound::CreateArray, released with delete[]) let one effect overlap itself.
//
// A sound server may go on answering "playing" long after a sound ended, or for good. So a
// sound whose length the file tells is taken as playing only until it has had its time (its
// length and platform::kSoundEndMargin, on the media clock); after that it is free again,
// whatever the backend answers, and the next Play stops it before starting it anew, which lets
// the server release what it holds. A looping sound, or one of unknown length, plays as long as
// the backend says.
#pragma once

#include <memory>
#include <string>

namespace platform {
class SoundVoice;
}

class clSound {
public:
    clSound();
    ~clSound();
    clSound(const clSound&) = delete;
    clSound& operator=(const clSound&) = delete;

    // Hooks the sound set calls at initialisation, before reloading and at its destruction.
    static bool Startup() { return true; }
    static void Shutdown() {}

    // False only for a null path; a file that cannot be read gives a sound that plays nothing.
    bool Load(const char* path);
    // Starts the sound unless it is still playing; either way the request goes to the sound log
    // ("play" or "drop", see platform::LogSoundRequest).
    void Play();
    void Stop();
    void SetVolume(float volume);
    void SetLoops(bool on);
    bool IsPlaying() const;
    // The path the sound was loaded from ("" before Load).
    const std::string& Path() const { return mPath; }

    // A new sound of the file, or null for a null or empty path.
    static clSound* Create(const char* path);
    // count new voices of the file (release with delete[]), or null for a null or empty path
    // or a count below 1.
    static clSound* CreateArray(const char* path, int count);

private:
    friend void PlaySound(const char* path, float volume);
    bool HasHadItsTime() const;

    std::unique_ptr<platform::SoundVoice> mSound;
    std::string mPath;
    double mLength = -1.0;  // seconds, -1 when the file does not tell
    double mStarted = -1.0; // media time of the last start, -1 when stopped
    bool mLoops = false;
};

// Plays a file once through one shared sound; the volume applies when it lies in 0.0 .. 1.0.
void PlaySound(const char* path, float volume);
// Stops and releases the sounds PlaySound keeps: a sound backend's voice must not outlive the
// toolkit that plays it, so the program calls this before it ends.
void ReleasePlayedSounds();
