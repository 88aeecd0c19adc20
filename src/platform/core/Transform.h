#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Space.h"
#include "platform/core/Vector3.h"

namespace Toffola::Platform {

class TransformListener;

// Position, scale and rotation of a game object relative to its parent (world values for a
// root), and the hierarchy seen from the transform. Rotation is about the view axis only, in
// degrees, counter-clockwise. World values are derived through the parents; the world position
// is kept until this transform or an ancestor changes (items and squares ask for it often).
class Transform final : public Component {
  public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Changed();
    }
    Vector3 position() const;
    void SetPosition(const Vector3& p);

    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Changed();
    }
    // The world scale: the product of the scales up the chain.
    Vector3 lossyScale() const;

    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Changed();
    }
    float rotation() const;
    void SetRotation(float degrees);
    // (0, 0, rotation) views of the same angle.
    Vector3 localEulerAngles() const { return {0.0f, 0.0f, localRotation_}; }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(e.z); }
    Vector3 eulerAngles() const { return {0.0f, 0.0f, rotation()}; }
    void SetEulerAngles(const Vector3& e) { SetRotation(e.z); }

    // World directions of the local axes.
    Vector3 right() const;
    Vector3 up() const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

    // Local point to world point and back; directions ignore position and scale.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    // Changes whenever this transform's world values may have changed (its own or an
    // ancestor's local values, or its parent); never 0. Caches of world values key on it.
    std::uint64_t worldVersion() const { return worldVersion_; }

    Transform* parent() const;
    // worldPositionStays keeps the world position, rotation and scale.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    // Null when out of range.
    Transform* GetChild(int index) const;
    // A descendant by path of child names joined by "/" ("Panel/Button/Label"); null when none.
    // Inactive children count.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Position among the parent's children (or the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Transform() = default;

  private:
    friend class GameObject;
    friend class Physics2DWorld;

    // Drops the cached world position of this transform and of every descendant.
    void Changed();

    Vector3 localPosition_;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    float localRotation_ = 0.0f;
    mutable Vector3 worldPosition_;
    mutable bool worldValid_ = false;
    std::uint64_t worldVersion_ = 1;
    std::vector<TransformListener*> colliders_;  // the registered colliders of its object
};

}  // namespace Toffola::Platform
