/*
 * Front for the spatial queries, which hands them to the Physics2DWorld that exists at the time of
 * the call and keeps no state of its own. The single-result forms call the NonAlloc forms with a
 * one-element span over a local variable, and lines are turned into rays by LineOf and go through
 * the ray queries. Without a world nothing is found: counts are 0, pointers null and lists empty.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/Physics2DWorld.h"

namespace Toffola::Platform {
namespace {

// A line as a ray; one of no length becomes a ray of length 0, which meets only the colliders
// holding its point.
struct Line {
    Vector2 direction;
    float length;
};

Line LineOf(Vector2 start, Vector2 end) {
    const Vector2 d = end - start;
    const float length = d.magnitude();
    // A line this short has no usable direction, so right stands in; with length 0 the ray goes
    // nowhere along it.
    return length > 1e-6f ? Line{d, length} : Line{Vector2::right(), 0.0f};
}

}  // namespace

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    Collider2D* found = nullptr;
    // The span has room for one result, so whatever the world puts in that slot is the answer;
    // found stays null when nothing is written.
    OverlapPointNonAlloc(point, {&found, 1}, layerMask);
    return found;
}

int Physics2D::OverlapPointNonAlloc(Vector2 point, std::span<Collider2D*> results, int layerMask) {
    const Physics2DWorld* w = Physics2DWorld::Existing();
    // Without a world, results is left untouched, so a caller must go by the returned count and
    // not by what the span held before.
    return w ? w->OverlapPoint(point, layerMask, results) : 0;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    Collider2D* found = nullptr;
    OverlapCircleNonAlloc(center, radius, {&found, 1}, layerMask);
    return found;
}

int Physics2D::OverlapCircleNonAlloc(Vector2 center, float radius, std::span<Collider2D*> results,
                                     int layerMask) {
    const Physics2DWorld* w = Physics2DWorld::Existing();
    return w ? w->OverlapCircle(center, radius, layerMask, results) : 0;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    // Returned in its default state when nothing is hit.
    RaycastHit2D hit;
    RaycastNonAlloc(origin, direction, {&hit, 1}, distance, layerMask);
    return hit;
}

int Physics2D::RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance, int layerMask) {
    const Physics2DWorld* w = Physics2DWorld::Existing();
    return w ? w->Raycast(origin, direction, distance, layerMask, results) : 0;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
    std::vector<RaycastHit2D> hits;
    if (const Physics2DWorld* w = Physics2DWorld::Existing())
        w->RaycastAll(origin, direction, distance, layerMask, hits);
    return hits;
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
    const Line line = LineOf(start, end);
    return Raycast(start, line.direction, line.length, layerMask);
}

int Physics2D::LinecastNonAlloc(Vector2 start, Vector2 end, std::span<RaycastHit2D> results,
                                int layerMask) {
    const Line line = LineOf(start, end);
    return RaycastNonAlloc(start, line.direction, results, line.length, layerMask);
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int layerMask) {
    const Line line = LineOf(start, end);
    return RaycastAll(start, line.direction, line.length, layerMask);
}

}  // namespace Toffola::Platform
