#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/ItemsTypes.h"
#include "board/SquareTypes.h"

namespace Toffola::Scripts::Blocks {

// One square kind as its record Resources/Blocks/<name>.json describes it. The layer templates
// carry the flags and the score onto every layer made of the kind (BlockTemplates); a kind with
// a target gives the target catalogue a target kind of its own name.
struct BlockKind {
    // The target kind named after this kind: clear every layer of it.
    struct Target {
        std::string Description;
        std::string FailedDescription;
        int descriptionLocalizationRefrence = 0;
        int failedLocalizationRefrence = 0;
        // The starting count takes the cells where the kind is laid as an obstacle as well as
        // those where it is the block.
        bool countObstacles = true;
    };
    // How the game's art paints each layer level: one of the painter's patterns in the kind's
    // colour (0xRRGGBBAA); the rim and the detail colours the pattern uses are derived from the
    // colour where the record leaves them out.
    struct Art {
        std::string pattern;
        std::uint32_t color = 0;
        std::optional<std::uint32_t> rim;
        std::vector<std::uint32_t> details;
    };

    std::string name;  // empty for a number no kind has
    Level::SquareTypes type = Level::SquareTypes::NONE;
    std::string file;  // the record; empty for the hole and the plain square, which have none
    int layers = 0;    // layer levels; 0 for the hole, the plain square and an item-making kind
    bool canMoveIn = true;
    bool canMoveOut = true;
    bool undestroyable = false;
    bool spreads = false;  // grows into a neighbouring cell after a turn (a ThrivingBlock layer)
    int score = 0;         // shown where a layer breaks
    // Laid as an obstacle, the kind gives the cell this item instead of layers.
    std::optional<Items::ItemsTypes> item;
    std::optional<Target> target;
    Art art;

    bool Known() const { return !name.empty(); }
    // "Blocks/<name>": the kind's template (a LayeredBlock when it has several levels).
    std::string TemplatePath() const { return "Blocks/" + name; }
    // The template of layer level `level` (1-based): the kind's own for a kind of one level,
    // else "Blocks/<name>_<level>".
    std::string LayerTemplatePath(int level) const {
        return layers == 1 ? TemplatePath() : TemplatePath() + "_" + std::to_string(level);
    }
};

}  // namespace Toffola::Scripts::Blocks
