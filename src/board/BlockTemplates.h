#pragma once

#include <string>
#include <vector>

namespace Toffola::Scripts::Blocks {

// The templates of the layer kinds and the cell: "Blocks/<kind>" for every kind that has layers
// (with a LayeredBlock naming "Blocks/<kind>_<level>" for a kind of several levels), "Square"
// (a plain cell) and "Border" (the wall on a border). Their flags and scores are BlockSettings.
class BlockTemplates {
  public:
    // Registers the templates with the running engine; scene builders may replace the "Square"
    // template with one that also draws the cell.
    static void Register();

    static const std::vector<std::string>& Empty();
};

}  // namespace Toffola::Scripts::Blocks
