#include "level_play/TargetRegistry.h"

#include <memory>

#include "board/TargetKinds.h"
#include "level_play/CollectItems.h"
#include "level_play/Ingredients.h"
#include "level_play/JellyBlock.h"
#include "level_play/SolidBlock.h"
#include "level_play/Stars.h"
#include "level_play/SugarSquare.h"

namespace Toffola::Scripts::TargetScripts {

namespace {

template <class Kind>
std::unique_ptr<Target> Make() {
    return std::make_unique<Kind>();
}

}  // namespace

void TargetRegistry::Register() {
    TargetKinds::Register("CollectItems", &Make<CollectItems>);
    TargetKinds::Register("Ingredients", &Make<Ingredients>);
    TargetKinds::Register("JellyBlock", &Make<JellyBlock>);
    TargetKinds::Register("SolidBlock", &Make<SolidBlock>);
    TargetKinds::Register("Stars", &Make<Stars>);
    TargetKinds::Register("SugarSquare", &Make<SugarSquare>);
}

}  // namespace Toffola::Scripts::TargetScripts
