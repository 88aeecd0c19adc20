#pragma once

#include <functional>
#include <map>
#include <string>

namespace Toffola::Platform {

// The sound mixer's exposed parameters, in decibels: "SoundVolume" for effects and
// "MusicVolume" for music (0 dB full, -80 dB silent; the settings switches store 1 and -80).
class AudioMixer {
  public:
    static constexpr const char* kSoundVolume = "SoundVolume";
    static constexpr const char* kMusicVolume = "MusicVolume";

    AudioMixer();
    // False for an unknown parameter.
    bool SetFloat(const std::string& name, float decibels);
    bool GetFloat(const std::string& name, float& decibels) const;
    // The linear gain 0..1 of a parameter (1 for an unknown one).
    float Gain(const std::string& name) const;
    // Linear gain for a level in decibels, capped at 1; -80 dB and below is silence.
    static float DecibelsToGain(float decibels);

    // Called after every change with the parameter's name.
    std::function<void(const std::string&)> onChanged;

  private:
    std::map<std::string, float> values_;
};

}  // namespace Toffola::Platform
