#pragma once

namespace Toffola::Scripts::Blocks {
class Square;
}

namespace Toffola::Scripts::Items {

// Draws colours for new items so that they rarely complete a line.
class ColorGenerator {
  public:
    // A colour 0 ... colorLimit - 1 (the highest left out during a reshuffle) that does not line
    // up with two like neighbours, unless every drawable colour would. `maxColors` and
    // `onlyNONEType` take no part; `exceptColor` is never a drawable colour.
    static int GenColor(const Blocks::Square& square, int maxColors = 6, int exceptColor = -1,
                        bool onlyNONEType = false);
    // How many items of colour `col` line up next to `square`: per direction (down, up, right,
    // left) a matching near neighbour sets the count to 1 and a matching far neighbour adds 1,
    // so a later direction overwrites what an earlier one found.
    static int GetMatchColorAround(const Blocks::Square& square, int col);
};

}  // namespace Toffola::Scripts::Items
