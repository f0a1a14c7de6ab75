// clSound: one sound loaded from a file, with play, stop, loop and volume controls. Arrays of
// voices (clSound::CreateArray, released with delete[]) let one effect overlap itself.
#pragma once

#include <memory>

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
    void Play();
    void Stop();
    void SetVolume(float volume);
    void SetLoops(bool on);
    bool IsPlaying() const;

    // A new sound of the file, or null for a null or empty path.
    static clSound* Create(const char* path);
    // count new voices of the file (release with delete[]), or null for a null or empty path
    // or a count below 1.
    static clSound* CreateArray(const char* path, int count);

private:
    std::unique_ptr<platform::SoundVoice> mSound;
};

// Plays a file once through one shared sound; the volume applies when it lies in 0.0 .. 1.0.
void PlaySound(const char* path, float volume);
