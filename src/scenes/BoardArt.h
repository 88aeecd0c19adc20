#pragma once

#include "platform/core/Behaviour.h"

namespace Toffola::Scenes {

class GameArt;

// Gives the level controller's board its pictures: a tile under each square in a chess pattern
// and a picture on each layer block. Squares and layers appear when a field opens and when a
// layer grows, so every frame it pictures those that have none yet. Sits on the controller.
class BoardArt : public Platform::Behaviour {
  public:
    const GameArt* art = nullptr;

    void LateUpdate() override;
};

}  // namespace Toffola::Scenes
