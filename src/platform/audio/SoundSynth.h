#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"

namespace Toffola::Platform {

// Makes the game's sounds from oscillators and noise at start-up, so no sound file is shipped.
// Every call is deterministic: the same arguments give the same samples.
class SoundSynth {
  public:
    enum class Wave { Sine, Square, Triangle, Saw };

    // One note with a short attack and an exponential fade; `slideTo` > 0 glides the pitch.
    static std::vector<float> Tone(float frequency, float seconds, Wave wave = Wave::Sine,
                                   float slideTo = 0, float volume = 0.5f);
    // A few milliseconds of filtered noise: a button click.
    static std::vector<float> Click(float seconds = 0.03f, float volume = 0.5f);
    // A bubble pop: a fast downward sine sweep.
    static std::vector<float> Pop(float from = 900, float to = 250, float seconds = 0.09f,
                                  float volume = 0.6f);
    // A noise burst with a falling low-pass: explosions.
    static std::vector<float> Boom(float seconds = 0.5f, float volume = 0.7f);
    // Notes one after another, each `step` seconds after the last, mixed.
    static std::vector<float> Arpeggio(const std::vector<float>& frequencies, float step,
                                       float noteSeconds, Wave wave = Wave::Triangle,
                                       float volume = 0.4f);
    // Adds `b` into `a` starting at `offset` seconds.
    static void MixInto(std::vector<float>& a, const std::vector<float>& b, float offset = 0);
    // Converts to a clip, clipping to the 16-bit range.
    static AudioClip ToClip(const std::string& name, const std::vector<float>& samples);
};

}  // namespace Toffola::Platform
