/*
 * Builds the graph of states that an animator plays. Every add call appends to a public list and
 * returns the controller for chaining, and FindState looks a state up later. Names are not checked
 * here, so a transition may name a state that is added after it.
 */
#include "platform/animation/AnimatorController.h"

namespace Toffola::Platform {

AnimatorController& AnimatorController::AddParameter(std::string name, ParameterType type,
                                                     float defaultValue) {
    parameters.push_back({std::move(name), type, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string name,
                                                 std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
    states.push_back({std::move(name), std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to,
                                                      std::vector<Condition> conditions,
                                                      bool hasExitTime, float exitTime) {
    transitions.push_back(
        {std::move(from), std::move(to), std::move(conditions), hasExitTime, exitTime});
    return *this;
}

// Takes the first state with exactly this name, so a later duplicate is unreachable by name. The
// pointer leads into the vector: adding a state can invalidate it.
const AnimatorController::State* AnimatorController::FindState(const std::string& name) const {
    for (const State& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace Toffola::Platform
