#include "library/clSound.h"

#include "platform/SoundBackend.h"

#include <algorithm>
#include <new>
#include <vector>

clSound::clSound() = default;

clSound::~clSound() { mSound.reset(); }

bool clSound::Load(const char* path)
{
    if (path == nullptr)
        return false;
    mSound = platform::GetSoundBackend().Load(path);
    return true;
}

void clSound::Play()
{
    if (mSound && !mSound->IsPlaying())
        mSound->Play();
}

void clSound::Stop()
{
    if (mSound)
        mSound->Stop();
}

void clSound::SetVolume(float volume)
{
    if (mSound && volume >= 0.0f && volume <= 1.0f)
        mSound->SetVolume(volume);
}

void clSound::SetLoops(bool on)
{
    if (mSound)
        mSound->SetLoops(on);
}

bool clSound::IsPlaying() const { return mSound && mSound->IsPlaying(); }

clSound* clSound::Create(const char* path)
{
    if (path == nullptr || *path == 0)
        return nullptr;
    clSound* sound = new (std::nothrow) clSound;
    if (sound != nullptr)
        sound->Load(path);
    return sound;
}

clSound* clSound::CreateArray(const char* path, int count)
{
    if (path == nullptr || *path == 0 || count < 1)
        return nullptr;
    clSound* voices = new (std::nothrow) clSound[count];
    if (voices != nullptr)
        for (int i = 0; i < count; i++)
            voices[i].Load(path);
    return voices;
}

void PlaySound(const char* path, float volume)
{
    if (path == nullptr || *path == 0)
        return;
    // The newest sound is the shared one. Releasing a sound stops it, so the sounds it replaced
    // are kept until they have finished, a few at most.
    static std::vector<std::unique_ptr<platform::SoundVoice>> sounds;
    constexpr size_t kKeep = 8;
    sounds.erase(
        std::remove_if(sounds.begin(), sounds.end(), [](const auto& s) { return !s->IsPlaying(); }),
        sounds.end());
    if (sounds.size() >= kKeep)
        sounds.erase(sounds.begin());

    std::unique_ptr<platform::SoundVoice> sound = platform::GetSoundBackend().Load(path);
    if (!sound)
        return;
    if (volume >= 0.0f && volume <= 1.0f)
        sound->SetVolume(volume);
    if (!sound->IsPlaying())
        sound->Play();
    sounds.push_back(std::move(sound));
}
