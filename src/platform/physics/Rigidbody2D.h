#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {

class Physics2DWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// A body moved by the physics step while active and enabled: it turns its object by its
// angular velocity and moves it by its velocity, and a dynamic body's drags slow both each step
// (v ← v / (1 + step × drag)). There is no gravity and no collision response; colliders on the
// body's object and its children report contacts (Collider2DContactListener).
class Rigidbody2D final : public Behaviour {
  public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    // Degrees per second, counter-clockwise.
    float angularVelocity = 0.0f;
    float angularDrag = 0.05f;
    // World units per second.
    Vector2 velocity;
    float drag = 0.0f;

    // The object's world rotation and position.
    float rotation() const;
    Vector2 position() const;
    void MoveRotation(float degrees);
    void MovePosition(Vector2 position);

    // One physics step of `dt` seconds (the world calls it).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics2DWorld;

    std::weak_ptr<Physics2DWorld> world_;
    int registryIndex_ = -1;
};

}  // namespace Toffola::Platform
