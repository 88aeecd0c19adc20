/*
 * Turns the game's sound requests into calls on the current engine's audio device, each scaled by
 * a mixer gain. An effect's gain is worked out as it starts, while a music volume change is
 * forwarded at once through the mixer's callback. With no engine the device call is skipped, but
 * the music name and the recent clips are still recorded.
 */
#include "platform/audio/SoundBase.h"

#include "platform/core/Engine.h"
#include "platform/core/IAudioDevice.h"
#include "platform/core/Time.h"

namespace Toffola::Platform {

namespace {
IAudioDevice* Device() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? &engine->audio() : nullptr;
}
}  // namespace

SoundBase::SoundBase() {
    Instance = this;
    mixer.onChanged = [this](const std::string& name) {
        if (name == AudioMixer::kMusicVolume)
            if (IAudioDevice* device = Device())
                device->SetMusicVolume(mixer.Gain(AudioMixer::kMusicVolume));
    };
}

SoundBase::~SoundBase() {
    // A newer player may already have taken over Instance, and it must stay.
    if (Instance == this) Instance = nullptr;
}

const std::string& SoundBase::Resolve(const std::string& clip) {
    // A list's clips take turns (the shared random source is the game's, not the sound's).
    auto turn = [this](const std::vector<std::string>& list, std::size_t index) -> auto& {
        // With three clips the turns run 0, 1, 2, 0; the caller has ruled out an empty list, which
        // would divide by zero.
        return list[turns_[index]++ % list.size()];
    };
    const std::vector<std::string>* lists[] = {&drop, &destroy, &star, &complete};
    const char* names[] = {"drop", "destroy", "star", "complete"};
    for (std::size_t i = 0; i < std::size(lists); ++i)
        if (clip == names[i] && !lists[i]->empty()) return turn(*lists[i], i);
    return clip;
}

void SoundBase::PlayOneShot(const std::string& clip, float volume) {
    IAudioDevice* device = Device();
    float gain = volume * mixer.Gain(AudioMixer::kSoundVolume);
    // Resolve comes last, so a muted effect does not use up a turn.
    if (device != nullptr && !clip.empty() && gain > 0) device->PlayOneShot(Resolve(clip), gain);
}

bool SoundBase::PlayLimitSound(const std::string& clip) {
    float now = Time::time();
    // Once old entries are gone, a name match alone means too soon. A clip started at 1.0 s is
    // refused at 1.1 s and plays at 1.25 s, as refusals do not extend the block.
    std::erase_if(recent_, [now](const Recent& r) { return now - r.time >= kLimitSeconds; });
    for (const Recent& r : recent_)
        if (r.clip == clip) return false;
    recent_.push_back({clip, now});
    PlayOneShot(clip);
    return true;
}

void SoundBase::PlayMusic(const std::string& clip, bool loop) {
    music_ = clip;
    if (IAudioDevice* device = Device())
        device->PlayMusic(clip, loop, mixer.Gain(AudioMixer::kMusicVolume));
}

void SoundBase::StopMusic() {
    music_.clear();
    if (IAudioDevice* device = Device()) device->StopMusic();
}

}  // namespace Toffola::Platform
