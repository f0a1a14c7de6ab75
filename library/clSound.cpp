#include "library/clSound.h"

#include "platform/MediaClock.h"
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
    mPath = path;
    mLength = mSound ? platform::SoundFileLength(path) : -1.0;
    mStarted = -1.0;
    return true;
}

bool clSound::HasHadItsTime() const
{
    return mLength >= 0 && !mLoops && mStarted >= 0 &&
           platform::CurrentMediaTime() >= mStarted + mLength + platform::kSoundEndMargin;
}

void clSound::Play()
{
    if (!mSound || IsPlaying()) {
        platform::LogSoundRequest(false, mPath.c_str());
        return;
    }
    // A voice the backend still calls playing has had its time: stop it first, so that the
    // backend lets go of what it holds for it and starts it from the beginning.
    if (mSound->IsPlaying())
        mSound->Stop();
    mSound->Play();
    mStarted = platform::CurrentMediaTime();
    platform::LogSoundRequest(true, mPath.c_str());
}

void clSound::Stop()
{
    if (mSound)
        mSound->Stop();
    mStarted = -1.0;
}

void clSound::SetVolume(float volume)
{
    if (mSound && volume >= 0.0f && volume <= 1.0f)
        mSound->SetVolume(volume);
}

void clSound::SetLoops(bool on)
{
    mLoops = on;
    if (mSound)
        mSound->SetLoops(on);
}

bool clSound::IsPlaying() const { return mSound && !HasHadItsTime() && mSound->IsPlaying(); }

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

namespace {
// The newest sound is the shared one. Releasing a sound stops it, so the sounds it replaced
// are kept until they have finished (or had their time), a few at most.
std::vector<std::unique_ptr<clSound>>& PlayedSounds()
{
    static std::vector<std::unique_ptr<clSound>> sounds;
    return sounds;
}
} // namespace

void ReleasePlayedSounds() { PlayedSounds().clear(); }

void PlaySound(const char* path, float volume)
{
    if (path == nullptr || *path == 0)
        return;
    std::vector<std::unique_ptr<clSound>>& sounds = PlayedSounds();
    constexpr size_t kKeep = 8;
    sounds.erase(
        std::remove_if(sounds.begin(), sounds.end(), [](const auto& s) { return !s->IsPlaying(); }),
        sounds.end());
    if (sounds.size() >= kKeep)
        sounds.erase(sounds.begin());

    auto sound = std::make_unique<clSound>();
    sound->Load(path);
    if (!sound->mSound) {
        platform::LogSoundRequest(false, path);
        return;
    }
    sound->SetVolume(volume);
    sound->Play();
    sounds.push_back(std::move(sound));
}
