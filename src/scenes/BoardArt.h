#pragma once

#include <string>

#include "board/IntVector2.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scenes {

class GameArt;

// Gives the level controller's board its pictures: a tile under each square in a chess pattern,
// a picture on each layer block, walls on borders, teleport mouths, arrows where items fall
// another way than down, the marmalades' flies, and the mask that hides items entering the field
// until they are inside it. Squares and layers appear when a field opens and when a
// layer grows, so every frame it pictures those that have none yet. Sits on the controller.
class BoardArt : public Platform::Behaviour {
  public:
    const GameArt* art = nullptr;

    void LateUpdate() override;

    // The tile under square (col, row): the chess pattern of the board.
    static std::string TileName(int col, int row);
    // The angle that turns a picture drawn pointing down into direction `d`.
    static float AngleOf(Scripts::Level::IntVector2 d);

    // Sorting orders on "Default", behind the items: tiles, layers, then the marks on the
    // squares; walls and teleport mouths lie over the items' edges.
    static constexpr int kTileOrder = -20;
    static constexpr int kLayerOrder = -10;
    static constexpr int kArrowOrder = -5;
    static constexpr int kEdgeOrder = 6;

  private:
    Platform::Ref<Scripts::Level::FieldBoard> marked_;
};

}  // namespace Toffola::Scenes
