#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace Toffola::Platform {
class LineRenderer;
class Transform;
}  // namespace Toffola::Platform

namespace Toffola::Scripts::Items {

// A lightning between two objects: a line of ten points from the start toward the end,
// recomputed every frame (with noise when `perlin` is set); the object deletes itself after
// 0.5 s.
class Lightning : public Platform::Behaviour {
  public:
    static constexpr int kPoints = 10;
    static constexpr float kLifetime = 0.5f;

    float amplitude = 0.2f;
    bool perlin = true;

    void SetTargets(Platform::Transform* from, Platform::Transform* to);
    void Start() override;
    void Update() override;

  private:
    Platform::Ref<Platform::Transform> from_;
    Platform::Ref<Platform::Transform> to_;
    Platform::Vector3 fromPos_;
    Platform::Vector3 toPos_;
};

}  // namespace Toffola::Scripts::Items
