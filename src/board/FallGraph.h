#pragma once

#include <cstdint>
#include <vector>

#include "board/FieldData.h"

namespace Toffola::Scripts::Level {

// The fall graph of one field computed from its cell records alone: borders, next and previous
// cells, teleports, enter points and fall sequences, by cell index (row * maxCols + col, -1 for
// none). The field board copies it onto its squares; the level checker reads it without
// building any object.
class FallGraph {
  public:
    // Border bits of `restrictions`, one per side of a cell.
    enum Side : std::uint8_t { Down = 1, Up = 2, Left = 4, Right = 8 };

    static FallGraph Build(const FieldData& field);

    int rows = 0;
    int cols = 0;
    std::vector<std::uint8_t> hole;          // the cell's block is NONE
    std::vector<std::uint8_t> isEnterPoint;  // authored enter square
    std::vector<std::uint8_t> restrictions;  // Side bits blocked by borders
    std::vector<int> teleportDestination;    // -1 for none or outside the field
    std::vector<int> teleportOrigin;
    std::vector<int> next;
    std::vector<int> previous;
    std::vector<int> enterSquare;  // nearest enter point upstream, or the top of the chain
    std::vector<std::vector<int>> sequences;  // bottom first
    std::vector<int> sequenceOf;              // index into sequences, -1 for none
    std::vector<int> orderInSequence;
    // A cell on a circle of next links, or of previous links, else -1. Only when this is -1
    // are `enterSquare` and `sequences` computed: following a circle never ends.
    int circularCell = -1;

    int Index(int row, int col) const { return row * cols + col; }
    int Row(int index) const { return index / cols; }
    int Col(int index) const { return index % cols; }

    // The neighbour on `side` of cell `index` (a hole counts), -1 outside the field or, when
    // `considerRestrictions`, across a border.
    int Neighbor(int index, Side side, bool considerRestrictions) const;

    // The side a fall direction leaves through, or 0 for any other direction.
    static std::uint8_t SideOf(IntVector2 direction);

  private:
    void SetBorders(const FieldData& field);
    void LinkTeleports(const FieldData& field);
    void SetNextAndPrevious(const FieldData& field);
    int FindCircle(const std::vector<int>& links) const;
    int EnterPointOf(int index) const;
    std::vector<int> ChainFrom(int top) const;
    void SetSequences();
};

}  // namespace Toffola::Scripts::Level
