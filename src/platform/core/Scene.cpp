/*
 * Defines the scene's lifetime and a snapshot of its roots.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace Toffola::Platform {

Scene::Scene(std::string sceneName, int index) : name(std::move(sceneName)), buildIndex(index) {}

// Defaulted here, where GameObject is complete, because destroying roots_ deletes them.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_)
        out.push_back(r.get());
    return out;
}

}  // namespace Toffola::Platform
