#pragma once

#include <string>

namespace Toffola::Platform {

// Plays sound. Clips are named; the device knows how to make or find them.
class IAudioDevice {
  public:
    virtual ~IAudioDevice() = default;
    virtual void PlayOneShot(const std::string& clip, float volume) = 0;
    virtual void PlayMusic(const std::string& clip, bool loop, float volume) = 0;
    virtual void StopMusic() = 0;
    // 0 (mute) .. 1.
    virtual void SetMasterVolume(float volume) = 0;
    // Volume of the music now playing (and of music started later), 0..1.
    virtual void SetMusicVolume(float volume) { (void)volume; }
};

}  // namespace Toffola::Platform
