#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Toffola::Platform {

class Scene;
class Transform;
class Engine;

// A node of the scene tree: name, layer, tag, active state, a Transform, owned components and
// owned children (roots are owned by their scene). Created with GameObject::Create or from a
// template; freed only by Destroy. Raw pointers are valid for the current call; keep a Ref.
class GameObject final : public Object {
  public:
    int layer = 0;
    std::string tag = "Untagged";
    // The template path this object was built from ("" when built by hand); the pool uses it.
    std::string templateName;

    // Creates an active object under `parent` (a root of the active scene when null), with its
    // Transform at the parent's origin. Null (with an error logged) when no engine runs.
    static GameObject* Create(std::string name = "New Game Object", GameObject* parent = nullptr);

    // The first active object with that name, searching every loaded scene depth first in
    // sibling order; a name with "/" is a path from a root ("Canvas/Panel/Button").
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs Awake (first activation), OnEnable or OnDisable on the behaviours down the tree;
    // deactivating stops their routines.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    Scene* scene() const;

    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    // Moves this object (ownership included) under newParent, or to the roots of its scene when
    // null. worldPositionStays keeps its world position, rotation and scale. Making an object its
    // own ancestor is refused with an error.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);

    // Constructs T(args...) on this object. Awake (and OnEnable) run at once when the object is
    // active in the hierarchy, unless a construction scope defers them to its end.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // The first component of type T (or derived from it) in adding order; null when none.
    template <class T>
    T* GetComponent() const {
        // The last answer is kept until the component list changes: items look themselves
        // up from their colliders every frame, and a failed dynamic_cast compares type names.
        if (lookup_.type == &typeid(T)) return static_cast<T*>(lookup_.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookup_ = {&typeid(T), found};
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        CollectComponents(out);
        return out;
    }
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors; inactive objects only when asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->parent_) {
            if (!includeInactive && !g->activeInHierarchy_) continue;
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const;

    // Calls OnAnimationEvent(eventName) on every active, enabled behaviour of this object.
    void SendAnimationEvent(const std::string& eventName);

    // Only for the engine: use Create.
    struct CreationKey {
      private:
        friend class Engine;
        CreationKey() = default;
    };
    GameObject(std::string objectName, CreationKey);
    ~GameObject() override;

  private:
    friend class Engine;
    friend class Transform;
    friend class Scene;

    void AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    void CollectComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        CollectComponents(out);
        for (const auto& child : children_)
            child->CollectInChildren(out, includeInactive);
    }

    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    // GetComponent's last type and answer; cleared whenever components_ changes.
    struct Lookup {
        const std::type_info* type = nullptr;
        void* found = nullptr;
    };
    mutable Lookup lookup_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive)
                       : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace Toffola::Platform
