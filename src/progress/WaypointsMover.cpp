/*
 * Moves an object between two points with a coroutine that interpolates its position over frame
 * time. Move looks up the path points nearest to both ends, puts the object at the start and
 * leaves the rest, including the callback, to MoveRoutine.
 */
#include "progress/WaypointsMover.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/routines/YieldInstructions.h"

namespace Toffola::Scripts::MapScripts {

using Platform::Vector3;

int WaypointsMover::IndexOf(Vector3 point) const {
    int best = -1;
    float nearest = 0;
    for (int i = 0; i < static_cast<int>(Path.size()); ++i) {
        const float d = (Path[static_cast<std::size_t>(i)] - point).sqrMagnitude();
        // The first point is taken whatever its distance; after that the strict comparison keeps
        // the lower index on a tie. An empty path leaves -1.
        if (best < 0 || d < nearest) best = i, nearest = d;
    }
    return best;
}

void WaypointsMover::Move(Vector3 from, Vector3 to, std::function<void()> finishedAction) {
    fromIndex_ = IndexOf(from);
    toIndex_ = IndexOf(to);
    forward_ = toIndex_ >= fromIndex_;
    transform()->SetPosition(from);
    StartCoroutine(MoveRoutine(from, to, std::move(finishedAction)));
}

void WaypointsMover::Teleport(Vector3 to) {
    transform()->SetPosition(to);
}

Platform::Routine WaypointsMover::MoveRoutine(Vector3 from, Vector3 to,
                                              std::function<void()> finishedAction) {
    running_ = true;
    for (float t = 0; t < 1.0f;) {
        co_await Platform::NextFrame{};
        // The clamp makes the last step land exactly on the target: at t = 0.95 a frame of 0.1 s
        // gives 1, not 1.05.
        t = std::min(1.0f, t + Platform::Time::deltaTime());
        transform()->SetPosition(Vector3::Lerp(from, to, t));
    }
    // Cleared before the callback runs, so the callback sees the move as finished and a move it
    // starts does not get its flag reset here.
    running_ = false;
    if (finishedAction) finishedAction();
}

}  // namespace Toffola::Scripts::MapScripts
