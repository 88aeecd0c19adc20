/*
 * Tags a game object with at most one marker and announces its destruction through a static event,
 * except during application quit.
 */
#include "board/TargetComponent.h"

#include "platform/core/GameObject.h"

namespace Toffola::Scripts::TargetScripts {

void TargetComponent::Mark(Platform::GameObject& obj) {
    if (!obj.GetComponent<TargetComponent>()) obj.AddComponent<TargetComponent>();
}

void TargetComponent::OnDestroy() {
    if (!quitting_) OnDestroyEvent.Invoke(gameObject());
}

}  // namespace Toffola::Scripts::TargetScripts
