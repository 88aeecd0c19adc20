#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Vector3.h"

namespace Toffola::Platform {

class Object;
class GameObject;

namespace detail {
// Shared by an object and every Ref to it. It outlives the object while Refs remain, and its
// pointer is cleared when the object is deleted, so a Ref can never dangle. Main thread only.
struct ObjectLife {
    Object* object;
    std::uint32_t refs;
};
inline void AddLifeRef(ObjectLife* life) {
    ++life->refs;
}
inline void ReleaseLife(ObjectLife* life) {
    if (--life->refs == 0) delete life;
}
}  // namespace detail

// Base of every engine object (game objects and components): a name, an instance id that is
// never reused within the process, and the destroyed state. Engine objects are main-thread only.
class Object {
  public:
    // For a component, the name of its game object when it was added (and when a template
    // named its root); the object's own name is gameObject()->name.
    std::string name;

    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int64_t GetInstanceID() const { return id_; }
    // Destroy was called; the object still exists until the end of the frame (or its delay).
    bool destroyPending() const { return destroyPending_; }
    // Its teardown has begun (OnDisable/OnDestroy are running or have run).
    bool destroyed() const { return destroyed_; }

    // Destroys the object (a game object with its children and components, or one component) at
    // the end of the current frame, or in the first frame at least `delay` seconds of scaled time
    // later. Null or already destroyed objects are ignored.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Destroys at once. For tests and tools: never call it on an object whose hook or routine is
    // running further up the stack.
    static void DestroyImmediate(Object* obj);
    // Keeps the root of obj's game object (or obj's own) alive across scene loads.
    static void DontDestroyOnLoad(Object* obj);
    // Builds a fresh tree from the template registered at `templatePath` under `parent` (a root
    // of the active scene when null). Returns null, logging nothing, when no template has that
    // path: the caller logs its own text.
    static GameObject* Instantiate(const std::string& templatePath, GameObject* parent = nullptr);
    static GameObject* Instantiate(const std::string& templatePath, const Vector3& position,
                                   GameObject* parent = nullptr);
    // Builds a fresh copy of the template `original` was made from (its templateName); logs an
    // error and returns null for an object that did not come from a template.
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

    detail::ObjectLife* life() const { return life_; }

  protected:
    explicit Object(std::string objectName = {});

  private:
    friend class Engine;
    std::int64_t id_;
    detail::ObjectLife* life_;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

}  // namespace Toffola::Platform
