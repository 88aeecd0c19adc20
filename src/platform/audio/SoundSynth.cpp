/*
 * Renders sounds as float samples at the clip sample rate, nominally in -1..1. Tone, Click and
 * Boom each fill a buffer with a source shaped by the same Envelope; Pop is a preset of Tone, and
 * Arpeggio layers several tones through MixInto. Sums may exceed the range while mixing, and only
 * ToClip limits them.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Toffola::Platform {

namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A negative time counts as 0, because converting a negative float to an unsigned size is
// undefined.
std::size_t SampleCount(float seconds) {
    return static_cast<std::size_t>(std::max(0.0f, seconds) * kRate);
}

float Oscillator(SoundSynth::Wave wave, float phase) {
    // Phase is counted in cycles, not radians, so only its fraction matters: 2.25 is a quarter of
    // the way through a wave.
    float t = phase - std::floor(phase);
    switch (wave) {
        case SoundSynth::Wave::Sine:
            return std::sin(kTwoPi * t);
        case SoundSynth::Wave::Square:
            return t < 0.5f ? 0.6f : -0.6f;
        case SoundSynth::Wave::Triangle:
            return 4.0f * std::fabs(t - 0.5f) - 1.0f;
        case SoundSynth::Wave::Saw:
            return 2.0f * t - 1.0f;
    }
    return 0;
}

// Attack of 5 ms, then an exponential fade that reaches about -40 dB at the end.
float Envelope(std::size_t i, std::size_t n) {
    // The gain starts at 0 and rises linearly, which avoids an audible click at the first sample.
    float attack = std::min(1.0f, static_cast<float>(i) / (0.005f * kRate));
    float t = n > 0 ? static_cast<float>(i) / n : 1.0f;
    return attack * std::exp(-4.6f * t);
}

// A small linear congruential generator: noise that is the same on every run.
struct Noise {
    std::uint32_t state = 0x2545F491u;
    float Next() {
        // Unsigned overflow wraps modulo 2^32, which the generator relies on.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, shifted
        // to -1 to just under 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

}  // namespace

std::vector<float> SoundSynth::Tone(float frequency, float seconds, Wave wave, float slideTo,
                                    float volume) {
    std::size_t n = SampleCount(seconds);
    std::vector<float> out(n);
    float phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / n;
        float f = slideTo > 0 ? frequency + (slideTo - frequency) * t : frequency;
        // Adding up the phase keeps the wave continuous while the pitch slides. From 500 to 1100
        // Hz, f is 800 halfway through.
        phase += f / kRate;
        out[i] = volume * Envelope(i, n) * Oscillator(wave, phase);
    }
    return out;
}

std::vector<float> SoundSynth::Click(float seconds, float volume) {
    std::size_t n = SampleCount(seconds);
    std::vector<float> out(n);
    Noise noise;
    float low = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // A one-pole low-pass: the value moves 35% of the way to the new noise sample, which
        // softens the hiss.
        low += 0.35f * (noise.Next() - low);
        float tick = std::sin(kTwoPi * 1800.0f * i / kRate);
        out[i] = volume * Envelope(i, n) * (0.6f * low + 0.4f * tick);
    }
    return out;
}

std::vector<float> SoundSynth::Pop(float from, float to, float seconds, float volume) {
    return Tone(from, seconds, Wave::Sine, to, volume);
}

std::vector<float> SoundSynth::Boom(float seconds, float volume) {
    std::size_t n = SampleCount(seconds);
    std::vector<float> out(n);
    Noise noise;
    float low = 0, phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / n;
        // The filter factor falls from 0.27 to about 0.02, so the noise grows duller as it fades,
        // while the sine below drops from 90 to 40 Hz.
        low += (0.25f * (1.0f - t) + 0.02f) * (noise.Next() - low);
        phase += (90.0f - 50.0f * t) / kRate;
        out[i] = volume * Envelope(i, n) * (0.7f * low + 0.5f * std::sin(kTwoPi * phase));
    }
    return out;
}

std::vector<float> SoundSynth::Arpeggio(const std::vector<float>& frequencies, float step,
                                        float noteSeconds, Wave wave, float volume) {
    std::vector<float> out;
    // Three notes of 0.3 s with a step of 0.06 s last 0.42 s in total.
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        MixInto(out, Tone(frequencies[i], noteSeconds, wave, 0, volume),
                step * static_cast<float>(i));
    return out;
}

void SoundSynth::MixInto(std::vector<float>& a, const std::vector<float>& b, float offset) {
    std::size_t start = SampleCount(offset);
    // The buffer only grows, so a short note mixed in early never cuts a longer one.
    if (a.size() < start + b.size()) a.resize(start + b.size(), 0.0f);
    for (std::size_t i = 0; i < b.size(); ++i)
        a[start + i] += b[i];
}

AudioClip SoundSynth::ToClip(const std::string& name, const std::vector<float>& samples) {
    AudioClip clip{name, {}};
    clip.samples.reserve(samples.size());
    // Clamping comes before the cast, since an out-of-range float has no defined 16-bit value.
    // Full scale maps to 32767 and -32767.
    for (float s : samples)
        clip.samples.push_back(static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    return clip;
}

}  // namespace Toffola::Platform
