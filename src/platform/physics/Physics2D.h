#pragma once

#include <limits>
#include <span>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/physics/RaycastHit2D.h"

namespace Toffola::Platform {

class Collider2D;

// Queries against the live 2D colliders of the current engine. Layer masks are bit masks of
// layers (LayerMask::GetMask({"Item"})). Casts report every collider they meet, triggers
// included; a cast that starts inside a collider meets it at distance 0. None of these
// allocate except the *All forms. Without an engine they find nothing.
class Physics2D {
  public:
    static constexpr int AllLayers = -1;
    // Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The collider containing the point with the lowest depth (world z); null when none.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
    // Up to results.size() colliders containing the point, lowest depth first; their number.
    static int OverlapPointNonAlloc(Vector2 point, std::span<Collider2D*> results,
                                    int layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius,
                                     int layerMask = DefaultRaycastLayers);
    static int OverlapCircleNonAlloc(Vector2 center, float radius, std::span<Collider2D*> results,
                                     int layerMask = DefaultRaycastLayers);

    // The nearest hit of a ray of `distance` units; empty when none (or direction is zero).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                int layerMask = DefaultRaycastLayers);
    // The nearest results.size() hits, nearest first; their number.
    static int RaycastNonAlloc(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                               float distance = Infinity, int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = Infinity,
                                                int layerMask = DefaultRaycastLayers);

    // Casts from start to end. A line of no length hits the colliders containing its point.
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = DefaultRaycastLayers);
    static int LinecastNonAlloc(Vector2 start, Vector2 end, std::span<RaycastHit2D> results,
                                int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end,
                                                 int layerMask = DefaultRaycastLayers);
};

}  // namespace Toffola::Platform
