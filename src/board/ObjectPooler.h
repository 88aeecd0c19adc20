#pragma once

#include <string>
#include <vector>

#include "board/ObjectPoolItem.h"
#include "board/PoolBehaviour.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Toffola::Platform {
class GameObject;
}

namespace Toffola::Scripts::System {

// The scene's object pool: items and short-lived effects are taken from it and put back by the
// name of their template instead of being made and destroyed. Pooled objects live under the
// pooler's object: <pooler>/<rootPoolName>/<poolName>/<copy>.
class ObjectPooler : public Platform::Behaviour {
  public:
    static inline ObjectPooler* Instance = nullptr;

    std::string rootPoolName = "Pooled Objects";
    std::vector<Platform::Ref<PoolBehaviour>> pooledObjects;
    // What to pool; read from the PoolSettings record when empty.
    std::vector<ObjectPoolItem> itemsToPool;

    void Awake() override;
    // Makes the start copies (CreatePools).
    void Start() override;
    void OnDestroy() override;

    // For every entry with a template, makes amountToPool copies less those already pooled
    // under that template's name. Entries whose template does not exist are skipped (logged).
    void CreatePools();

    // The first pooled object named `tag` that is inactive (or any, with canBeActive) and may be
    // handed out; otherwise a new copy when the first entry of that name may expand. Activated
    // as `active` says. Null when there is none: the caller logs its own text.
    Platform::GameObject* GetPooledObject(const std::string& tag, bool active = true,
                                          bool canBeActive = false);
    // Deactivates the object; an item's picture node (its first child) gets scale 1 again.
    void PutBack(Platform::GameObject* obj);

  private:
    // Makes one deactivated copy of the entry's template; null when the template is missing.
    PoolBehaviour* CreateCopy(const ObjectPoolItem& entry);
    Platform::GameObject* GroupNode(const std::string& poolName);
    void DropDestroyed();
    void LoadSettingsIfEmpty();
};

}  // namespace Toffola::Scripts::System
