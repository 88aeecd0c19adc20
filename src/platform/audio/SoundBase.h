#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Behaviour.h"

namespace Toffola::Platform {

// The scene's sound player. Clips are named (the names of SoundLibrary); the fields below are
// the names the game plays, lists where the game picks one. Effects go through the mixer's
// "SoundVolume", music through "MusicVolume".
class SoundBase : public Behaviour {
  public:
    static inline SoundBase* Instance = nullptr;
    // How long a clip started through PlayLimitSound blocks the same clip, in game seconds.
    static constexpr float kLimitSeconds = 0.2f;

    std::string click = "click";
    std::string swish = "swish";
    std::string wrongMatch = "wrongMatch";
    std::vector<std::string> drop = {"drop1", "drop2", "drop3"};
    std::vector<std::string> destroy = {"destroy1", "destroy2", "destroy3"};
    std::vector<std::string> star = {"star1", "star2", "star3"};
    std::vector<std::string> complete = {"complete1", "complete2"};
    std::string appearStipedColorBomb = "appearStipedColorBomb";
    std::string strippedExplosion = "strippedExplosion";
    std::string colorBombExpl = "colorBombExpl";
    std::string explosion = "explosion";
    std::string block_destroy = "block_destroy";
    std::string gameOver = "gameOver";
    std::string timeOut = "timeOut";
    std::string coin = "coin";
    std::string boost = "boost";
    std::string getStarIngr = "getStarIngr";
    std::string noMatch = "noMatch";

    AudioMixer mixer;

    SoundBase();
    ~SoundBase() override;

    // Plays at once (an empty name plays nothing); a list's name ("drop", "destroy", "star",
    // "complete") plays its clips in turn.
    void PlayOneShot(const std::string& clip, float volume = 1.0f);
    // Plays unless the same clip was started through here less than kLimitSeconds ago.
    // Returns whether it played.
    bool PlayLimitSound(const std::string& clip);
    void PlayMusic(const std::string& clip, bool loop = true);
    void StopMusic();
    const std::string& music() const { return music_; }

  private:
    struct Recent {
        std::string clip;
        float time;
    };
    const std::string& Resolve(const std::string& clip);

    std::vector<Recent> recent_;
    std::string music_;
    std::size_t turns_[4] = {};
};

}  // namespace Toffola::Platform
