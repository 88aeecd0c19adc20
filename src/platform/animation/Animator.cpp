/*
 * Plays the clips of a controller's states on an object and moves between states as parameters and
 * exit times allow. Each Update runs one Step: advance the time, pose the object, send the events
 * passed, then try the transitions. Entering a state finds the targets of its curves once, and
 * Apply uses them until the next entry. Setting a parameter only stores a value; the transition
 * follows in a later pass through TryTransitions.
 */
#include "platform/animation/Animator.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace Toffola::Platform {

using Type = AnimatorController::ParameterType;
using Property = AnimationClip::Property;

namespace {
// currentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;
}

Animator::Value& Animator::Param(const std::string& name, Type type) {
    // A changed parameter may let a transition through, so a settled state has to be examined
    // again.
    settled_ = false;
    auto it = params_.find(name);
    // An unknown name is created with the caller's type; an existing parameter keeps the type it
    // had.
    if (it == params_.end()) it = params_.emplace(name, Value{type, 0}).first;
    return it->second;
}

void Animator::SetTrigger(const std::string& name) {
    Param(name, Type::Trigger).value = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    Param(name, Type::Trigger).value = 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    Param(name, Type::Bool).value = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(const std::string& name, float value) {
    Param(name, Type::Float).value = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    Param(name, Type::Int).value = static_cast<float>(value);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second.value != 0;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = params_.find(name);
    return it != params_.end() ? it->second.value : 0.0f;
}

int Animator::GetInteger(const std::string& name) const {
    // Values are stored as floats, so this rounds to the nearest integer and does not cut off: 2.6
    // gives 3.
    return static_cast<int>(std::lround(GetFloat(name)));
}

const std::string& Animator::currentStateName() const {
    return state_ != nullptr ? state_->name : kNoState;
}

float Animator::normalizedTime() const {
    // With no clip to play through, the state counts as finished, so exit times up to 1 are met at
    // once.
    if (state_ == nullptr || !state_->clip || state_->clip->length <= 0) return 1;
    return time_ / state_->clip->length;
}

void Animator::Awake() {
    Rebind();
}

void Animator::Rebind() {
    // Noted even when the controller is null, so that Step does not rebind again in every frame.
    bound_ = controller;
    params_.clear();
    // The state points into a controller's list, so the old pointer is dropped before the new
    // controller is used.
    state_ = nullptr;
    if (!controller) return;
    for (const auto& p : controller->parameters)
        params_[p.name] = {p.type, p.defaultValue};
    // The first state in the list is the starting one.
    if (!controller->states.empty()) Enter(&controller->states.front(), 0);
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    // A controller swapped since the last step is bound first; otherwise the next Step would
    // rebind and undo this call.
    if (bound_ != controller) Rebind();
    if (!controller) return;
    const AnimatorController::State* state = controller->FindState(stateName);
    if (state == nullptr) return;
    float length = state->clip ? state->clip->length : 0;
    // The start is given as a share of the clip: 0.5 in a clip of 2 seconds starts at 1 second. A
    // state without a clip starts at 0.
    Enter(state, normalizedTime * length);
}

void Animator::Enter(const AnimatorController::State* state, float time) {
    settled_ = false;
    state_ = state;
    time_ = time;
    bindings_.clear();
    if (!state->clip) return;
    for (const AnimationClip::Curve& curve : state->clip->curves) {
        Transform* target = curve.path.empty() ? transform() : transform()->Find(curve.path);
        Binding b{target, nullptr, nullptr};
        if (target != nullptr && curve.property == Property::Alpha) {
            b.sprite = target->gameObject()->GetComponent<SpriteRenderer>();
            // The graphic is looked for only when the target has no sprite renderer.
            if (!b.sprite) b.graphic = target->gameObject()->GetComponent<Graphic>();
        }
        // Added even when the child was not found, because Apply pairs bindings with curves by
        // index.
        bindings_.push_back(std::move(b));
    }
    // Poses the object at once, so the new state shows without waiting for the next step.
    Apply();
}

void Animator::Apply() {
    if (state_ == nullptr || !state_->clip) return;
    const auto& curves = state_->clip->curves;
    for (std::size_t i = 0; i < curves.size() && i < bindings_.size(); ++i) {
        Transform* t = bindings_[i].transform.Get();
        // The curve's child was not found on entry, or no longer exists.
        if (t == nullptr) continue;
        float v = AnimationClip::Evaluate(curves[i], time_);
        // Read afresh for each curve, so a PositionY curve keeps the x that a PositionX curve has
        // just set.
        Vector3 p = t->localPosition(), s = t->localScale();
        switch (curves[i].property) {
            case Property::PositionX:
                t->SetLocalPosition({v, p.y, p.z});
                break;
            case Property::PositionY:
                t->SetLocalPosition({p.x, v, p.z});
                break;
            case Property::ScaleX:
                t->SetLocalScale({v, s.y, s.z});
                break;
            case Property::ScaleY:
                t->SetLocalScale({s.x, v, s.z});
                break;
            case Property::Scale:
                t->SetLocalScale({v, v, s.z});
                break;
            case Property::Rotation:
                t->SetLocalRotation(v);
                break;
            case Property::Alpha:
                if (SpriteRenderer* r = bindings_[i].sprite.Get()) r->color.a = v;
                if (Graphic* g = bindings_[i].graphic.Get()) g->color.a = v;
                break;
        }
    }
}

bool Animator::Holds(const AnimatorController::Condition& c) const {
    // An unknown parameter reads as 0, so IfNot holds for it and If does not.
    float v = GetFloat(c.parameter);
    switch (c.mode) {
        case AnimatorController::Mode::If:
            return v != 0;
        case AnimatorController::Mode::IfNot:
            return v == 0;
        case AnimatorController::Mode::Greater:
            return v > c.threshold;
        case AnimatorController::Mode::Less:
            return v < c.threshold;
        case AnimatorController::Mode::Equals:
            return v == c.threshold;
        case AnimatorController::Mode::NotEqual:
            return v != c.threshold;
    }
    return false;
}

bool Animator::TryTransitions() {
    // Transitions from any state are looked at first, then those of the current state.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& tr : controller->transitions) {
            bool fromAny = tr.from.empty();
            // The first pass takes only transitions with an empty source, the second only those
            // leaving the current state.
            if ((pass == 0) != fromAny || (!fromAny && tr.from != currentStateName())) continue;
            if (tr.hasExitTime && normalizedTime() < tr.exitTime) continue;
            bool usesTrigger = false;
            bool holds = true;
            // The loop does not stop at a failed condition.
            for (const auto& c : tr.conditions) {
                auto it = params_.find(c.parameter);
                usesTrigger =
                    usesTrigger || (it != params_.end() && it->second.type == Type::Trigger);
                holds = holds && Holds(c);
            }
            // A transition with neither a condition nor an exit time is never taken.
            if (!holds || (tr.conditions.empty() && !tr.hasExitTime)) continue;
            // From any state back into the current one only on a trigger, or it would restart every
            // frame.
            if (fromAny && tr.to == currentStateName() && !usesTrigger) continue;
            const AnimatorController::State* next = controller->FindState(tr.to);
            // Tested before the triggers are cleared, so a transition to an unknown state does not
            // use them up.
            if (next == nullptr) continue;
            // Only the triggers of the transition taken are reset; others stay set until a
            // transition uses them or ResetTrigger is called.
            for (const auto& c : tr.conditions)
                if (auto it = params_.find(c.parameter);
                    it != params_.end() && it->second.type == Type::Trigger)
                    it->second.value = 0;
            Enter(next, 0);
            // At most one transition is made per call, so a chain of states takes several steps.
            return true;
        }
    }
    return false;
}

void Animator::Step(float dt) {
    if (bound_ != controller) Rebind();
    if (!controller || state_ == nullptr) return;
    const AnimationClip* clip = state_->clip.get();
    // A state without a clip does not move on by itself: once no transition held, nothing
    // changes until a parameter is set or another state is entered.
    if (clip == nullptr && settled_) return;
    // Names are gathered first and sent after the time and pose are stored, so a handler that
    // calls Play does not have its new time overwritten.
    std::vector<std::string> fired;
    if (clip != nullptr && clip->length > 0) {
        float before = time_;
        float now = time_ + dt * speed * state_->speed;
        // The start is normally left out and the end included, so an event on the border of two
        // steps fires once.
        auto collect = [&](float from, float to, bool includeFrom) {
            for (const auto& e : clip->events)
                if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to)
                    fired.push_back(e.name);
        };
        // At time 0 the start is included, or an event placed at 0 would never fire.
        bool fromStart = before == 0;
        if (clip->loop) {
            // Every pass through the end fires the events of the rest of that loop; a long step
            // may run several loops (a few at most: a frame is capped).
            for (int loops = 0; now >= clip->length && loops < 64; ++loops) {
                collect(before, clip->length, fromStart);
                before = 0;
                fromStart = true;
                now -= clip->length;
            }
            // Brings the time back into the clip if the limit of 64 loops was reached; the events
            // of the loops left over are not sent.
            now = std::fmod(now, clip->length);
            // A step of no length collects nothing, so an event at 0 does not repeat while time
            // stands still.
            if (now > before || (fromStart && now > 0)) collect(before, now, fromStart);
        } else {
            // The time stops at the end, and as later steps no longer advance it, an event there
            // is not sent again.
            now = std::min(now, clip->length);
            if (now > before) collect(before, now, fromStart);
        }
        time_ = now;
        Apply();
    }
    const AnimatorController::State* was = state_;
    for (const std::string& name : fired) {
        gameObject()->SendAnimationEvent(name);
        if (state_ != was) break;  // an event handler moved the animator on
    }
    // A state with a clip is never settled, because its exit times can be reached as time passes.
    if (!TryTransitions() && clip == nullptr) settled_ = true;
}

void Animator::Update() {
    Step(Time::deltaTime());
}

}  // namespace Toffola::Platform
