#pragma once

namespace Toffola::Platform {

class Collider2D;

// Contact hooks of a behaviour. A behaviour that wants them derives from this as well as from
// Behaviour; they are called, while it is active and enabled, when a collider of its object (or
// of a rigid body on its object) starts or stops touching another collider, at the physics step.
// Trigger hooks when either collider is a trigger, collision hooks otherwise. At least one of the
// two colliders must belong to a rigid body.
class Collider2DContactListener {
  public:
    virtual ~Collider2DContactListener() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D* other) { (void)other; }
    virtual void OnCollisionEnter2D(Collider2D* other) { (void)other; }
    virtual void OnCollisionExit2D(Collider2D* other) { (void)other; }
};

}  // namespace Toffola::Platform
