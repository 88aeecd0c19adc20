/*
 * Builds, links, searches and tears down the nodes of the scene tree. A node in the tree is owned
 * by one list, its parent's children_ or its scene's roots_, and reparenting moves that ownership
 * from one list to the other. Changes to a node's links, active flag or components are made first
 * and then reported to the running Engine, so its hooks see the finished state. GetComponent's
 * cached answer is dropped whenever the component list changes.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace Toffola::Platform {
namespace {

// Tests a node before its children, so a parent wins over a matching descendant. An inactive node
// ends the search of its whole branch, even if the node itself matches.
template <class Pred>
GameObject* FindDepthFirst(GameObject* go, const Pred& pred) {
    if (!go->activeInHierarchy()) return nullptr;
    if (pred(*go)) return go;
    for (int i = 0; i < go->childCount(); ++i)
        if (GameObject* hit = FindDepthFirst(go->GetChild(i), pred)) return hit;
    return nullptr;
}

template <class Pred>
GameObject* FindInScenes(const Pred& pred) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (Scene* s : e->loadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            if (GameObject* hit = FindDepthFirst(root, pred)) return hit;
    return nullptr;
}

}  // namespace

GameObject::GameObject(std::string objectName, CreationKey) : Object(std::move(objectName)) {
    // The Transform goes in directly instead of through AttachComponent, so the engine gets no
    // OnComponentAdded for it. It is the first entry of components_, and transform_ stays a plain
    // pointer to it.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->name = name;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of adding (the Transform last).
    children_.clear();
    // Each component leaves the list before it is destroyed, so a lookup from its destructor finds
    // only components added earlier. The cache is cleared on every turn because the previous
    // destructor may have cached the component that goes next.
    while (!components_.empty()) {
        std::unique_ptr<Component> last = std::move(components_.back());
        components_.pop_back();
        lookup_ = {};  // before its destructor, which may look components up
        last.reset();
    }
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("GameObject::Create: no engine is running");
        return nullptr;
    }
    return e->CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(const std::string& rawName) {
    // A leading "/" only says the path starts at a root.
    const std::string name = !rawName.empty() && rawName[0] == '/' ? rawName.substr(1) : rawName;
    if (name.find('/') == std::string::npos)
        return FindInScenes([&](const GameObject& g) { return g.name == name; });
    // Splits at the first slash: "Canvas/Panel/Button" gives the root name "Canvas" and the rest
    // "Panel/Button", which the root's Transform resolves.
    std::size_t slash = name.find('/');
    std::string rootName = name.substr(0, slash);
    std::string rest = name.substr(slash + 1);
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (Scene* s : e->loadedScenes()) {
        for (GameObject* root : s->GetRootGameObjects()) {
            // Several roots may share a name, so a root without an active match does not end the
            // search. The target is checked as well as the root, since an object between or at the
            // end may be inactive.
            if (root->name != rootName || !root->activeInHierarchy()) continue;
            Transform* t = root->transform()->Find(rest);
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    return FindInScenes([&](const GameObject& g) { return g.tag == tag; });
}

void GameObject::SetActive(bool active) {
    // Compares the object's own flag, not its state in the hierarchy, so the flag can be changed
    // under an inactive parent. activeInHierarchy_ is not written here.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (Engine* e = Engine::Current()) e->OnHierarchyChanged(*this);
}

// Only roots carry scene_, so the answer comes from the topmost ancestor; it is null when that
// root belongs to no scene.
Scene* GameObject::scene() const {
    const GameObject* g = this;
    while (g->parent_)
        g = g->parent_;
    return g->scene_;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

Component* GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= componentCount()) return nullptr;
    return components_[static_cast<std::size_t>(index)].get();
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so parenting an object to itself is refused too. A
    // cycle would make the upward loops here run forever.
    for (GameObject* g = newParent; g; g = g->parent_) {
        if (g == this) {
            Log::Error("SetParent: '" + name + "' cannot become a child of its own descendant");
            return;
        }
    }
    // Read before any link changes: scene() climbs through the old parent, and the world values
    // depend on it.
    Scene* ownScene = scene();
    Vector3 worldPos = transform_->position();
    float worldRot = transform_->rotation();
    Vector3 worldScale = transform_->lossyScale();

    // Holds ownership while the object is in neither list. Erasing the entry without moving the
    // pointer out first would delete this object in the middle of the call.
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() != this) continue;
            self = std::move(*it);
            list.erase(it);
            return;
        }
    };
    if (parent_)
        take(parent_->children_);
    else if (scene_)
        take(scene_->roots_);
    if (!self) return;  // not in the tree (being built or torn down)

    parent_ = newParent;
    transform_->Changed();
    if (newParent) {
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        Engine* e = Engine::Current();
        // A new root stays in the scene it was in as a child; the active scene is used only when
        // it had none. Either way it becomes the last sibling.
        scene_ = ownScene ? ownScene : (e ? &e->activeScene() : nullptr);
        if (scene_) scene_->roots_.push_back(std::move(self));
    }
    // When this is false the local values are left alone, so the object shifts along with its new
    // parent.
    if (worldPositionStays) {
        transform_->SetPosition(worldPos);
        transform_->SetRotation(worldRot);
        Transform* up = transform_->parent();
        Vector3 parentScale = up ? up->lossyScale() : Vector3::one();
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 gives 3. A
        // parent scale of 0 has no quotient, so the world value is kept as the local one.
        auto safe = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform_->SetLocalScale({safe(worldScale.x, parentScale.x),
                                   safe(worldScale.y, parentScale.y),
                                   safe(worldScale.z, parentScale.z)});
    }
    if (Engine* e = Engine::Current()) e->OnHierarchyChanged(*this);
}

// Sets the back pointer and copies the object's name before the engine hears of the component. The
// cache is cleared before that call too, since it may hold a null answer for the very type being
// added.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    component->name = name;
    Component& c = *component;
    components_.push_back(std::move(component));
    lookup_ = {};
    if (Engine* e = Engine::Current()) e->OnComponentAdded(*this, c);
}

void GameObject::SendAnimationEvent(const std::string& eventName) {
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b || !b->isActiveAndEnabled()) continue;
        // An exception from one behaviour is logged and the rest still get the event. Only types
        // derived from std::exception are caught; others pass to the caller.
        try {
            b->OnAnimationEvent(eventName);
        } catch (const std::exception& ex) {
            Log::Error(std::string("Exception in OnAnimationEvent: ") + ex.what());
        }
    }
}

}  // namespace Toffola::Platform
