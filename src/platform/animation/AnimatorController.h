#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace Toffola::Platform {

// The states of an animator and the transitions between them, driven by named parameters:
// triggers (consumed by the transition they fire), flags, floats and integers.
class AnimatorController {
  public:
    enum class ParameterType { Trigger, Bool, Float, Int };
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Parameter {
        std::string name;
        ParameterType type;
        float defaultValue = 0;
    };
    struct Condition {
        Mode mode;
        std::string parameter;
        float threshold = 0;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // none: the state animates nothing
        float speed = 1;
    };
    struct Transition {
        std::string from;  // "" from any state
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;  // normalised time of the source state
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;  // the first is the default state
    std::vector<Transition> transitions;

    AnimatorController& AddParameter(std::string name, ParameterType type, float defaultValue = 0);
    AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed = 1);
    AnimatorController& AddTransition(std::string from, std::string to,
                                      std::vector<Condition> conditions, bool hasExitTime = false,
                                      float exitTime = 1);
    const State* FindState(const std::string& name) const;
};

}  // namespace Toffola::Platform
