/*
 * Attaches this group to its object's draw node while enabled; without a draw system both calls do
 * nothing.
 */
#include "platform/CanvasGroup.h"

#include "platform/DrawSystem.h"

namespace Toffola::Platform {

void CanvasGroup::OnEnable() {
    if (DrawSystem* system = DrawSystem::Get()) system->Node(gameObject()).group = this;
}

void CanvasGroup::OnDisable() {
    if (DrawSystem* system = DrawSystem::Instance) system->Forget(gameObject(), this);
}

}  // namespace Toffola::Platform
