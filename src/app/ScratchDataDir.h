#pragma once

#include <filesystem>

namespace Toffola::App {

// A key-value store of its own for a simulated run without --data-dir: such a run never
// touches the player's saved data. The folder is made for the run and removed when it ends.
class ScratchDataDir {
  public:
    ScratchDataDir();
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

  private:
    std::filesystem::path path_;
};

}  // namespace Toffola::App
