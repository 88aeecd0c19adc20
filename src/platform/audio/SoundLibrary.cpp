/*
 * Builds the full set of clips in one pass: each sound is rendered to float samples by SoundSynth,
 * converted to a clip and appended under its name. The effects are single calls with tuned pitches
 * and lengths, while the two music loops are assembled note by note in Tune. Names must match the
 * strings the game plays, such as the defaults in SoundBase.
 */
#include "platform/audio/SoundLibrary.h"

#include "platform/audio/SoundSynth.h"

namespace Toffola::Platform {

namespace {

using Wave = SoundSynth::Wave;

// A short tune: a melody over a bass line, `bars` bars of four beats.
std::vector<float> Tune(const std::vector<float>& melody, const std::vector<float>& bass,
                        float beat) {
    std::vector<float> out;
    // A 0 in the melody is a rest: nothing is mixed, but the index still moves the next note one
    // beat on.
    for (std::size_t i = 0; i < melody.size(); ++i)
        if (melody[i] > 0)
            SoundSynth::MixInto(
                out, SoundSynth::Tone(melody[i], beat * 0.9f, Wave::Triangle, 0, 0.22f), beat * i);
    // One bass note covers four melody entries, so 16 melody notes need 4 bass notes.
    for (std::size_t i = 0; i < bass.size(); ++i)
        SoundSynth::MixInto(out, SoundSynth::Tone(bass[i], beat * 3.8f, Wave::Sine, 0, 0.18f),
                            beat * 4 * i);
    // Fixes the length at whole beats, so that a loop restarts in time: 16 notes of 0.3 s give 4.8
    // s. Notes stop slightly short of their beats, and the gap is filled with silence.
    out.resize(static_cast<std::size_t>(beat * melody.size() * AudioClip::kSampleRate), 0.0f);
    return out;
}

}  // namespace

std::vector<AudioClip> SoundLibrary::GameClips() {
    std::vector<AudioClip> clips;
    auto add = [&](const std::string& name, const std::vector<float>& samples) {
        clips.push_back(SoundSynth::ToClip(name, samples));
    };
    add("click", SoundSynth::Click());
    add("swish", SoundSynth::Tone(500, 0.12f, Wave::Sine, 1100, 0.3f));
    add("wrongMatch", SoundSynth::Tone(220, 0.18f, Wave::Square, 160, 0.25f));
    // The numbered names start at 1, as in SoundBase's lists. Drops get lower and the others
    // higher: for i = 2, drop3 sweeps from 400 to 240 Hz, destroy3 from 1000 to 500 Hz, and star3
    // plays 1100 then 1650 Hz.
    for (int i = 0; i < 3; ++i) {
        add("drop" + std::to_string(i + 1),
            SoundSynth::Pop(520.0f - 60 * i, 300.0f - 30 * i, 0.07f, 0.35f));
        add("destroy" + std::to_string(i + 1),
            SoundSynth::Pop(760.0f + 120 * i, 380.0f + 60 * i, 0.1f, 0.5f));
        add("star" + std::to_string(i + 1),
            SoundSynth::Arpeggio({880.0f + 110 * i, 1320.0f + 165 * i}, 0.07f, 0.3f));
    }
    add("appearStipedColorBomb", SoundSynth::Arpeggio({660, 880, 1320}, 0.05f, 0.2f));
    add("strippedExplosion", SoundSynth::Tone(1200, 0.3f, Wave::Saw, 200, 0.3f));
    // Notes of 0.25 s start every 0.04 s, so all five overlap and the sound lasts 0.41 s.
    add("colorBombExpl",
        SoundSynth::Arpeggio({1568, 1319, 1047, 784, 523}, 0.04f, 0.25f, Wave::Sine, 0.35f));
    add("explosion", SoundSynth::Boom());
    add("block_destroy", SoundSynth::Boom(0.18f, 0.5f));
    add("complete1", SoundSynth::Arpeggio({523, 659, 784, 1047}, 0.12f, 0.4f));
    add("complete2", SoundSynth::Arpeggio({587, 740, 880, 1175}, 0.12f, 0.4f));
    add("gameOver", SoundSynth::Arpeggio({392, 370, 349, 262}, 0.2f, 0.45f, Wave::Triangle, 0.35f));
    // The step is longer than the note, which leaves 0.1 s of silence between two equal beeps.
    add("timeOut", SoundSynth::Arpeggio({880.0f, 880.0f}, 0.25f, 0.15f, Wave::Square, 0.25f));
    add("coin", SoundSynth::Arpeggio({988, 1319}, 0.06f, 0.25f, Wave::Square, 0.2f));
    add("boost", SoundSynth::Tone(300, 0.35f, Wave::Saw, 900, 0.25f));
    add("getStarIngr", SoundSynth::Arpeggio({784, 1047, 1568}, 0.06f, 0.3f));
    add("noMatch", SoundSynth::Tone(330, 0.4f, Wave::Triangle, 250, 0.3f));
    add("music_map",
        Tune({523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047, 988, 784, 587, 0},
             {131, 147, 165, 196}, 0.3f));
    add("music_game",
        Tune({659, 0, 784, 659, 880, 784, 659, 587, 523, 587, 659, 0, 587, 523, 494, 523},
             {110, 131, 147, 123}, 0.25f));
    return clips;
}

}  // namespace Toffola::Platform
