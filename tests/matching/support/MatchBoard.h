#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "platform/core/Engine.h"

namespace Toffola::Tests {

// A field on an engine with the virtual clock, drawn as text, one string per row:
//   '0'-'9' a plain item of that colour        '.' an empty square     '#' a hole
//   'I' an ingredient, 'M' a multicolour, 'x' a non-combinable item, 'f' a falling item,
//   'd' an item being destroyed, 'j' an item still entering the field: all of colour 0.
// Squares fall down unless `directions` (same shape) says otherwise: 'v' down, '^' up, '<' left,
// '>' right; opposite directions side by side put a border between the squares. None is an
// enter square, so emptied squares stay empty.
class MatchBoard {
  public:
    explicit MatchBoard(std::vector<std::string> rows, std::vector<std::string> directions = {});
    ~MatchBoard();

    Platform::Engine engine;
    std::shared_ptr<Scripts::Level::LevelContext> context;
    Scripts::Level::FieldBoard* field = nullptr;

    // The item at (column, row), or null.
    Scripts::Items::Item* At(int col, int row) const;
    // (column, row) of each item, in order; (-1, -1) for an item on no square.
    static std::vector<std::pair<int, int>> Cells(const std::vector<Scripts::Items::Item*>& items);

  private:
    std::vector<std::string> rows_;
};

}  // namespace Toffola::Tests
