#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/physics/ColliderShape2D.h"
#include "platform/physics/RaycastHit2D.h"

namespace Toffola::Platform {

class Collider2D;
class Engine;
class Rigidbody2D;

// The 2D physics of one engine: the live colliders and rigid bodies in flat arrays, the queries
// over them, and the physics step (bodies move, then contacts are found and reported). It lives
// in the engine's physics-step hook and ends with its engine. Physics2D is the game's facade.
class Physics2DWorld : public std::enable_shared_from_this<Physics2DWorld> {
  public:
    // The world of the current engine, made (and hooked into its physics step) on first use;
    // null without an engine.
    static Physics2DWorld* Current();
    static Physics2DWorld* Existing();

    explicit Physics2DWorld(Engine& engine);
    ~Physics2DWorld();
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    // A collider or body joins the current engine's world while it is live, and leaves it.
    template <class T>
    static void Enlist(T& item);
    template <class T>
    static void Delist(T& item);
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    int bodyCount() const { return static_cast<int>(bodies_.size()); }

    // Colliders containing the point, lowest depth (world z) first, ties to the older collider.
    int OverlapPoint(Vector2 point, int layerMask, std::span<Collider2D*> results) const;
    int OverlapCircle(Vector2 center, float radius, int layerMask,
                      std::span<Collider2D*> results) const;
    // The nearest hits along the ray (direction need not be unit), nearest first, ties to the
    // older collider; at most results.size(). Returns how many were written.
    int Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                std::span<RaycastHit2D> results) const;
    // Every hit, nearest first.
    void RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                    std::vector<RaycastHit2D>& results) const;

    // One physics step of dt seconds.
    void Step(float dt);

    // A registered collider's placement or shape changed: it is placed again in the grid
    // before the next query.
    void MarkMoved(Collider2D& c);

  private:
    struct Contact {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        std::int64_t idA;
        std::int64_t idB;
    };

    std::vector<Collider2D*>& ListOf(const Collider2D&) { return colliders_; }
    std::vector<Rigidbody2D*>& ListOf(const Rigidbody2D&) { return bodies_; }
    template <class Visit>
    void ForEachRayHit(Vector2 origin, Vector2 direction, float distance, int layerMask,
                       Visit&& visit) const;
    // Colliders inside the box [lo, hi], each once, with more perhaps (callers test exactly).
    template <class Visit>
    void ForEachNear(Vector2 lo, Vector2 hi, Visit&& visit) const;
    template <class Test>
    int Overlaps(Vector2 lo, Vector2 hi, int layerMask, std::span<Collider2D*> results,
                 Test&& test) const;
    void Place(Collider2D& c) const;
    void Unplace(Collider2D& c) const;
    void PlaceMoved() const;
    std::vector<Collider2D*>& Bucket(int x, int y) const;
    void FindContacts();
    void ReportContacts();

    Engine& engine_;
    std::vector<Collider2D*> colliders_;  // registered ones; each knows its index
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Contact> contacts_;  // touching pairs after the last step, ordered by ids
    std::vector<Contact> next_;
    std::vector<Rigidbody2D*> bodyOf_;  // per collider during a step
    std::vector<ColliderShape2D> shapes_;

    // The broad phase: a hashed grid of square cells holding each registered collider in the
    // cells its bounds touch; a collider spanning many cells (or unbounded) sits in wide_ and
    // is seen by every query. Kept up to date lazily: moved colliders are placed again at the
    // next query. Queries are const; the grid is their cache.
    mutable std::vector<std::vector<Collider2D*>> buckets_;
    mutable std::vector<Collider2D*> wide_;
    mutable std::vector<Collider2D*> moved_;
    mutable std::uint32_t queryStamp_ = 0;

    // Every engine's own; usually one.
    static std::vector<Physics2DWorld*>& Live();
};

}  // namespace Toffola::Platform
