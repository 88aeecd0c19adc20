#pragma once

#include <initializer_list>
#include <string>

namespace Toffola::Platform {

// The named layers of the game (0..31) and masks of them.
class LayerMask {
  public:
    // -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    // "" for an unnamed layer.
    static std::string LayerToName(int layer);
    // Bit mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
};

}  // namespace Toffola::Platform
