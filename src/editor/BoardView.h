#pragma once

#include <optional>
#include <vector>

#include "board/FieldData.h"
#include "board/LevelProblem.h"
#include "platform/core/Vector3.h"

namespace Toffola::Platform {
class GameObject;
}
namespace Toffola::Scenes {
class GameArt;
}

namespace Toffola::Editor {

class ItemPalette;

// One field drawn as the game draws its board, with the game's pictures: the chessboard tiles,
// each layer and obstacle, walls, fall arrows, teleport mouths joined by an arrow from each
// mouth to where its items come out, the authored items, the enter squares, and over them the
// marks of the editor: the cells the level checker names (red), the cell a two-click tool
// picked (yellow) and the squares marmalades fly to.
class BoardView {
  public:
    struct Marks {
        std::vector<Scripts::Level::LevelProblem> problems;  // of every field
        int field = 0;
        Scripts::Level::IntVector2 picked{-1, -1};
    };

    // Where the field lies: centred on `centre`, cells of `cell` world units.
    Platform::Vector3 centre{0, 0, 0};
    float cell = 1;

    // Fits the field into a box of `width` x `height` world units around `centre`.
    void Fit(const Scripts::Level::FieldData& field, Platform::Vector3 centre, float width,
             float height);
    Platform::Vector3 CellCentre(const Scripts::Level::FieldData& field, int col, int row) const;
    // The cell (column, row) at a world point, or none outside the field.
    std::optional<Scripts::Level::IntVector2> CellAt(const Scripts::Level::FieldData& field,
                                                     Platform::Vector3 world) const;

    // Draws the field under `root`, whose children are the drawing (made again each time).
    void Draw(Platform::GameObject& root, const Scripts::Level::FieldData& field,
              const Scenes::GameArt& art, const ItemPalette& palette, const Marks& marks) const;
};

}  // namespace Toffola::Editor
