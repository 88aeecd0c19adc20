/*
 * Keeps a behaviour's own flags and named methods, and leaves scheduling to the current engine.
 * Changes to enabled or paused state are stored first and then reported to the engine, while
 * routines and delayed calls are passed to its schedulers with this object as owner, which is how
 * they are later found and stopped. Without an engine, flags still change but nothing is
 * scheduled.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Toffola::Platform {

// The derived part is already destroyed here, so its overrides can no longer be reached.
Behaviour::~Behaviour() {
    if (Engine* e = Engine::Current()) e->Unregister(*this);
}

// The base versions only tell the engine that no override exists (see Engine::ForEachLive).
void Behaviour::FixedUpdate() {
    // Each hook has its own bit: 1 for FixedUpdate, 2 for Update, 4 for LateUpdate. An object
    // whose base Update and LateUpdate both ran holds 6.
    baseHooks_ |= 1u << kFixedUpdateHook;
}
void Behaviour::Update() {
    baseHooks_ |= 1u << kUpdateHook;
}
void Behaviour::LateUpdate() {
    baseHooks_ |= 1u << kLateUpdateHook;
}

void Behaviour::SetEnabled(bool value) {
    // Without a real change the engine is not told, so setting the same value twice has no further
    // effect.
    if (enabled_ == value) return;
    enabled_ = value;
    if (Engine* e = Engine::Current()) e->OnEnabledChanged(*this);
}

void Behaviour::PauseUpdate(bool paused) {
    if (updatePaused_ == paused) return;
    updatePaused_ = paused;
    if (Engine* e = Engine::Current()) e->OnUpdatePausedChanged(*this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    Engine* e = Engine::Current();
    // A missing engine or an empty routine gives an invalid handle silently; only the inactive
    // case below is logged.
    if (!e || !routine.valid()) return {};
    if (!gameObject() || !gameObject()->activeInHierarchy() || torn_) {
        Log::Error("Coroutine couldn't be started because the the game object '" +
                   (gameObject() ? gameObject()->name : name) + "' is inactive!");
        return {};
    }
    return e->routines().Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    Engine* e = Engine::Current();
    // A handle that belongs to another behaviour is ignored, so one object cannot stop another's
    // routine.
    if (e && e->routines().OwnerOf(handle) == this) e->routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->routines().StopAll(this);
}

void Behaviour::RegisterInvokable(const std::string& methodName, std::function<void()> fn) {
    SetNamed(invokables_, methodName, std::move(fn));
}

const std::function<void()>* Behaviour::FindInvokable(const std::string& methodName) const {
    const auto* fn = FindNamed(invokables_, methodName);
    if (!fn)
        Log::Error("Trying to Invoke method: " + name + "." + methodName + " couldn't be called.");
    return fn;
}

void Behaviour::Invoke(const std::string& methodName, float delay) {
    // The overload takes the function by value, so a pending call keeps its own copy even if the
    // name is registered again. The method name is passed along so that CancelInvoke and
    // IsInvoking can refer to it.
    if (const auto* fn = FindInvokable(methodName)) Invoke(*fn, delay, methodName);
}

void Behaviour::Invoke(std::function<void()> fn, float delay, std::string callName) {
    Engine* e = Engine::Current();
    if (!e || torn_) return;
    // The due time is absolute: a delay of 0.3 at time 12.5 gives 12.8. A single call passes 0
    // where a repeating one passes its rate.
    e->invokes().Schedule(this, std::move(callName), std::move(fn), e->time().time + delay, 0.0);
}

void Behaviour::InvokeRepeating(const std::string& methodName, float delay, float rate) {
    if (const auto* fn = FindInvokable(methodName)) InvokeRepeating(*fn, delay, rate, methodName);
}

void Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float rate,
                                std::string callName) {
    Engine* e = Engine::Current();
    if (!e || torn_) return;
    // Written as a negated comparison so that NaN is refused too.
    if (!(rate > 0.00001f)) {
        Log::Error("Invoke repeat rate has to be larger than 0.00001F");
        return;
    }
    e->invokes().Schedule(this, std::move(callName), std::move(fn), e->time().time + delay, rate);
}

void Behaviour::CancelInvoke() {
    if (Engine* e = Engine::Current()) e->invokes().Cancel(this);
}

void Behaviour::CancelInvoke(const std::string& callName) {
    if (Engine* e = Engine::Current()) e->invokes().Cancel(this, callName);
}

bool Behaviour::IsInvoking() const {
    Engine* e = Engine::Current();
    return e && e->invokes().IsInvoking(this);
}

bool Behaviour::IsInvoking(const std::string& callName) const {
    Engine* e = Engine::Current();
    return e && e->invokes().IsInvoking(this, callName);
}

}  // namespace Toffola::Platform
