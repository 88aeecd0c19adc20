/*
 * Finds scene objects by name or tag for text commands. Find splits the path into names, then
 * walks the loaded scenes with its own stack and compares each active object's chain of parents
 * with the names. Both methods need a current engine.
 */
#include "app/ScenePath.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace Toffola::App {

using Platform::GameObject;

GameObject* ScenePath::Find(const std::string& path) {
    std::vector<std::string> names;
    for (std::size_t from = 0;;) {
        const auto slash = path.find('/', from);
        // Without a further slash the length runs past the end, and substr takes the rest. "A//B"
        // gives an empty name in the middle.
        names.push_back(path.substr(from, slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    auto matches = [&](GameObject* go) {
        // Compared from the last name upward: "Menu/Play" fits Canvas/Menu/Play but not
        // Menu/Panel/Play. Running out of parents before names is no match.
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            if (!go || go->name != *it) return false;
            go = go->parent();
        }
        return true;
    };
    std::vector<GameObject*> stack;
    auto* engine = Platform::Engine::Current();
    for (auto* scene : engine->loadedScenes()) {
        auto roots = scene->GetRootGameObjects();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            stack.push_back(*it);
    }
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (go->activeInHierarchy() && matches(go)) return go;
        // Pushed last to first, so the first child is popped next.
        for (int i = go->childCount() - 1; i >= 0; --i)
            stack.push_back(go->GetChild(i));
    }
    return nullptr;
}

// Objects sharing a name are each listed; no match gives an empty list.
std::vector<std::string> ScenePath::ActiveTagged(const std::string& tag) {
    std::vector<std::string> names;
    for (auto* scene : Platform::Engine::Current()->loadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (auto* t : root->GetComponentsInChildren<Platform::Transform>())
                if (t->gameObject()->CompareTag(tag)) names.push_back(t->gameObject()->name);
    return names;
}

}  // namespace Toffola::App
