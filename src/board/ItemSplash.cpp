/*
 * Shows short effects in two ways. Show places and tints a pooled object before activating it, and
 * OnEnable then starts the timer that returns it; ShowReplace creates a new object each time and
 * has it destroyed after a second.
 */
#include "board/ItemSplash.h"

#include "board/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"

namespace Toffola::Scripts::Items {

void ItemSplash::OnEnable() {
    // A reused effect may still have a timer from its last showing, which would end this one
    // early.
    CancelInvoke("PutBack");
    Invoke(
        [this] {
            if (System::ObjectPooler::Instance)
                System::ObjectPooler::Instance->PutBack(gameObject());
            else
                gameObject()->SetActive(false);
        },
        lifetime, "PutBack");
}

void ItemSplash::Show(const std::string& poolName, Platform::Vector3 position, int color) {
    auto* pool = System::ObjectPooler::Instance;
    Platform::GameObject* go = pool ? pool->GetPooledObject(poolName, false) : nullptr;
    if (!go) return;
    go->transform()->SetPosition(position);
    if (auto* splash = go->GetComponent<ItemSplash>()) splash->color = color;
    go->SetActive(true);
}

void ItemSplash::ShowReplace(Platform::Vector3 position) {
    auto* go = Platform::Templates::Instantiate("Prefabs/Effects/Replace");
    if (!go) return;
    go->transform()->SetPosition(position);
    Platform::Object::Destroy(go, 1.0f);
}

}  // namespace Toffola::Scripts::Items
