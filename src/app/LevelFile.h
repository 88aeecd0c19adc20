#pragma once

#include <memory>
#include <string>

namespace Toffola::Scripts::Level {
class LevelData;
}

namespace Toffola::App {

// A level record read from a file (`--level-file`), ready to be copied for play: its target
// catalogue loaded and its target initialised (quietly: the play copy reports what it lacks).
class LevelFile {
  public:
    // None, with `reason` set, when the file cannot be read or its first problem.
    static std::shared_ptr<Scripts::Level::LevelData> Read(const std::string& path,
                                                           std::string& reason);
};

}  // namespace Toffola::App
