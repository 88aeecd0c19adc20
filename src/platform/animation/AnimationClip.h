#pragma once

#include <string>
#include <vector>

namespace Toffola::Platform {

// An animation written in code: key-framed curves on properties of the animated object (or of
// a child, by path) and named events at points in time.
class AnimationClip {
  public:
    enum class Property { PositionX, PositionY, ScaleX, ScaleY, Scale, Rotation, Alpha };
    struct Key {
        float time;
        float value;
    };
    struct Curve {
        Property property;
        std::vector<Key> keys;  // in time order
        std::string path;       // child path ("" for the object itself)
    };
    struct Event {
        float time;
        std::string name;
    };

    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<Event> events;

    AnimationClip(std::string clipName, float clipLength, bool looping = false)
        : name(std::move(clipName)), length(clipLength), loop(looping) {}
    AnimationClip& AddCurve(Property property, std::vector<Key> keys, std::string path = {});
    AnimationClip& AddEvent(float time, std::string eventName);

    // Linear between keys, held before the first and after the last.
    static float Evaluate(const Curve& curve, float time);
};

}  // namespace Toffola::Platform
