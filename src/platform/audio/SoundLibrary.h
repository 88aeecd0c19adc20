#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace Toffola::Platform {

// The game's sounds by name, synthesised at start-up: clicks, pops, chimes, explosions and two
// looping tunes ("music_map", "music_game").
class SoundLibrary {
  public:
    static std::vector<AudioClip> GameClips();
};

}  // namespace Toffola::Platform
