#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/IAudioDevice.h"

struct Mix_Chunk;

namespace Toffola::Platform {

// Plays named clips through SDL_mixer: effects on free channels, music looping on a channel of
// its own. Open() gives none (and says why) when no audio device opens; the caller then uses
// the null device, so the game runs silent.
class SdlAudioDevice final : public IAudioDevice {
  public:
    static std::unique_ptr<SdlAudioDevice> Open(const std::vector<AudioClip>& clips);
    ~SdlAudioDevice() override;

    void PlayOneShot(const std::string& clip, float volume) override;
    void PlayMusic(const std::string& clip, bool loop, float volume) override;
    void StopMusic() override;
    void SetMasterVolume(float volume) override;
    void SetMusicVolume(float volume) override;

    bool HasClip(const std::string& name) const { return chunks_.count(name) != 0; }

  private:
    SdlAudioDevice() = default;
    Mix_Chunk* Find(const std::string& name);

    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> reportedMissing_;
    float master_ = 1;
    float musicVolume_ = 1;
};

}  // namespace Toffola::Platform
