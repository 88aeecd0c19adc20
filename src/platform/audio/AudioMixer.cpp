/*
 * Keeps named volumes in decibels, starting at 0, and turns them into linear gains.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Toffola::Platform {

AudioMixer::AudioMixer() : values_{{kSoundVolume, 0.0f}, {kMusicVolume, 0.0f}} {}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    auto it = values_.find(name);
    // Unknown names are refused rather than added, and non-finite levels are never stored.
    if (it == values_.end() || !std::isfinite(decibels)) return false;
    it->second = decibels;
    // Runs after the store, so a listener reads the new level.
    if (onChanged) onChanged(name);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
    auto it = values_.find(name);
    if (it == values_.end()) return false;
    decibels = it->second;
    return true;
}

float AudioMixer::Gain(const std::string& name) const {
    float db = 0;
    return GetFloat(name, db) ? DecibelsToGain(db) : 1.0f;
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (decibels <= -80.0f) return 0.0f;
    // -20 dB gives 0.1; +6 dB would give about 2 but is clamped to 1.
    return std::clamp(std::pow(10.0f, decibels / 20.0f), 0.0f, 1.0f);
}

}  // namespace Toffola::Platform
