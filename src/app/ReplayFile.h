#pragma once

#include <optional>
#include <string>

#include "app/Replay.h"

namespace Toffola::App {

// A replay file as the simulator and the window play it: read strictly, then checked against
// this game: its version, its square and item kinds and the level's record must be the ones it
// was recorded with (a level file's record with `levelFile`).
class ReplayFile {
  public:
    // None with `error` set to one line, "PATH: what is wrong".
    static std::optional<Replay> Load(const std::string& path, const std::string& levelFile,
                                      std::string& error);
};

}  // namespace Toffola::App
