/*
 * Hands out objects by template name and takes them back by deactivating them, so a copy stays
 * listed in pooledObjects while it is in use. Start fills the pool to the configured amounts;
 * GetPooledObject then scans the list and, when no copy fits, may make one through the same
 * CreateCopy. The active flag separates a free copy from one in use, and dead references are
 * dropped before either path reads the list.
 */
#include "board/ObjectPooler.h"

#include <algorithm>

#include "board/IPoolable.h"
#include "board/PoolSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"

namespace Toffola::Scripts::System {

using Platform::GameObject;
using Platform::Log;
using Platform::Templates;

void ObjectPooler::Awake() {
    Instance = this;
}

void ObjectPooler::Start() {
    CreatePools();
}

void ObjectPooler::OnDestroy() {
    // Another pooler may have taken Instance since, and its registration must stay.
    if (Instance == this) Instance = nullptr;
}

void ObjectPooler::DropDestroyed() {
    std::erase_if(pooledObjects, [](const Platform::Ref<PoolBehaviour>& p) {
        // An object waiting for destruction can still be reached through its reference, so it is
        // sorted out too. The scans in CreatePools and GetPooledObject rely on this and use
        // entries without a null check.
        return !p || p->gameObject()->destroyPending();
    });
}

void ObjectPooler::LoadSettingsIfEmpty() {
    if (itemsToPool.empty()) itemsToPool = PoolSettings::Load().itemsToPool;
}

void ObjectPooler::CreatePools() {
    DropDestroyed();
    LoadSettingsIfEmpty();
    for (const ObjectPoolItem& entry : itemsToPool) {
        if (!Templates::Has(entry.objectToPool)) {
            Log::Info("ObjectPooler: no template \"" + entry.objectToPool + "\" to pool");
            continue;
        }
        const std::string name = Templates::NameOf(entry.objectToPool);
        const auto existing = std::count_if(
            pooledObjects.begin(), pooledObjects.end(),
            [&name](const Platform::Ref<PoolBehaviour>& p) { return p->templateName == name; });
        // Makes only the shortfall: with amountToPool 81 and 60 copies present, 21 are added.
        // Entries sharing a template name share the count, so the largest amount decides, not the
        // sum.
        for (auto n = existing; n < entry.amountToPool; ++n)
            if (!CreateCopy(entry)) break;
    }
}

GameObject* ObjectPooler::GroupNode(const std::string& poolName) {
    Platform::Transform* root = transform()->Find(rootPoolName);
    if (!root) root = GameObject::Create(rootPoolName, gameObject())->transform();
    if (poolName.empty()) return root->gameObject();
    for (int i = 0; i < root->childCount(); ++i)
        if (Platform::Transform* c = root->GetChild(i); c->gameObject()->name == poolName)
            return c->gameObject();
    return GameObject::Create(poolName, root->gameObject());
}

PoolBehaviour* ObjectPooler::CreateCopy(const ObjectPoolItem& entry) {
    GameObject* copy = Templates::Instantiate(entry.objectToPool, GroupNode(entry.poolName));
    if (!copy) return nullptr;
    auto* marker = copy->AddComponent<PoolBehaviour>();
    marker->templateName = Templates::NameOf(entry.objectToPool);
    // Looked up once here, so handing out never searches components.
    if (auto* poolable = copy->GetComponent<IPoolable>())
        marker->SetPoolable(poolable, dynamic_cast<Platform::Component*>(poolable));
    // Inactive means free, so the new copy can be found by the next request.
    copy->SetActive(false);
    pooledObjects.emplace_back(marker);
    return marker;
}

GameObject* ObjectPooler::GetPooledObject(const std::string& tag, bool active, bool canBeActive) {
    DropDestroyed();
    GameObject* found = nullptr;
    for (const Platform::Ref<PoolBehaviour>& p : pooledObjects) {
        GameObject* go = p->gameObject();
        if ((!go->activeSelf() || canBeActive) && p->templateName == tag &&
            (!p->poolable() || p->poolable()->CanBePooled())) {
            found = go;
            break;
        }
    }
    if (!found) {
        LoadSettingsIfEmpty();
        // Name and shouldExpand are tested together, so an entry that may not expand does not hide
        // a later one of the same name that may.
        auto entry = std::find_if(itemsToPool.begin(), itemsToPool.end(), [&tag](const auto& e) {
            return Templates::NameOf(e.objectToPool) == tag && e.shouldExpand;
        });
        if (entry != itemsToPool.end())
            if (PoolBehaviour* made = CreateCopy(*entry)) found = made->gameObject();
    }
    if (found) found->SetActive(active);
    return found;
}

void ObjectPooler::PutBack(GameObject* obj) {
    if (!obj) return;
    obj->SetActive(false);
    const PoolBehaviour* marker = obj->GetComponent<PoolBehaviour>();
    // An object without the marker was not made by CreateCopy, so its components are searched here
    // instead.
    const bool isItem =
        marker ? marker->poolable() != nullptr : obj->GetComponent<IPoolable>() != nullptr;
    if (isItem && obj->childCount() > 0)
        obj->GetChild(0)->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace Toffola::Scripts::System
