#pragma once

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace Toffola::Scripts::MapScripts {

// Moves the character (its object) along the map's path: a move goes in a straight line from
// one point of the path to another in 1 s; a teleport sets the position at once.
class WaypointsMover : public Platform::Behaviour {
  public:
    std::vector<Platform::Vector3> Path;
    float Speed = 1;  // not used by the move

    void Move(Platform::Vector3 from, Platform::Vector3 to, std::function<void()> finishedAction);
    void Teleport(Platform::Vector3 to);
    bool running() const { return running_; }

  private:
    Platform::Routine MoveRoutine(Platform::Vector3 from, Platform::Vector3 to,
                                  std::function<void()> finishedAction);
    int IndexOf(Platform::Vector3 point) const;
    bool running_ = false;
    int fromIndex_ = -1, toIndex_ = -1;
    bool forward_ = true;
};

}  // namespace Toffola::Scripts::MapScripts
