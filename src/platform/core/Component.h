#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace Toffola::Platform {

class GameObject;
class Transform;

// Base of everything attached to a game object. Components are created only through
// GameObject::AddComponent and owned by their game object.
class Component : public Object {
  public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    bool CompareTag(const std::string& tag) const;

    // Shorthands for the same queries on the game object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
};

}  // namespace Toffola::Platform

// The template members above are defined at the end of GameObject.h.
#include "platform/core/GameObject.h"
