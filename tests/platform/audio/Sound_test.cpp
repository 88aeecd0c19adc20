/*
 * Checks the sound path from the SoundBase player to the audio device, and the synthesised clips
 * that feed it. The fixture gives the engine a NullAudioDevice, which records the clip names and
 * counts it is handed, so playback can be checked without hardware. Further tests open the SDL
 * device with a driver that can't exist, look up the player's default clip names in the library,
 * and examine raw samples.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "platform/audio/SoundBase.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/NullAudioDevice.h"
#include "platform/core/Time.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace Toffola::Platform {
namespace {

class SoundTest : public ::testing::Test {
  protected:
    SoundTest() {
        auto device = std::make_unique<NullAudioDevice>();
        // The address is taken before the move. The engine owns the device from then on, and the
        // plain pointer stays good as long as the engine keeps that device.
        audio = device.get();
        engine.SetAudioDevice(std::move(device));
        sound = GameObject::Create("SoundBase")->AddComponent<SoundBase>();
    }
    Engine engine;  // virtual clock, 1/60 s a frame
    NullAudioDevice* audio;
    SoundBase* sound;
};

TEST_F(SoundTest, LimiterSkipsTheSameClipForAFifthOfASecond) {
    struct Step {
        int framesBefore;  // frames run before the call
        const char* clip;
        bool plays;
    };
    const Step steps[] = {
        {0, "explosion", true},         {0, "explosion", false},  // same frame
        {0, "colorBombExpl", true},                               // another clip is not held back
        {6, "explosion", false},                                  // 0.1 s later
        {5, "explosion", false},                                  // 0.183 s
        {1, "explosion", true},                                   // 0.2 s after the first
        {1, "strippedExplosion", true},                           //
        {12, "explosion", true},  // 0.216 s after the last one that played
    };
    int played = 0;
    for (const Step& s : steps) {
        for (int i = 0; i < s.framesBefore; ++i)
            engine.RunFrame();
        EXPECT_EQ(sound->PlayLimitSound(s.clip), s.plays) << s.clip << " at " << Time::time();
        played += s.plays;
        EXPECT_EQ(audio->oneShots(), played);
    }
    // Comes in the same frame as the last "explosion" that played, when the limited call would
    // refuse it.
    sound->PlayOneShot("explosion");
    EXPECT_EQ(audio->oneShots(), played + 1) << "plain one-shots are never limited";
}

TEST_F(SoundTest, MixerVolumesScaleEffectsAndMusic) {
    sound->PlayOneShot(sound->click);
    EXPECT_EQ(audio->lastClip(), "click");
    // SetFloat returns whether the mixer knows the parameter, so the assertion makes sure that the
    // volume was really changed before silence is expected.
    ASSERT_TRUE(sound->mixer.SetFloat("SoundVolume", -80));
    sound->PlayOneShot(sound->click);
    EXPECT_EQ(audio->oneShots(), 1) << "a muted mixer plays nothing";
    EXPECT_FALSE(sound->mixer.SetFloat("NoSuchVolume", 0));
    // Gain is capped at 1: plain conversion would turn +1 dB into about 1.12. Below zero the usual
    // rule holds, and -20 dB gives 10 to the power -1, or 0.1.
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToGain(1), 1);
    EXPECT_NEAR(AudioMixer::DecibelsToGain(-20), 0.1f, 1e-5f);
    // Effects are still muted here, and the music starts regardless, since its volume does not
    // hang on "SoundVolume".
    sound->PlayMusic("music_map");
    EXPECT_EQ(audio->music(), "music_map");
    sound->StopMusic();
    EXPECT_EQ(audio->music(), "");
}

// The game plays a list by its name ("drop" as an item lands): its clips take turns, and every
// name it plays is a clip of the library.
TEST_F(SoundTest, AListsNamePlaysItsClipsInTurn) {
    // Four calls on a list of three clips show the wrap back to the first.
    std::vector<std::string> played;
    for (int i = 0; i < 4; ++i) {
        sound->PlayOneShot("drop");
        played.push_back(audio->lastClip());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"drop1", "drop2", "drop3", "drop1"}));
    std::vector<std::string> names;
    for (const AudioClip& c : SoundLibrary::GameClips())
        names.push_back(c.name);
    for (const char* name : {"destroy", "complete", "star", "noMatch", "timeOut", "explosion"}) {
        sound->PlayOneShot(name);
        // The device reports the clip that was chosen, not the list's name, so what is looked up
        // in the library is the concrete clip.
        EXPECT_NE(std::find(names.begin(), names.end(), audio->lastClip()), names.end()) << name;
    }
}

TEST(SdlAudioDeviceTest, NoAudioDeviceMeansSilenceAndAReasonNotACrash) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    LogCapture log;
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(SoundLibrary::GameClips());
    // The hint is global to SDL, so it is reset as soon as the device has been tried; otherwise
    // later audio in this process would meet the same missing driver.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    EXPECT_EQ(device, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No sound"));
}

TEST(SoundLibraryTest, EveryNamedClipOfThePlayerIsSynthesised) {
    std::vector<AudioClip> clips = SoundLibrary::GameClips();
    // A clip counts as present when its name is found and it holds samples; an entry with no
    // samples fails like a missing one.
    auto has = [&](const std::string& name) {
        for (const AudioClip& c : clips)
            if (c.name == name) return !c.samples.empty();
        return false;
    };
    Engine engine;
    // A fresh component carries the default clip names, so a default renamed without a matching
    // library clip fails here.
    const SoundBase& defaults = *GameObject::Create("SoundBase")->AddComponent<SoundBase>();
    for (const std::string& name :
         {defaults.click, defaults.wrongMatch, defaults.explosion, defaults.colorBombExpl,
          defaults.strippedExplosion, defaults.appearStipedColorBomb, defaults.gameOver})
        EXPECT_TRUE(has(name)) << name;
    for (const auto* list : {&defaults.drop, &defaults.destroy, &defaults.star, &defaults.complete})
        for (const std::string& name : *list)
            EXPECT_TRUE(has(name)) << name;
    EXPECT_TRUE(has("music_map"));
    EXPECT_TRUE(has("music_game"));
}

TEST(SoundSynthTest, TonesFadeOutAndStayInRange) {
    std::vector<float> tone = SoundSynth::Tone(440, 0.5f);
    ASSERT_EQ(tone.size(), static_cast<std::size_t>(0.5f * AudioClip::kSampleRate));
    // Compares the loudest of samples 1000 to 2999 with the loudest of the last 2000; the tone
    // must have faded to less than a tenth.
    float early = 0, late = 0;
    for (std::size_t i = 0; i < 2000; ++i)
        early = std::max(early, std::fabs(tone[1000 + i]));
    for (std::size_t i = tone.size() - 2000; i < tone.size(); ++i)
        late = std::max(late, std::fabs(tone[i]));
    EXPECT_GT(early, 10 * late);
    AudioClip clip = SoundSynth::ToClip("loud", std::vector<float>{3.0f, -3.0f, 0.5f});
    // Samples are clamped to -1..1 and scaled by 32767, so 3 and -3 become 32767 and -32767. 0.5
    // gives 16383.5, which is cut to 16383 rather than rounded up.
    EXPECT_EQ(clip.samples, (std::vector<std::int16_t>{32767, -32767, 16383}));
}

}  // namespace
}  // namespace Toffola::Platform
