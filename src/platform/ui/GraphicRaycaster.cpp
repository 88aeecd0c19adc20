#include "platform/ui/GraphicRaycaster.h"

#include "platform/draw/DrawSystem.h"

namespace Toffola::Platform {

// Known from Awake to OnDestroy (not only while enabled): a disabled raycaster is what matters.
void GraphicRaycaster::Awake() {
    DrawSystem::Enter<GraphicRaycaster>(this, &UINode::raycaster);
}

void GraphicRaycaster::OnDestroy() {
    DrawSystem::Leave(this);
}

}  // namespace Toffola::Platform
