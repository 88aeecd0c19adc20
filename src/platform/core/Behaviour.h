#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/NamedEntries.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"

namespace Toffola::Platform {

// A component with per-frame hooks, routines and delayed calls. Hooks, in the order the frame
// runs them (see Engine::RunFrame):
//  Awake      once, when added to an object active in the hierarchy, else at its first activation
//             (even when not enabled);
//  OnEnable   each time it becomes enabled and active in the hierarchy;
//  Start      once, in the start phase of the first frame it is enabled and active;
//  FixedUpdate, Update, LateUpdate  while enabled and active, after Start;
//  OnDisable  each time it stops being enabled and active (also before OnDestroy);
//  OnDestroy  once, when destroyed, if Awake ran.
// A hook that throws is logged and the frame goes on.
class Behaviour : public Component {
  public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    // Runs OnEnable/OnDisable when that changes whether the behaviour is live. Disabling does not
    // stop routines or delayed calls.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return live_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine drops a behaviour from a per-frame list the first time it reaches one of
    // these base versions, so an override must not call them (they do nothing anyway).
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnAnimationEvent(const std::string& eventName) { (void)eventName; }

    // Runs the routine at once up to its first wait and returns its handle. The routine ends when
    // this object is deactivated or destroyed, or on StopCoroutine/StopAllCoroutines. Refused
    // (error logged, invalid handle) while the object is inactive in the hierarchy.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Delayed and repeating calls, run in the delayed-call phase (7) of the first later frame at
    // or after their time (scaled). They go on while the object is inactive and end when it is
    // destroyed. A delay of 0 means the next frame.
    // Named methods callable by name: Invoke("ClearDrag", 0.3f) after RegisterInvokable.
    void RegisterInvokable(const std::string& methodName, std::function<void()> fn);
    // Unknown names are logged as errors and schedule nothing.
    void Invoke(const std::string& methodName, float delay);
    void Invoke(std::function<void()> fn, float delay, std::string callName = {});
    // First call after `delay`, then every `rate` seconds (rate must be > 0).
    void InvokeRepeating(const std::string& methodName, float delay, float rate);
    void InvokeRepeating(std::function<void()> fn, float delay, float rate,
                         std::string callName = {});
    void CancelInvoke();
    void CancelInvoke(const std::string& callName);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& callName) const;

  protected:
    Behaviour() = default;

    // While paused the frame does not call Update; the other hooks go on. For a behaviour whose
    // Update has nothing to do until something it watches changes: whatever changes that must
    // resume it. Kept across disabling.
    void PauseUpdate(bool paused);
    bool updatePaused() const { return updatePaused_; }

  private:
    friend class Engine;
    friend class RoutineScheduler;

    // The per-frame hooks, as indices of the engine's lists and bits of baseHooks_.
    enum FrameHook : int { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kFrameHookCount };

    const std::function<void()>* FindInvokable(const std::string& methodName) const;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;         // OnEnable ran and OnDisable has not since
    bool startQueued_ = false;  // waiting in the engine's start list
    bool torn_ = false;         // OnDestroy ran (or was skipped): never live again
    bool updatePaused_ = false;
    int registryIndex_ = -1;
    // Per-frame hook lists of the engine (FixedUpdate, Update, LateUpdate): slot in each, -1
    // when not in it; a bit per hook whose base version ran (no override).
    int frameSlots_[kFrameHookCount] = {-1, -1, -1};
    std::uint8_t baseHooks_ = 0;
    std::vector<std::uint32_t> routineSlots_;
    NamedEntries<std::function<void()>> invokables_;
};

}  // namespace Toffola::Platform
