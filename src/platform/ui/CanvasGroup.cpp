/*
 * Attaches the group to its UI node through `UINode::group` while enabled.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/draw/DrawSystem.h"

namespace Toffola::Platform {

void CanvasGroup::OnEnable() {
    DrawSystem::Enter<CanvasGroup>(this, &UINode::group);
}

void CanvasGroup::OnDisable() {
    DrawSystem::Leave(this);
}

}  // namespace Toffola::Platform
