/*
 * Fills the TargetKinds table with constructors keyed by name. The four dedicated classes go in
 * first, then block kinds with a target record get an ObstacleTarget set up from that record.
 * Targets are built only when a stored constructor is called.
 */
#include "level_play/TargetRegistry.h"

#include <algorithm>
#include <array>
#include <memory>

#include "board/BlockKinds.h"
#include "board/TargetKinds.h"
#include "level_play/CollectItems.h"
#include "level_play/Ingredients.h"
#include "level_play/JellyBlock.h"
#include "level_play/ObstacleTarget.h"
#include "level_play/Stars.h"

namespace Toffola::Scripts::TargetScripts {

namespace {

// Gives each class a plain function returning the base pointer, so that its address can sit in the
// table below.
template <class Kind>
std::unique_ptr<Target> Make() {
    return std::make_unique<Kind>();
}

}  // namespace

void TargetRegistry::Register() {
    // The kinds that behave differently: one class each.
    const std::array<std::pair<const char*, TargetKinds::Constructor>, 4> classes{{
        {"CollectItems", &Make<CollectItems>},
        {"Ingredients", &Make<Ingredients>},
        {"JellyBlock", &Make<JellyBlock>},
        {"Stars", &Make<Stars>},
    }};
    for (const auto& [name, constructor] : classes)
        TargetKinds::Register(name, constructor);
    for (const Blocks::BlockKind* kind : Blocks::BlockKinds::All()) {
        // A block kind that shares a name with a dedicated class is skipped, so its generic
        // constructor does not compete with the entry registered above.
        if (!kind->target || std::any_of(classes.begin(), classes.end(),
                                         [&](const auto& c) { return kind->name == c.first; }))
            continue;
        // Copied out so that the stored lambda holds plain values and does not depend on the kind
        // record later.
        const auto type = kind->type;
        const bool countObstacles = kind->target->countObstacles;
        TargetKinds::Register(kind->name, [type, countObstacles]() -> std::unique_ptr<Target> {
            return std::make_unique<ObstacleTarget>(type, countObstacles);
        });
    }
}

}  // namespace Toffola::Scripts::TargetScripts
