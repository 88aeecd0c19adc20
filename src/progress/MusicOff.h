#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace Toffola::Scripts::GUI {

// A scene's music source: whenever it becomes active it plays its tune when the stored "Music"
// value is above 0 and stops it otherwise; while active it follows the music switch (the
// mixer's music level), and it stops the tune when it goes. `work` is set 4 s after it became
// active.
class MusicOff : public Platform::Behaviour {
  public:
    std::string clip = "music_map";
    bool work = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Follow(bool on);
};

}  // namespace Toffola::Scripts::GUI
