#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/Clock.h"
#include "platform/core/FramePhase.h"
#include "platform/core/InputState.h"
#include "platform/core/NamedEntries.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/TimeState.h"
#include "platform/routines/InvokeScheduler.h"
#include "platform/routines/RoutineScheduler.h"

namespace Toffola::Platform {

class Behaviour;
class Component;
class GameObject;
class IAudioDevice;
class IInputDevice;
class IRenderer;
class Object;

// The engine: owns the clock, the scenes and their objects, the routine and delayed-call
// schedulers, the input state and the presentation devices, and runs the frame. One engine is
// current at a time (the one most recently made, until it is destroyed); the static facades
// (Time, Input, SceneManager, Templates, GameObject::Create, ...) act on it.
class Engine {
  public:
    // A virtual clock at 60 frames a second when none is given; null renderer and audio.
    explicit Engine(std::unique_ptr<IClock> clock = nullptr);
    // Destroys every object (OnDisable/OnDestroy run) and every routine; the engine that was
    // current before this one is current again.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // One frame, phases in this order (hooks of a phase run after its own work):
    //  1 time advances (the frame time is capped at maximumDeltaTime)
    //  2 physics steps: while the accumulator holds fixedDeltaTime: FixedUpdate, PhysicsStep
    //    hooks (rigid bodies), WaitForFixedUpdate routines
    //  3 input device pumped, queued input applied, Platform hooks (HTTP client)
    //  4 Start of behaviours not yet started
    //  5 Update
    //  6 routines whose wait is over (seconds scaled, seconds real, next frame, polled waits)
    //  7 delayed calls that are due
    //  8 Tweens hooks
    //  9 LateUpdate
    // 10 renderer, Draw hooks
    // 11 WaitForEndOfFrame routines
    // 12 pending destroys, then a requested scene load, Cleanup hooks
    // Called from inside a frame (a hook or behaviour), it logs an error and does nothing.
    void RunFrame();
    // Runs frames until at least `seconds` of unscaled time have passed.
    void RunFor(double seconds);
    // Runs frames until pred() holds (tested before each frame) or maxSeconds of unscaled time
    // have passed; returns whether it holds.
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds);
    // Runs paced frames (targetFrameRate) until Quit, keepRunning() turning false, or
    // maxSeconds of real time (none when <= 0).
    void Run(const std::function<bool()>& keepRunning, double maxSeconds = 0.0);

    // OnApplicationQuit on every live behaviour, once; Run then returns.
    void Quit();
    bool quitRequested() const { return quit_; }
    // OnApplicationPause(paused) on every live behaviour when the state changes.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    int targetFrameRate() const { return targetFrameRate_; }
    // <= 0 means 60.
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }

    // Hooks of other modules into the fixed phases. A hook added while its phase runs is called
    // from the next round on; one removed is not called again, even in the running round.
    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    bool RemovePhaseHook(int id);

    IClock& clock() { return *clock_; }
    TimeState& time() { return time_; }
    // Time not yet taken by a physics step; kept and restored with a replay's start.
    double physicsAccumulator() const { return accumulator_; }
    void SetPhysicsAccumulator(double seconds) { accumulator_ = seconds; }
    InputState& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }
    IRenderer& renderer() { return *renderer_; }
    IAudioDevice& audio() { return *audio_; }
    IInputDevice* inputDevice() { return inputDevice_.get(); }
    void SetRenderer(std::unique_ptr<IRenderer> renderer);
    void SetAudioDevice(std::unique_ptr<IAudioDevice> audio);
    void SetInputDevice(std::unique_ptr<IInputDevice> device);
    // The input device handed over (none left: nothing is pumped into the frame's input).
    std::unique_ptr<IInputDevice> TakeInputDevice();

    // Scenes and templates (see SceneManager and Templates).
    Scene& activeScene() { return *active_; }
    Scene& dontDestroyOnLoadScene() { return *persistent_; }
    void RegisterScene(const std::string& name, std::function<void()> builder);
    bool HasScene(const std::string& name) const;
    void RequestSceneLoad(const std::string& name);
    void RequestSceneLoad(int buildIndex);
    CallbackList<Scene&>& sceneLoaded() { return sceneLoaded_; }
    void RegisterTemplate(const std::string& path, std::function<GameObject*(GameObject*)> factory);
    bool HasTemplate(const std::string& path) const;
    GameObject* InstantiateTemplate(const std::string& path, GameObject* parent);

    // While a construction scope is open, Awake/OnEnable of objects built or activated in it
    // wait until the outermost scope closes; then they run for each object in creation order.
    // Scene builders and template factories run inside one.
    class ConstructionScope {
      public:
        ConstructionScope();
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

      private:
        Engine* engine_;
    };

    // Object lifetime (Object::Destroy and friends call these).
    GameObject* CreateGameObject(std::string name, GameObject* parent);
    void Destroy(Object* obj, float delay);
    void DestroyImmediate(Object* obj);
    void DontDestroyOnLoad(Object* obj);
    // Every loaded scene, the persistent one last.
    std::vector<Scene*> loadedScenes();

    // Called by GameObject/Behaviour when their state changes.
    void OnComponentAdded(GameObject& go, Component& c);
    void OnHierarchyChanged(GameObject& go);
    void OnEnabledChanged(Behaviour& b);
    void OnUpdatePausedChanged(const Behaviour& b) { MarkFrameLists(b); }
    void Unregister(Behaviour& b);

  private:
    struct DelayedDestroy {
        Ref<Object> object;
        double due;
    };

    void RunHooks(FramePhase phase);
    void RunPhysicsSteps();
    void RunStarts();
    // FixedUpdate, Update or LateUpdate (a Behaviour::FrameHook) on the live, started members
    // of that hook's list.
    void ForEachLive(int hook);
    template <class F>
    void ForEachAwake(const F& f);
    void SyncSubtree(GameObject& root);
    void CollectBehaviours(GameObject& go, std::vector<Ref<Behaviour>>& out, bool markDestroyed);
    void SyncBehaviour(Behaviour& b);
    void RefreshActive(GameObject& go, bool parentActive);
    void CarryOutDestroys();
    void DestroyNow(Object* obj);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void TearDownBehaviour(Behaviour& b);
    void LoadPendingScene();
    void Compact();
    void MarkFrameLists(const Behaviour& b);
    void Call(Behaviour& b, void (Behaviour::*hook)(), const char* hookName);

    static Engine* current_;
    Engine* previous_ = nullptr;  // current when this one was made; current again after it

    std::unique_ptr<IClock> clock_;
    TimeState time_;
    double accumulator_ = 0.0;
    InputState input_;
    RoutineScheduler routines_;
    InvokeScheduler invokes_;
    std::unique_ptr<IRenderer> renderer_;
    std::unique_ptr<IAudioDevice> audio_;
    std::unique_ptr<IInputDevice> inputDevice_;

    std::vector<Behaviour*> behaviours_;  // registry; null slots are compacted at frame end
    bool registryDirty_ = false;
    // Per-frame hook lists in registry order: a behaviour leaves one for good once it turns
    // out not to override that hook, so the frame only visits behaviours with work to do.
    static constexpr int kFrameHooks = 3;
    std::vector<Behaviour*> frameLists_[kFrameHooks];
    // Beside each list: 1 where the behaviour is live and started (and, for Update, not
    // paused), so the frame passes over disabled, pooled and paused ones without touching them
    // (kept by MarkFrameLists).
    std::vector<std::uint8_t> frameActive_[kFrameHooks];
    bool frameListDirty_[kFrameHooks] = {};
    std::vector<Ref<Behaviour>> startQueue_;
    static constexpr int kPhases = 13;  // indexed by FramePhase
    CallbackList<> hooks_[kPhases];

    std::vector<Ref<Object>> pendingDestroys_;
    std::vector<DelayedDestroy> delayedDestroys_;
    int constructionDepth_ = 0;
    std::vector<Ref<GameObject>> constructed_;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    NamedEntries<std::function<void()>> sceneBuilders_;
    std::string pendingScene_;
    bool scenePending_ = false;
    CallbackList<Scene&> sceneLoaded_;
    std::map<std::string, std::function<GameObject*(GameObject*)>> templates_;

    bool quit_ = false;
    bool paused_ = false;
    int targetFrameRate_ = 60;
    bool tearingDown_ = false;
    bool inFrame_ = false;
};

}  // namespace Toffola::Platform
