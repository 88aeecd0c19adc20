#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/IAudioDevice.h"

namespace Toffola::Platform {

// Plays the game's clips through the page's WebAudio: each clip is handed to the page once, at
// construction, and becomes an audio buffer there; an effect starts a buffer of its own, the
// music loops under a gain of its own, both under the master gain. A browser lets a page sound
// only after the player's first touch or key: until then effects are dropped and the music
// asked for starts at that touch.
class WebAudioDevice final : public IAudioDevice {
  public:
    explicit WebAudioDevice(const std::vector<AudioClip>& clips);

    void PlayOneShot(const std::string& clip, float volume) override;
    void PlayMusic(const std::string& clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMasterVolume(float volume) override;
    void SetMusicVolume(float volume) override;

  private:
    bool Known(const std::string& clip);

    std::set<std::string> clips_;
    std::set<std::string> reportedMissing_;
};

}  // namespace Toffola::Platform
