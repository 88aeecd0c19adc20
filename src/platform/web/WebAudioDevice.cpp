/*
 * Checks and clamps sound requests, then passes them to the page's script, which does the playing.
 * The constructor registers the clip names, and both kinds of playback look a name up there first.
 * In a build without Emscripten the bridge functions do nothing, while the name checks still work.
 */
#include "platform/web/WebAudioDevice.h"

#include <algorithm>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Toffola::Platform {

namespace {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, toffola_audio_clip, (const char* name, const std::int16_t* samples, int count, int rate), {
    Module.toffolaPage.audioClip(UTF8ToString(name), HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate);
});
EM_JS(void, toffola_audio_play, (const char* name, float volume), {
    Module.toffolaPage.audioPlay(UTF8ToString(name), volume);
});
// A null name is passed on as null and not as an empty string; StopMusic relies on this.
EM_JS(void, toffola_audio_music, (const char* name, int loop, float volume), {
    Module.toffolaPage.audioMusic(name ? UTF8ToString(name) : null, loop !== 0, volume);
});
EM_JS(void, toffola_audio_volume, (float master, float music), {
    Module.toffolaPage.audioVolume(master, music);
});
// clang-format on
#else
void toffola_audio_clip(const char*, const std::int16_t*, int, int) {}
void toffola_audio_play(const char*, float) {}
void toffola_audio_music(const char*, int, float) {}
void toffola_audio_volume(float, float) {}
#endif

// A negative volume leaves that gain as it is.
constexpr float kKeep = -1;

// Also keeps a caller's negative volume from being taken for kKeep.
float Clamped(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

WebAudioDevice::WebAudioDevice(const std::vector<AudioClip>& clips) {
    for (const AudioClip& clip : clips) {
        // The page gets a view into the program's memory, not a copy, so the samples must stay in
        // place while it reads them.
        toffola_audio_clip(clip.name.c_str(), clip.samples.data(),
                           static_cast<int>(clip.samples.size()), AudioClip::kSampleRate);
        clips_.insert(clip.name);
    }
}

bool WebAudioDevice::Known(const std::string& clip) {
    if (clips_.count(clip) != 0) return true;
    // The insertion succeeds just once per name, so a sound missing on every call is logged a
    // single time.
    if (reportedMissing_.insert(clip).second) Log::Warning("There is no sound named " + clip);
    return false;
}

void WebAudioDevice::PlayOneShot(const std::string& clip, float volume) {
    // The name is checked before the volume, so a missing clip is reported even when muted.
    if (Known(clip) && volume > 0) toffola_audio_play(clip.c_str(), Clamped(volume));
}

void WebAudioDevice::PlayMusic(const std::string& clip, bool loop, float volume) {
    // Unlike an effect, music at volume 0 is still sent to the page.
    if (Known(clip)) toffola_audio_music(clip.c_str(), loop ? 1 : 0, Clamped(volume));
}

void WebAudioDevice::StopMusic() {
    toffola_audio_music(nullptr, 0, 0);
}

void WebAudioDevice::SetMasterVolume(float volume) {
    toffola_audio_volume(Clamped(volume), kKeep);
}

void WebAudioDevice::SetMusicVolume(float volume) {
    toffola_audio_volume(kKeep, Clamped(volume));
}

}  // namespace Toffola::Platform
