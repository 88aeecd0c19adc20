#pragma once

#include "platform/core/Behaviour.h"

namespace Toffola::Scripts::Level {

// A banner over the board (the complete and failed words, "no more matches", a praise word): it
// pops in whenever it is shown and, when `seconds` is set, hides itself that long after.
class Banner : public Platform::Behaviour {
  public:
    static constexpr float kPopSeconds = 0.3f;

    float seconds = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Toffola::Scripts::Level
