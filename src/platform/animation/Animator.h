#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Toffola::Platform {

class Transform;
class SpriteRenderer;
class Graphic;

// Plays an AnimatorController on its object each frame (scaled time): the current state's clip
// sets the animated properties, its events are sent to the object's behaviours
// (OnAnimationEvent), and transitions whose conditions hold move to the next state. A
// parameter that the controller does not declare is made on first use with the type of that
// use, so setting a trigger the controller never reads does nothing.
class Animator : public Behaviour {
  public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // Jumps to a state (unknown names are ignored) at a normalised time.
    void Play(const std::string& stateName, float normalizedTime = 0);
    // Back to the default state with the parameters at their defaults.
    void Rebind();
    const std::string& currentStateName() const;
    bool IsInState(const std::string& name) const { return currentStateName() == name; }
    float normalizedTime() const;

    // Advances by `dt` seconds (Update calls it with the frame's scaled time).
    void Step(float dt);

    void Awake() override;
    void Update() override;

  private:
    struct Value {
        AnimatorController::ParameterType type;
        float value;
    };
    struct Binding {
        Ref<Transform> transform;
        Ref<SpriteRenderer> sprite;
        Ref<Graphic> graphic;
    };
    Value& Param(const std::string& name, AnimatorController::ParameterType type);
    bool Holds(const AnimatorController::Condition& c) const;
    bool TryTransitions();
    void Enter(const AnimatorController::State* state, float time);
    void Apply();

    std::map<std::string, Value> params_;
    const AnimatorController::State* state_ = nullptr;
    std::shared_ptr<const AnimatorController> bound_;
    float time_ = 0;
    std::vector<Binding> bindings_;  // one per curve of the current clip
    // In a state without a clip, no transition held since the last change of a parameter or
    // state.
    bool settled_ = false;
};

}  // namespace Toffola::Platform
