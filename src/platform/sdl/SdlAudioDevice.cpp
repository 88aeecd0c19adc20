#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/core/Log.h"

namespace Toffola::Platform {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kChannels = 24;

void Put32(std::vector<Uint8>& out, Uint32 v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<Uint8>(v >> (8 * i)));
}
void Put16(std::vector<Uint8>& out, Uint16 v) {
    out.push_back(static_cast<Uint8>(v));
    out.push_back(static_cast<Uint8>(v >> 8));
}

// A mono 16-bit WAV file in memory, which the mixer converts to the device's format.
std::vector<Uint8> Wav(const AudioClip& clip) {
    std::vector<Uint8> out;
    Uint32 bytes = static_cast<Uint32>(clip.samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put32(out, 36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, AudioClip::kSampleRate);
    Put32(out, AudioClip::kSampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, bytes);
    for (std::int16_t s : clip.samples)
        Put16(out, static_cast<Uint16>(s));
    return out;
}

int MixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// The machine lists a sound card for ALSA (whose library prints its own errors to the terminal
// when asked for a card that is not there).
bool AlsaHasCard() {
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    while (std::getline(cards, line))
        if (!line.empty() && line.find("no soundcards") == std::string::npos) return true;
    return false;
}

// The audio drivers SDL may try, in its own order: all but the silent ones ("disk", "dummy"),
// and those that go through ALSA ("alsa", "sndio") only when ALSA has a card. A driver chosen
// in SDL_AUDIODRIVER is left as it is. Empty when none is worth trying.
std::string AudioDrivers() {
    if (const char* chosen = std::getenv("SDL_AUDIODRIVER"); chosen != nullptr && *chosen != '\0')
        return chosen;
    const bool alsa = AlsaHasCard();
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "disk" || name == "dummy") continue;
        if (!alsa && (name == "alsa" || name == "sndio")) continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    return drivers;
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const std::vector<AudioClip>& clips) {
    const std::string drivers = AudioDrivers();
    if (drivers.empty()) {
        Log::Warning("No sound: no audio device");
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("No sound: no audio device answered (" + drivers + ")");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No sound: no audio device opened (") + Mix_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0 is the music's
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    for (const AudioClip& clip : clips) {
        std::vector<Uint8> wav = Wav(clip);
        Mix_Chunk* chunk =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (chunk == nullptr) {
            Log::Warning("Sound " + clip.name + " could not be prepared: " + Mix_GetError());
            continue;
        }
        device->chunks_[clip.name] = chunk;
    }
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // also lets go of the desktop bus
}

Mix_Chunk* SdlAudioDevice::Find(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    if (reportedMissing_.insert(name).second) Log::Warning("There is no sound named " + name);
    return nullptr;
}

void SdlAudioDevice::PlayOneShot(const std::string& clip, float volume) {
    Mix_Chunk* chunk = Find(clip);
    if (chunk == nullptr || volume * master_ <= 0) return;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume * master_));
}

void SdlAudioDevice::PlayMusic(const std::string& clip, bool loop, float volume) {
    Mix_Chunk* chunk = Find(clip);
    if (chunk == nullptr) return;
    musicVolume_ = volume;
    Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
    Mix_Volume(kMusicChannel, MixVolume(musicVolume_ * master_));
}

void SdlAudioDevice::StopMusic() {
    Mix_HaltChannel(kMusicChannel);
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(kMusicChannel, MixVolume(musicVolume_ * master_));
}

}  // namespace Toffola::Platform

namespace Toffola::Platform {

void SdlAudioDevice::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(kMusicChannel, MixVolume(musicVolume_ * master_));
}

}  // namespace Toffola::Platform
