#pragma once

#include <string>
#include <vector>

namespace Toffola::Scripts::Blocks {

// The templates of the layer kinds and the cell: "Blocks/<kind>" for every kind that has layers
// (with a LayeredBlock naming "Blocks/<kind>_<level>" for a kind of several levels), "Square"
// (a plain cell) and "Border" (the wall on a border). A layer carries its kind's flags and score
// as the kind's record gives them (BlockKinds); a kind that spreads is a ThrivingBlock.
class BlockTemplates {
  public:
    // Registers the templates of every kind read with the running engine; scene builders may
    // replace the "Square" template with one that also draws the cell.
    static void Register();

    static const std::vector<std::string>& Empty();
};

}  // namespace Toffola::Scripts::Blocks
