#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace Toffola::Platform {

// A sequence written in code for a timeline player: objects shown between two times, moves and
// scalings between two times (linear), and signals (callbacks) at points in time. Targets are
// held as Refs: a destroyed target is skipped.
class Timeline {
  public:
    struct Activation {
        Ref<GameObject> target;
        float start, end;
    };
    struct Tween {
        Ref<Transform> target;
        float start, end;
        Vector3 from, to;
        bool scale;  // scale, else local position
    };
    struct Signal {
        float time;
        std::function<void()> fire;
    };

    std::vector<Activation> activations;
    std::vector<Tween> tweens;
    std::vector<Signal> signals;

    Timeline& Activate(GameObject* target, float start, float end);
    Timeline& Move(Transform* target, float start, float end, Vector3 from, Vector3 to);
    Timeline& Scale(Transform* target, float start, float end, Vector3 from, Vector3 to);
    Timeline& At(float time, std::function<void()> fire);
    // The end of the last clip or signal.
    float duration() const;
};

}  // namespace Toffola::Platform
