/*
 * Stands in for real audio output by recording requests in plain fields that the accessors read
 * back. One-shots overwrite the last clip and raise a running count, while music is held as the
 * current clip name until it is replaced or stopped.
 */
#pragma once

#include <string>

#include "platform/core/IAudioDevice.h"

namespace Toffola::Platform {

// The headless audio device: plays nothing, remembers what it was asked to play.
class NullAudioDevice final : public IAudioDevice {
  public:
    void PlayOneShot(const std::string& clip, float volume) override {
        (void)volume;
        lastClip_ = clip;
        ++oneShots_;
    }
    void PlayMusic(const std::string& clip, bool loop, float volume) override {
        (void)loop;
        (void)volume;
        music_ = clip;
    }
    // An empty name means no music; lastClip_ and oneShots_ keep their values.
    void StopMusic() override { music_.clear(); }
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }

    const std::string& lastClip() const { return lastClip_; }
    int oneShots() const { return oneShots_; }
    const std::string& music() const { return music_; }
    float masterVolume() const { return masterVolume_; }

  private:
    std::string lastClip_;
    std::string music_;
    int oneShots_ = 0;
    float masterVolume_ = 1.0f;
};

}  // namespace Toffola::Platform
