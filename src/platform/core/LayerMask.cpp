/*
 * Translates between layer names and numbers by scanning one small constant table, and builds bit
 * masks on top of that lookup.
 */
#include "platform/core/LayerMask.h"

#include <array>
#include <string_view>

namespace Toffola::Platform {
namespace {

struct NamedLayer {
    int layer;
    std::string_view name;
};

// The engine's built-in layers and the game's own.
constexpr std::array<NamedLayer, 7> kLayers{{{0, "Default"},
                                             {1, "TransparentFX"},
                                             {2, "Ignore Raycast"},
                                             {4, "Water"},
                                             {5, "UI"},
                                             {8, "Item"},
                                             {9, "Wheel"}}};

}  // namespace

// The match is exact, including case and spaces.
int LayerMask::NameToLayer(const std::string& name) {
    for (const NamedLayer& l : kLayers)
        if (l.name == name) return l.layer;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    for (const NamedLayer& l : kLayers)
        if (l.layer == layer) return std::string(l.name);
    return {};
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (const std::string& n : names) {
        int layer = NameToLayer(n);
        // GetMask({"UI", "Item"}) gives 1 << 5 | 1 << 8, which is 32 + 256 = 288. Repeated names
        // change nothing, and the -1 of an unknown name must be skipped because a negative shift
        // is undefined.
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

}  // namespace Toffola::Platform
