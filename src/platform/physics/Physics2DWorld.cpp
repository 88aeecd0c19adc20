/*
 * Keeps the live colliders and bodies of one engine, answers point, circle and ray queries through
 * a lazily updated grid, and reports touching pairs once per physics step. Enlisting puts a
 * collider on the moved list, and the next query places it in cells before looking anything up.
 * The grid only narrows the candidates: each query then applies the layer mask and the exact shape
 * test, and orders what it keeps. The step bypasses the grid, compares shapes pair by pair, and
 * merges the new sorted pairs with the previous ones to tell enters from exits.
 */
#include "platform/physics/Physics2DWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collider2DContactListener.h"
#include "platform/physics/Rigidbody2D.h"

namespace Toffola::Platform {
namespace {

// Beyond the shapes' own edge slack, so the bounds test never drops a hit the exact test finds.
constexpr float kBoundsSlack = 1e-3f;
// About an item's spacing: a short ray or a point meets one to four cells.
constexpr float kCellSize = 1.0f;
// Bucket masks the hash with kBuckets - 1, which reaches every bucket only for a power of two.
constexpr std::size_t kBuckets = 1024;  // a power of two
constexpr int kMostCellsPerCollider = 16;
constexpr int kMostCellsPerQuery = 64;  // a longer reach scans every collider
constexpr float kGridLimit = 1e6f;      // farther bounds are unbounded to the grid

struct CellBox {
    int x0, y0, x1, y1;
    // Widened before multiplying, since a box near the grid limit spans about two million cells a
    // side and the product would overflow an int.
    long long count() const { return (static_cast<long long>(x1) - x0 + 1) * (y1 - y0 + 1); }
};

// The cells of a box; none for bounds the grid cannot hold (non-finite or too far).
bool CellsOf(Vector2 lo, Vector2 hi, CellBox& out) {
    auto within = [](float v) { return v > -kGridLimit && v < kGridLimit; };
    // NaN fails both comparisons, so it is refused along with infinities. The limit also keeps the
    // casts below within the range of int.
    if (!within(lo.x) || !within(lo.y) || !within(hi.x) || !within(hi.y)) return false;
    // Floor, not truncation, so cells stay even across zero: -0.2 to 1.3 gives cells -1 to 1,
    // while a plain cast would put -0.2 in cell 0.
    out = {static_cast<int>(std::floor(lo.x / kCellSize)),
           static_cast<int>(std::floor(lo.y / kCellSize)),
           static_cast<int>(std::floor(hi.x / kCellSize)),
           static_cast<int>(std::floor(hi.y / kCellSize))};
    return true;
}

bool InMask(const Collider2D& c, int layerMask) {
    const int layer = c.gameObject()->layer;
    // A layer outside 0 to 31 matches no mask, not even AllLayers, and the test comes first
    // because such a shift would be undefined. With the default mask, layer 2 yields bit 0 and is
    // left out.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// Equal distances fall back to the instance id, so the order does not depend on how the grid
// happened to be walked.
bool Nearer(const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
}

// Keeps `results[0..count)` the nearest hits seen so far, nearest first.
void InsertNearest(std::span<RaycastHit2D> results, int& count, const RaycastHit2D& hit) {
    const int capacity = static_cast<int>(results.size());
    int at = count;
    while (at > 0 && Nearer(hit, results[static_cast<std::size_t>(at - 1)]))
        --at;
    // A hit that ranks behind a full list is dropped. An empty span ends here too, before anything
    // is written.
    if (at >= capacity) return;
    // When the list is full the shift starts at the last slot and overwrites the farthest hit.
    // With capacity 2 holding distances 1 and 4, a hit at 3 gets slot 1 and replaces the 4; a hit
    // at 0.5 moves the 1 to slot 1 and takes slot 0.
    const int last = std::min(count, capacity - 1);
    for (int i = last; i > at; --i)
        results[static_cast<std::size_t>(i)] = results[static_cast<std::size_t>(i - 1)];
    results[static_cast<std::size_t>(at)] = hit;
    count = std::min(count + 1, capacity);
}

void Notify(GameObject* go, Collider2D* other, bool enter, bool trigger) {
    // By index: a hook may add components.
    for (int k = 0; k < go->componentCount(); ++k) {
        Component* c = go->GetComponentAt(k);
        auto* listener = dynamic_cast<Collider2DContactListener*>(c);
        // Tested anew for each component, because an earlier hook in this loop may have destroyed
        // or disabled a later one.
        if (!listener || c->destroyed()) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
        if (trigger)
            enter ? listener->OnTriggerEnter2D(other) : listener->OnTriggerExit2D(other);
        else
            enter ? listener->OnCollisionEnter2D(other) : listener->OnCollisionExit2D(other);
    }
}

// Tells the behaviours of self's object, and of its body's object, about other.
void Report(const Ref<Collider2D>& self, const Ref<Collider2D>& other, bool enter, bool trigger) {
    if (!self || !other) return;
    GameObject* own = self->gameObject();
    Rigidbody2D* body = self->attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    Notify(own, other.Get(), enter, trigger);
    // A collider on the body's own object would otherwise be reported twice to the same listeners.
    // Both references are tested again because the first round of hooks may have destroyed either
    // collider.
    if (bodyObject && bodyObject != own && self && other)
        Notify(bodyObject, other.Get(), enter, trigger);
}

}  // namespace

std::vector<Physics2DWorld*>& Physics2DWorld::Live() {
    static std::vector<Physics2DWorld*> live;
    return live;
}

// Matches by engine address and creates nothing, so it returns null until Current has made a world
// for this engine.
Physics2DWorld* Physics2DWorld::Existing() {
    Engine* e = Engine::Current();
    for (Physics2DWorld* m : Live())
        if (&m->engine_ == e) return m;
    return nullptr;
}

Physics2DWorld* Physics2DWorld::Current() {
    if (Physics2DWorld* w = Existing()) return w;
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // The hook owns the world; colliders and bodies hold it weakly.
    auto owner = std::make_shared<Physics2DWorld>(*e);
    // The lambda's shared pointer is what keeps the world alive: when the engine drops the hook,
    // the world is destroyed and takes itself off the live list, which holds plain pointers.
    e->AddPhaseHook(FramePhase::PhysicsStep, [owner] {
        owner->Step(static_cast<float>(owner->engine_.time().fixedDeltaTime));
    });
    Live().push_back(owner.get());
    return owner.get();
}

Physics2DWorld::Physics2DWorld(Engine& engine) : engine_(engine), buckets_(kBuckets) {}

Physics2DWorld::~Physics2DWorld() {
    // Items may outlive the world, so their indices are reset; a later Delist then sees -1 and
    // does not look for a registry that is gone.
    for (Collider2D* c : colliders_) {
        c->registryIndex_ = -1;
        c->grid_ = {};
        std::erase(c->gameObject()->transform()->colliders_, c);
    }
    for (Rigidbody2D* b : bodies_)
        b->registryIndex_ = -1;
    std::erase(Live(), this);
}

// Swap-remove registries: every entry knows its index.
template <class T>
void Physics2DWorld::Enlist(T& item) {
    Physics2DWorld* world = Current();
    // An item that already has an index is left alone, so enlisting twice does not duplicate it.
    if (!world || item.registryIndex_ >= 0) return;
    auto& list = world->ListOf(item);
    item.registryIndex_ = static_cast<int>(list.size());
    list.push_back(&item);
    item.world_ = world->weak_from_this();
    if constexpr (std::is_same_v<T, Collider2D>) {
        item.gameObject()->transform()->colliders_.push_back(&item);
        // A new collider has no cells yet; marking it moved defers the placement to the next
        // query.
        world->MarkMoved(item);
    }
}

template <class T>
void Physics2DWorld::Delist(T& item) {
    const int i = item.registryIndex_;
    // Null once the world has gone or if the item never joined one; the item's own fields are
    // still reset below.
    std::shared_ptr<Physics2DWorld> world = item.world_.lock();
    if constexpr (std::is_same_v<T, Collider2D>) {
        if (i >= 0) {
            std::erase(item.gameObject()->transform()->colliders_, &item);
            if (world) {
                // Must come before grid_ is cleared, since Unplace reads the remembered cells from
                // it.
                world->Unplace(item);
                // A collider still waiting to be placed must leave moved_ as well, or the next
                // query would follow a pointer to an item that has left.
                if (item.grid_.dirty) std::erase(world->moved_, &item);
            }
            item.grid_ = {};
        }
    }
    item.registryIndex_ = -1;
    item.world_.reset();
    if (!world) return;
    auto& list = world->ListOf(item);
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(i)] != &item)
        return;
    // The last entry fills the gap and takes over its index: removing index 1 from A, B, C, D
    // leaves A, D, C with D now at 1. This keeps removal constant in time but changes the registry
    // order, so results must not rely on it.
    list[static_cast<std::size_t>(i)] = list.back();
    list[static_cast<std::size_t>(i)]->registryIndex_ = i;
    list.pop_back();
    item.registryIndex_ = -1;  // after the swap, which rewrites it when the item was last
}

template void Physics2DWorld::Enlist(Collider2D&);
template void Physics2DWorld::Delist(Collider2D&);
template void Physics2DWorld::Enlist(Rigidbody2D&);
template void Physics2DWorld::Delist(Rigidbody2D&);

// ---- the grid ----

void Physics2DWorld::MarkMoved(Collider2D& c) {
    // The flag mirrors membership in moved_, so a collider that moves many times between queries
    // is listed once.
    if (c.grid_.dirty) return;
    c.grid_.dirty = true;
    moved_.push_back(&c);
}

std::vector<Collider2D*>& Physics2DWorld::Bucket(int x, int y) const {
    // Unsigned arithmetic lets negative coordinates wrap in a defined way. Distinct cells may
    // share a bucket, so a bucket can hold colliders from far away, or the same collider more than
    // once.
    const auto h =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    return buckets_[h & (kBuckets - 1)];
}

void Physics2DWorld::Place(Collider2D& c) const {
    Collider2D::ParentFrame frame;
    const ColliderShape2D shape = c.WorldShape(frame);
    const float reach = shape.BoundingRadius() + kBoundsSlack;
    CellBox cells{};
    Collider2D::GridPlace& g = c.grid_;
    g.placed = true;
    // A radius of 0.4 at (1, 0.5) reaches x 0.599 to 1.401 and so fills cells 0 and 1 of one row.
    // A box of 5 by 4 cells exceeds the limit of 16 and goes to the wide list.
    if (!CellsOf({shape.center.x - reach, shape.center.y - reach},
                 {shape.center.x + reach, shape.center.y + reach}, cells) ||
        cells.count() > kMostCellsPerCollider) {
        g.wide = true;
        wide_.push_back(&c);
        return;
    }
    g.wide = false;
    // The cells are remembered because Unplace runs after the collider has moved, when its shape
    // no longer tells where it was placed.
    g.x0 = cells.x0;
    g.y0 = cells.y0;
    g.x1 = cells.x1;
    g.y1 = cells.y1;
    for (int y = g.y0; y <= g.y1; ++y)
        for (int x = g.x0; x <= g.x1; ++x)
            Bucket(x, y).push_back(&c);
}

void Physics2DWorld::Unplace(Collider2D& c) const {
    Collider2D::GridPlace& g = c.grid_;
    if (!g.placed) return;
    g.placed = false;
    // Removes a single entry per call. Place pushed one for each cell, even where two cells share
    // a bucket, so the matching loop below takes out exactly as many.
    auto takeOne = [&c](std::vector<Collider2D*>& list) {
        auto it = std::find(list.begin(), list.end(), &c);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    };
    if (g.wide) {
        takeOne(wide_);
        return;
    }
    for (int y = g.y0; y <= g.y1; ++y)
        for (int x = g.x0; x <= g.x1; ++x)
            takeOne(Bucket(x, y));
}

void Physics2DWorld::PlaceMoved() const {
    // Shapes are computed without game code, so the list does not change meanwhile.
    for (Collider2D* c : moved_) {
        c->grid_.dirty = false;
        Unplace(*c);
        Place(*c);
    }
    moved_.clear();
}

template <class Visit>
void Physics2DWorld::ForEachNear(Vector2 lo, Vector2 hi, Visit&& visit) const {
    PlaceMoved();
    CellBox cells{};
    // Visiting many cells would cost more than a plain scan, and bounds outside the grid have no
    // cells at all. colliders_ already includes the wide ones, so no second pass is needed.
    if (!CellsOf(lo, hi, cells) || cells.count() > kMostCellsPerQuery) {
        for (Collider2D* c : colliders_)
            visit(*c);
        return;
    }
    // A collider in several cells (or buckets) is visited once.
    const std::uint32_t stamp = ++queryStamp_;
    auto once = [&](Collider2D* c) {
        if (c->grid_.seenBy == stamp) return;
        c->grid_.seenBy = stamp;
        visit(*c);
    };
    for (int y = cells.y0; y <= cells.y1; ++y)
        for (int x = cells.x0; x <= cells.x1; ++x)
            for (Collider2D* c : Bucket(x, y))
                once(c);
    for (Collider2D* c : wide_)
        once(c);
}

// ---- queries ----

template <class Test>
int Physics2DWorld::Overlaps(Vector2 lo, Vector2 hi, int layerMask, std::span<Collider2D*> results,
                             Test&& test) const {
    int count = 0;
    const int capacity = static_cast<int>(results.size());
    // Ties in depth go to the lower instance id, which keeps the result independent of grid order.
    auto before = [](const Collider2D* a, const Collider2D* b) {
        if (a->depth() != b->depth()) return a->depth() < b->depth();
        return a->GetInstanceID() < b->GetInstanceID();
    };
    Collider2D::ParentFrame frame;
    ForEachNear(lo, hi, [&](Collider2D& collider) {
        Collider2D* c = &collider;
        if (!InMask(*c, layerMask) || !test(c->WorldShape(frame))) return;
        // The same bounded insertion as InsertNearest: once the span is full, a better collider
        // pushes out the one ranked last.
        int at = count;
        while (at > 0 && before(c, results[static_cast<std::size_t>(at - 1)]))
            --at;
        if (at >= capacity) return;
        for (int i = std::min(count, capacity - 1); i > at; --i)
            results[static_cast<std::size_t>(i)] = results[static_cast<std::size_t>(i - 1)];
        results[static_cast<std::size_t>(at)] = c;
        count = std::min(count + 1, capacity);
    });
    return count;
}

int Physics2DWorld::OverlapPoint(Vector2 point, int layerMask,
                                 std::span<Collider2D*> results) const {
    // The slack lets a point on a cell border look at both sides: x = 2 covers 1.999 to 2.001,
    // hence cells 1 and 2.
    const Vector2 slack{kBoundsSlack, kBoundsSlack};
    return Overlaps(point - slack, point + slack, layerMask, results,
                    [point](const ColliderShape2D& s) { return s.Contains(point); });
}

int Physics2DWorld::OverlapCircle(Vector2 center, float radius, int layerMask,
                                  std::span<Collider2D*> results) const {
    const float reach = std::fabs(radius) + kBoundsSlack;
    return Overlaps(center - Vector2{reach, reach}, center + Vector2{reach, reach}, layerMask,
                    results, [center, radius](const ColliderShape2D& s) {
                        return s.OverlapsCircle(center, std::fabs(radius));
                    });
}

template <class Visit>
void Physics2DWorld::ForEachRayHit(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                   Visit&& visit) const {
    const Vector2 dir = direction.normalized();
    // Written as a negation so that a NaN distance is refused together with negative ones. Zero is
    // allowed and tests just the origin.
    if (dir == Vector2::zero() || !(distance >= 0.0f)) return;
    // An infinite distance times a zero component of dir would give NaN, so the largest float
    // stands in. The end then lies outside the grid, and ForEachNear scans every collider.
    const float length = std::isfinite(distance) ? distance : std::numeric_limits<float>::max();
    const Vector2 end = origin + dir * length;
    const Vector2 lo{std::min(origin.x, end.x), std::min(origin.y, end.y)};
    const Vector2 hi{std::max(origin.x, end.x), std::max(origin.y, end.y)};
    Collider2D::ParentFrame frame;
    ForEachNear(lo, hi, [&](Collider2D& c) {
        if (!InMask(c, layerMask)) return;
        const ColliderShape2D shape = c.WorldShape(frame);
        // Near in the grid is not yet near the ray: the shape's bounds must meet the ray's.
        const float reach = shape.BoundingRadius() + kBoundsSlack;
        if (shape.center.x + reach < lo.x || shape.center.x - reach > hi.x ||
            shape.center.y + reach < lo.y || shape.center.y - reach > hi.y)
            return;
        RaycastHit2D hit;
        if (!shape.Raycast(origin, dir, length, hit.distance, hit.normal)) return;
        hit.collider = &c;
        hit.point = origin + dir * hit.distance;
        // A hit at 2.5 on a cast of 10 gives 0.25. An infinite or zero length has no meaningful
        // share, so the fraction stays 0.
        hit.fraction = std::isfinite(distance) && distance > 0.0f ? hit.distance / distance : 0.0f;
        visit(hit);
    });
}

int Physics2DWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                            std::span<RaycastHit2D> results) const {
    int count = 0;
    if (results.empty()) return 0;
    ForEachRayHit(origin, direction, distance, layerMask,
                  [&](const RaycastHit2D& hit) { InsertNearest(results, count, hit); });
    return count;
}

void Physics2DWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                std::vector<RaycastHit2D>& results) const {
    results.clear();
    ForEachRayHit(origin, direction, distance, layerMask,
                  [&](const RaycastHit2D& hit) { results.push_back(hit); });
    std::sort(results.begin(), results.end(), Nearer);
}

// ---- the step ----

void Physics2DWorld::Step(float dt) {
    // Bodies run no game code while they move, so the list cannot change meanwhile.
    for (Rigidbody2D* b : bodies_)
        b->Step(dt);
    // Old contacts alone still require a pass: after the last body leaves, their exits have yet to
    // be reported.
    if (bodies_.empty() && contacts_.empty()) return;
    FindContacts();
    ReportContacts();
}

void Physics2DWorld::FindContacts() {
    next_.clear();
    // next_ is already empty here, so ReportContacts turns every earlier contact into an exit.
    if (bodies_.empty()) return;
    const std::size_t n = colliders_.size();
    bodyOf_.resize(n);
    shapes_.resize(n);
    Collider2D::ParentFrame frame;
    for (std::size_t i = 0; i < n; ++i) {
        // Bodies and shapes are computed once per collider, as the pair loop below reads them up
        // to n times each.
        bodyOf_[i] = colliders_[i]->attachedRigidbody();
        shapes_[i] = colliders_[i]->WorldShape(frame);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Only a collider with a body starts a pair, so two colliders without bodies are never
        // compared. One without a body is therefore met only as j, which is why the j < i skip
        // applies just when both have one.
        if (!bodyOf_[i]) continue;
        for (std::size_t j = 0; j < n; ++j) {
            // Colliders of one body never touch; a pair of two bodies is seen once.
            if (j == i || bodyOf_[j] == bodyOf_[i] || (bodyOf_[j] && j < i)) continue;
            if (!shapes_[i].Overlaps(shapes_[j])) continue;
            Collider2D* a = colliders_[i];
            Collider2D* b = colliders_[j];
            // Ordering by id gives a pair the same key in every step, even after removals have
            // reshuffled the registry.
            if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
            next_.push_back({a, b, a->GetInstanceID(), b->GetInstanceID()});
        }
    }
    // The merge in ReportContacts needs both lists in this order.
    std::sort(next_.begin(), next_.end(), [](const Contact& x, const Contact& y) {
        return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
    });
}

void Physics2DWorld::ReportContacts() {
    // Hooks run while these lists are read: they may change colliders, never the lists.
    auto less = [](const Contact& x, const Contact& y) {
        return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
    };
    auto report = [](const Contact& c, bool enter) {
        // Either collider being a trigger makes the whole contact a trigger one. The flags are
        // read at report time, and a reference that has become empty counts as no trigger.
        const bool trigger = (c.a && c.a->isTrigger) || (c.b && c.b->isTrigger);
        Report(c.a, c.b, enter, trigger);
        Report(c.b, c.a, enter, trigger);
    };
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks both sorted lists at once. With old pairs (1,2), (1,5) and new pairs (1,5), (3,4), it
    // reports an exit for (1,2), passes over (1,5) and reports an enter for (3,4). The stored ids
    // keep the order valid even if a hook destroys a collider.
    while (i < contacts_.size() || j < next_.size()) {
        if (j == next_.size() || (i < contacts_.size() && less(contacts_[i], next_[j]))) {
            report(contacts_[i++], false);
        } else if (i == contacts_.size() || less(next_[j], contacts_[i])) {
            report(next_[j++], true);
        } else {
            ++i;
            ++j;
        }
    }
    // The new pairs become the baseline for the next step; the old ones left in next_ are cleared
    // by FindContacts.
    std::swap(contacts_, next_);
}

}  // namespace Toffola::Platform
