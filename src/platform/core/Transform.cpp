/*
 * Derives world placement by walking up the parents, and turns wanted world values back into the
 * local ones that are stored. The hierarchy itself is kept by GameObject and Scene, and parent()
 * asks the object for it on each call. World setters convert through the parent and end in a local
 * setter, whose Changed() call drops the cached position, raises the version and tells the
 * listeners, down the whole subtree.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TransformListener.h"

namespace Toffola::Platform {
namespace {

Vector3 RotateZ(const Vector3& v, float degrees) {
    if (degrees == 0.0f) return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A zero scale has no inverse, so that axis gives 0 instead of an infinity: (4, 3, 0) over (2, 0,
// 1) is (2, 0, 0).
Vector3 Divide(const Vector3& v, const Vector3& s) {
    auto safe = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

template <class Owner>
int IndexIn(const std::vector<std::unique_ptr<Owner>>& list, const Owner* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == item) return static_cast<int>(i);
    return -1;
}

// `to` is the index after the move: in A B C D, 1 to 3 gives A C D B and 3 to 1 gives A D B C. The
// erase shortens the list by one, so the largest clamped `to` is then exactly its end.
template <class Owner>
void MoveTo(std::vector<std::unique_ptr<Owner>>& list, int from, int to) {
    to = std::clamp(to, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == to) return;
    // Taken out first, as erasing a slot that still owned the object would destroy it.
    auto item = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(item));
}

}  // namespace

// The order is scale, turn, move. With scale (2, 2, 1), rotation 90 and position (10, 0, 0), the
// point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0), which the parent takes on
// from there.
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = RotateZ(Vector3::Scale(localScale_, local), localRotation_) + localPosition_;
    const Transform* up = parent();
    return up ? up->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: the outermost ancestor first, and at each level move, turn,
// then scale.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Transform* up = parent();
    Vector3 inParent = up ? up->InverseTransformPoint(world) : world;
    return Divide(RotateZ(inParent - localPosition_, -localRotation_), localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    return RotateZ(local, rotation());
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return RotateZ(world, -rotation());
}

// Computed from the parent's local values rather than its cached position, so this cache can be
// valid while the parent's is not.
Vector3 Transform::position() const {
    if (!worldValid_) {
        const Transform* up = parent();
        worldPosition_ = up ? up->TransformPoint(localPosition_) : localPosition_;
        worldValid_ = true;
    }
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    const Transform* up = parent();
    SetLocalPosition(up ? up->InverseTransformPoint(p) : p);
}

void Transform::Changed() {
    // The whole subtree: a child's cache does not imply its parent's, so no walk can stop early.
    worldValid_ = false;
    // Raised even if the cached position was already stale, because holders of other world values
    // compare versions.
    ++worldVersion_;
    // Listeners run once this transform's own cache is dropped, but before its descendants' caches
    // are.
    for (TransformListener* c : colliders_)
        c->PlacementChanged();
    if (GameObject* go = gameObject())
        for (auto& child : go->children_)
            child->transform_->Changed();
}

Vector3 Transform::lossyScale() const {
    const Transform* up = parent();
    return up ? Vector3::Scale(up->lossyScale(), localScale_) : localScale_;
}

float Transform::rotation() const {
    const Transform* up = parent();
    return up ? up->rotation() + localRotation_ : localRotation_;
}

// The local angle is what remains after the parent's: 90 wanted under a parent at 30 stores 60.
// Angles are not wrapped to 0..360.
void Transform::SetRotation(float degrees) {
    const Transform* up = parent();
    SetLocalRotation(up ? degrees - up->rotation() : degrees);
}

Vector3 Transform::right() const {
    return TransformDirection(Vector3::right());
}
Vector3 Transform::up() const {
    return TransformDirection(Vector3::up());
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

Transform* Transform::parent() const {
    GameObject* go = gameObject();
    return go && go->parent() ? go->parent()->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (GameObject* go = gameObject())
        go->SetParent(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* up = t->parent())
        t = up;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    return gameObject() ? gameObject()->childCount() : 0;
}

Transform* Transform::GetChild(int index) const {
    GameObject* child = gameObject() ? gameObject()->GetChild(index) : nullptr;
    return child ? child->transform() : nullptr;
}

// Takes the first child with each name and does not go back to try a later sibling of the same
// name. "Panel/Button" is cut at index 5, then the search goes on from index 6. An empty part, as
// after a trailing "/", looks for a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* at = this;
    std::size_t begin = 0;
    while (at && begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        std::string part = path.substr(begin, end == std::string::npos ? end : end - begin);
        Transform* next = nullptr;
        for (int i = 0; i < at->childCount() && !next; ++i) {
            Transform* c = at->GetChild(i);
            if (c->gameObject()->name == part) next = c;
        }
        at = next;
        if (end == std::string::npos) return const_cast<Transform*>(at);
        begin = end + 1;
    }
    return nullptr;
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    if (!go) return 0;
    if (GameObject* up = go->parent()) return IndexIn(up->children_, go);
    return go->scene_ ? IndexIn(go->scene_->roots_, go) : 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    if (!go) return;
    if (GameObject* up = go->parent())
        MoveTo(up->children_, IndexIn(up->children_, go), index);
    else if (go->scene_)
        MoveTo(go->scene_->roots_, IndexIn(go->scene_->roots_, go), index);
}

void Transform::SetAsLastSibling() {
    GameObject* go = gameObject();
    if (!go) return;
    // Without a parent or scene the count is 0, and SetSiblingIndex then has no list to reorder.
    int count =
        go->parent() ? go->parent()->childCount() : (go->scene_ ? go->scene_->rootCount() : 0);
    SetSiblingIndex(count - 1);
}

}  // namespace Toffola::Platform
