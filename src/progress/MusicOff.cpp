/*
 * Keeps one tune in step with a switch: the stored setting decides on activation, and the mixer's
 * level decides from then on.
 */
#include "progress/MusicOff.h"

#include "platform/audio/SoundBase.h"
#include "platform/storage/PlayerPrefs.h"

namespace Toffola::Scripts::GUI {

using Platform::AudioMixer;
using Platform::SoundBase;

void MusicOff::OnEnable() {
    work = false;
    Follow(Platform::PlayerPrefs::GetInt("Music", 1) > 0);
    Invoke([this] { work = true; }, 4.0f, "work");
}

void MusicOff::OnDisable() {
    Follow(false);
}

void MusicOff::Update() {
    if (const SoundBase* sound = SoundBase::Instance)
        Follow(sound->mixer.Gain(AudioMixer::kMusicVolume) > 0);
}

void MusicOff::Follow(bool on) {
    SoundBase* sound = SoundBase::Instance;
    if (!sound || clip.empty()) return;
    // Comparing with the current tune avoids restarting it each frame and leaves another source's
    // music alone when stopping.
    const bool playing = sound->music() == clip;
    if (on && !playing)
        sound->PlayMusic(clip);
    else if (!on && playing)
        sound->StopMusic();
}

}  // namespace Toffola::Scripts::GUI
