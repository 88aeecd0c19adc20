#pragma once

#include "platform/core/Behaviour.h"

namespace Toffola::Scenes {

// Keeps the game's pictures crisp: when the window or the main camera's zoom needs more
// pixels a unit than the art was painted with (or far fewer), it is painted again to fit.
class GameArtFitter : public Platform::Behaviour {
  public:
    void LateUpdate() override;
};

}  // namespace Toffola::Scenes
