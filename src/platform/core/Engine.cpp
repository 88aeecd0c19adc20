/*
 * Drives a game frame by frame and manages the life of its objects. RunFrame advances time, passes
 * through physics, Start, Update, routines, delayed calls, LateUpdate and drawing, and ends with
 * destroys, a requested scene load and compaction. Changes of activity, enabled state or tree
 * position lead to SyncBehaviour, which compares the wanted state with the current one and fires
 * Awake, OnEnable or OnDisable. Removed behaviours leave null slots in the registry and frame
 * lists, so index loops survive hooks that add or destroy objects until Compact closes the gaps. A
 * ConstructionScope holds the activation hooks back until a whole tree is built.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/IAudioDevice.h"
#include "platform/core/IInputDevice.h"
#include "platform/core/Log.h"
#include "platform/core/NullAudioDevice.h"
#include "platform/core/NullRenderer.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/core/VirtualClock.h"

namespace Toffola::Platform {
namespace {

// Delays arrive as floats (0.3f is 0.30000001): a microsecond of slack keeps "at or after"
// from slipping a frame.
constexpr double kTimeEpsilon = 1e-6;
constexpr int kTeardownRounds = 8;  // bound for objects made by hooks while a tree is torn down

// Moves ownership of go out of the list and hands it to the caller, who decides when it is freed.
// Compares pointers only; when go is not in the list, returns null and leaves the list as it was.
std::unique_ptr<GameObject> TakeFrom(std::vector<std::unique_ptr<GameObject>>& list,
                                     const GameObject* go) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() != go) continue;
        std::unique_ptr<GameObject> owned = std::move(*it);
        list.erase(it);
        return owned;
    }
    return nullptr;
}

// A snapshot of the roots for loops that run hooks: the scene's own list may change meanwhile, and
// a Ref to a root that a hook destroyed tests false.
std::vector<Ref<GameObject>> RootsOf(const Scene& scene) {
    std::vector<Ref<GameObject>> out;
    for (GameObject* g : scene.GetRootGameObjects())
        out.emplace_back(g);
    return out;
}

}  // namespace

Engine* Engine::current_ = nullptr;

Engine* Engine::Current() {
    return current_;
}

// Both initial scenes get index -1 because neither comes from sceneBuilders_; LoadPendingScene
// passes the position in that list instead.
Engine::Engine(std::unique_ptr<IClock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<VirtualClock>()),
      renderer_(std::make_unique<NullRenderer>()),
      audio_(std::make_unique<NullAudioDevice>()),
      active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    // Engines nest like a stack: each remembers the one it displaced and puts it back on
    // destruction, so they have to be destroyed in reverse order of creation.
    previous_ = current_;
    current_ = this;
}

Engine::~Engine() {
    current_ = this;  // hooks run during teardown reach this engine
    // From here on Destroy ignores requests, which is why the loop below calls
    // DestroyGameObjectNow directly.
    tearingDown_ = true;
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        // OnDestroy hooks may create new roots, so the scene is emptied in rounds; the bound keeps
        // hooks that always create another object from looping forever.
        for (int round = 0; round < kTeardownRounds && scene->rootCount() > 0; ++round)
            for (Ref<GameObject>& r : RootsOf(*scene))
                if (r) DestroyGameObjectNow(r.Get());
    }
    routines_.StopEverything();
    active_.reset();
    persistent_.reset();
    current_ = previous_;
}

// ---- frame -------------------------------------------------------------------------------

void Engine::RunFrame() {
    if (inFrame_) {
        Log::Error("RunFrame called from inside a frame; ignored");
        return;
    }
    // Clears inFrame_ on every way out, an exception included; otherwise all later frames would be
    // refused.
    struct FrameGuard {
        bool& flag;
        explicit FrameGuard(bool& f) : flag(f) { flag = true; }
        ~FrameGuard() { flag = false; }
    } guard(inFrame_);
    current_ = this;
    // 1. time
    double raw = std::max(0.0, clock_->BeginFrame());
    // The cap applies twice: to the raw frame time here and to the scaled time below. With a cap
    // of 0.1 and a time scale of 2, a raw 0.08 gives an unscaled delta of 0.08 but a deltaTime of
    // 0.1, not 0.16.
    double unscaled = std::min(raw, time_.maximumDeltaTime);
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    time_.deltaTime = std::min(unscaled * time_.timeScale, time_.maximumDeltaTime);
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup = clock_->Now();
    routines_.SetClock(time_.time, time_.realtimeSinceStartup);
    routines_.BeginFrame();
    invokes_.BeginFrame();
    RunHooks(FramePhase::Time);
    // 2. physics steps
    RunPhysicsSteps();
    // 3. platform events and input
    if (inputDevice_) inputDevice_->Pump(input_);
    // Runs after Pump so that what the device just delivered counts in this frame. Physics steps
    // came earlier, so FixedUpdate still sees the input state of the frame before.
    input_.BeginFrame();
    RunHooks(FramePhase::Platform);
    // 4. Start
    RunStarts();
    RunHooks(FramePhase::Start);
    // 5. Update
    ForEachLive(Behaviour::kUpdateHook);
    RunHooks(FramePhase::Update);
    // 6. routines
    routines_.ResumeDue(time_.time, time_.realtimeSinceStartup);
    RunHooks(FramePhase::Routines);
    // 7. delayed calls
    invokes_.RunDue(time_.time);
    RunHooks(FramePhase::DelayedCalls);
    // 8. tweens
    RunHooks(FramePhase::Tweens);
    // 9. LateUpdate
    ForEachLive(Behaviour::kLateUpdateHook);
    RunHooks(FramePhase::LateUpdate);
    // 10. drawing
    renderer_->Render();
    RunHooks(FramePhase::Draw);
    // 11. end of frame
    routines_.ResumeEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    // 12. destroys, scene load
    CarryOutDestroys();
    LoadPendingScene();
    // Slots may move only here, when no ForEachLive loop is running over them.
    Compact();
    RunHooks(FramePhase::Cleanup);
}

std::unique_ptr<IInputDevice> Engine::TakeInputDevice() {
    return std::move(inputDevice_);
}

// Turns variable frame time into whole fixed steps and carries the remainder over in accumulator_.
// With a step of 0.02 and a cap of 0.1 at most 5 steps run; the epsilon keeps a quotient a hair
// above 5 from being rounded up to 6. The step is read once, so a change of fixedDeltaTime from a
// hook counts from the next frame.
void Engine::RunPhysicsSteps() {
    const double step = time_.fixedDeltaTime;
    // A capped frame runs at most as many steps as fit in the cap; the excess is dropped.
    const int maxSteps =
        std::max(1, static_cast<int>(std::ceil(time_.maximumDeltaTime / step - kTimeEpsilon)));
    accumulator_ += time_.deltaTime;
    int steps = 0;
    time_.inFixedStep = true;
    while (accumulator_ + kTimeEpsilon >= step && steps < maxSteps) {
        accumulator_ -= step;
        time_.fixedTime += step;
        ++steps;
        ForEachLive(Behaviour::kFixedUpdateHook);
        RunHooks(FramePhase::PhysicsStep);
        routines_.ResumeFixedStep();
    }
    time_.inFixedStep = false;
    // Steps beyond the limit are dropped but the phase within a step is kept: 0.07 left with a
    // step of 0.02 becomes 0.01.
    if (accumulator_ + kTimeEpsilon >= step) accumulator_ = std::fmod(accumulator_, step);
    // The epsilon lets a step run when the accumulator is up to a microsecond short, which leaves
    // it slightly negative.
    if (accumulator_ < 0.0) accumulator_ = 0.0;
}

void Engine::RunStarts() {
    // Index loop: a Start may enable behaviours that start in this same phase.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].Get();
        if (!b || b->started_) continue;
        // Cleared before the live check, so that a behaviour disabled while waiting can be queued
        // again by SyncBehaviour.
        b->startQueued_ = false;
        if (!b->live_) continue;  // queued again at its next OnEnable
        // Set before the call: a Start that disables and re-enables its own behaviour must not
        // queue it a second time. Marking the lists now also lets it receive Update in this same
        // frame.
        b->started_ = true;
        MarkFrameLists(*b);
        Call(*b, &Behaviour::Start, "Start");
    }
    startQueue_.clear();
}

// Calls one per-frame hook on the behaviours whose flag is set. The length is taken once, so
// entries appended by a hook wait for the next pass.
void Engine::ForEachLive(int hook) {
    static constexpr void (Behaviour::*kHooks[kFrameHooks])() = {
        &Behaviour::FixedUpdate, &Behaviour::Update, &Behaviour::LateUpdate};
    static constexpr const char* kNames[kFrameHooks] = {"FixedUpdate", "Update", "LateUpdate"};
    static_assert(Behaviour::kFrameHookCount == kFrameHooks);
    std::vector<Behaviour*>& list = frameLists_[hook];
    const auto bit = static_cast<std::uint8_t>(1u << hook);
    // Behaviours added meanwhile are not started yet; removed ones leave a null slot. By index:
    // the list may grow while a hook runs.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The next live entry (most entries are: memchr only past a gap); the flags may move
        // while a hook runs.
        const std::uint8_t* active = frameActive_[hook].data();
        // Jumps over a run of zero flags: with flags 1 0 0 1, reaching index 1 moves i straight to
        // 3. No further 1 means the pass is over.
        if (!active[i]) {
            const void* next = std::memchr(active + i, 1, n - i);
            if (!next) break;
            i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - active);
        }
        Behaviour* b = list[i];
        if (!b || !b->live_ || !b->started_ || (hook == Behaviour::kUpdateHook && b->updatePaused_))
            continue;
        Call(*b, kHooks[hook], kNames[hook]);
        // A behaviour destroyed by its own hook has left its slot already.
        if (list[i] == b && (b->baseHooks_ & bit) != 0) {
            // A set bit in baseHooks_ after the call shows that the hook is not overridden, so the
            // behaviour leaves this list for good. The slot is nulled rather than erased to keep
            // the other indexes valid.
            list[i] = nullptr;
            frameActive_[hook][i] = 0;
            b->frameSlots_[hook] = -1;
            frameListDirty_[hook] = true;
        }
    }
}

// Visits awoken behaviours on active objects. Enabled state is not tested, so disabled ones are
// told about quit and pause too. Behaviours registered during the loop are not visited.
template <class F>
void Engine::ForEachAwake(const F& f) {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->awoken_ && !b->torn_ && b->gameObject()->activeInHierarchy()) f(*b);
    }
}

// Catches whatever the hook throws and logs it, so one failing behaviour does not cut the frame
// short for the others.
void Engine::Call(Behaviour& b, void (Behaviour::*hook)(), const char* hookName) {
    try {
        (b.*hook)();
    } catch (const std::exception& ex) {
        Log::Error(std::string("Exception in ") + hookName + " of '" + b.name + "': " + ex.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + hookName + " of '" + b.name + "'");
    }
}

void Engine::RunHooks(FramePhase phase) {
    hooks_[static_cast<int>(phase)].Call();
}

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    int p = static_cast<int>(phase);
    // Wrapped so that a throwing hook is logged instead of unwinding through RunFrame. An empty
    // function throws std::bad_function_call when called and is logged the same way.
    auto guarded = [fn = std::move(hook), p]() {
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error("Exception in frame phase " + std::to_string(p) + " hook: " + ex.what());
        } catch (...) {
            Log::Error("Exception in frame phase " + std::to_string(p) + " hook");
        }
    };
    // The id packs the list's own id and the phase: 3 in phase 5 gives 3 * 16 + 5 = 53, and
    // RemovePhaseHook gets back 53 % 16 = 5 and 53 / 16 = 3. This needs kPhases to stay at 16 or
    // below.
    return hooks_[p].Add(std::move(guarded)) * 16 + p;
}

bool Engine::RemovePhaseHook(int id) {
    int p = id % 16;
    if (id <= 0 || p <= 0 || p >= kPhases) return false;
    return hooks_[p].Remove(id / 16);
}

void Engine::RunFor(double seconds) {
    const double end = time_.unscaledTime + seconds;
    // The slack prevents an extra frame when a sum of many small deltas ends just under the
    // target.
    while (time_.unscaledTime + kTimeEpsilon < end)
        RunFrame();
}

bool Engine::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double start = time_.unscaledTime;
    // A condition that already holds returns true without running a frame, even with maxSeconds at
    // 0.
    while (!pred()) {
        if (time_.unscaledTime - start + kTimeEpsilon >= maxSeconds) return false;
        RunFrame();
    }
    return true;
}

void Engine::Run(const std::function<bool()>& keepRunning, double maxSeconds) {
    // Measured on the clock, not on unscaledTime, which falls behind whenever the frame time is
    // capped.
    const double start = clock_->Now();
    while (!quit_ && keepRunning() && (maxSeconds <= 0.0 || clock_->Now() - start < maxSeconds)) {
        RunFrame();
        clock_->PaceFrame(1.0 / targetFrameRate_);
    }
}

void Engine::Quit() {
    if (quit_) return;
    // Set before the hooks run, so a Quit called from OnApplicationQuit returns at once.
    quit_ = true;
    ForEachAwake(
        [this](Behaviour& b) { Call(b, &Behaviour::OnApplicationQuit, "OnApplicationQuit"); });
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    // Stored before the handlers run, so a handler setting the same state again does not notify
    // twice. RunFrame itself does not look at paused_.
    paused_ = paused;
    ForEachAwake([paused](Behaviour& b) {
        try {
            b.OnApplicationPause(paused);
        } catch (const std::exception& ex) {
            Log::Error(std::string("Exception in OnApplicationPause: ") + ex.what());
        }
    });
}

void Engine::SetRenderer(std::unique_ptr<IRenderer> renderer) {
    // Null is replaced by a null device because renderer() and RunFrame dereference the pointer
    // untested. The audio device follows the same rule; the input device may be null and is tested
    // before use.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void Engine::SetAudioDevice(std::unique_ptr<IAudioDevice> audio) {
    audio_ = audio ? std::move(audio) : std::make_unique<NullAudioDevice>();
}

void Engine::SetInputDevice(std::unique_ptr<IInputDevice> device) {
    inputDevice_ = std::move(device);
}

// ---- activation --------------------------------------------------------------------------

Engine::ConstructionScope::ConstructionScope() : engine_(Engine::Current()) {
    if (engine_) ++engine_->constructionDepth_;
}

Engine::ConstructionScope::~ConstructionScope() {
    // Only the outermost scope goes on. The engine was stored at construction, so the count goes
    // down on the engine where it went up, even if another became current meanwhile.
    if (!engine_ || --engine_->constructionDepth_ > 0) return;
    // Moved out first, because the hooks run below may open scopes of their own, which then fill a
    // fresh list. Objects listed twice do no harm: SyncBehaviour acts only on a difference in
    // state.
    std::vector<Ref<GameObject>> built = std::move(engine_->constructed_);
    engine_->constructed_.clear();
    for (Ref<GameObject>& g : built)
        if (g) engine_->SyncSubtree(*g);
}

void Engine::OnComponentAdded(GameObject& go, Component& c) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    // Stored positions let Unregister and MarkFrameLists reach the slots without a search. The
    // behaviour enters all three frame lists with flag 0 and is skipped until it is live and
    // started.
    b->registryIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    for (int h = 0; h < kFrameHooks; ++h) {
        b->frameSlots_[h] = static_cast<int>(frameLists_[h].size());
        frameLists_[h].push_back(b);
        frameActive_[h].push_back(0);
    }
    if (constructionDepth_ > 0) {
        // Comparing with the last entry alone is enough to fold several components added in a row
        // to one object.
        if (constructed_.empty() || constructed_.back().Get() != &go)
            constructed_.emplace_back(&go);
        return;
    }
    SyncBehaviour(*b);
}

void Engine::OnHierarchyChanged(GameObject& go) {
    // The activity flags are updated at once, even inside a construction scope; only the hooks
    // wait.
    RefreshActive(go, go.parent_ ? go.parent_->activeInHierarchy_ : true);
    if (constructionDepth_ > 0) {
        if (constructed_.empty() || constructed_.back().Get() != &go)
            constructed_.emplace_back(&go);
        return;
    }
    SyncSubtree(go);
}

void Engine::OnEnabledChanged(Behaviour& b) {
    if (constructionDepth_ > 0 && b.gameObject()) {
        constructed_.emplace_back(b.gameObject());
        return;
    }
    SyncBehaviour(b);
}

void Engine::RefreshActive(GameObject& go, bool parentActive) {
    // An object is active only if its whole chain of parents is. The result is passed down, so one
    // inactive parent switches off the subtree whatever the children's own activeSelf_ says.
    go.activeInHierarchy_ = go.activeSelf_ && parentActive && !go.destroyed();
    for (auto& child : go.children_)
        RefreshActive(*child, go.activeInHierarchy_);
}

// Gathers behaviours parent before child, leaving out those already torn down. With markDestroyed
// it also flags each game object on the way, which makes RefreshActive report it inactive.
void Engine::CollectBehaviours(GameObject& go, std::vector<Ref<Behaviour>>& out,
                               bool markDestroyed) {
    if (markDestroyed) go.destroyed_ = true;
    for (auto& c : go.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->torn_) out.emplace_back(b);
    for (auto& child : go.children_)
        CollectBehaviours(*child, out, markDestroyed);
}

void Engine::SyncSubtree(GameObject& root) {
    // Snapshot first: hooks may change the tree.
    std::vector<Ref<Behaviour>> list;
    CollectBehaviours(root, list, false);
    for (Ref<Behaviour>& b : list)
        if (b) SyncBehaviour(*b);
}

// Brings one behaviour in line with its object's activity and its own enabled state; calling it
// with nothing changed fires no hook. Awake depends on the object alone, so a disabled behaviour
// on an active object still awakes, but gets OnEnable only once enabled.
void Engine::SyncBehaviour(Behaviour& b) {
    if (b.torn_ || !b.gameObject()) return;
    GameObject& go = *b.gameObject();
    if (go.activeInHierarchy_ && !b.awoken_ && !b.destroyed()) {
        // State flags change before their hook is called, here and below, so a hook that leads
        // back into this method does not fire it again.
        b.awoken_ = true;
        Call(b, &Behaviour::Awake, "Awake");
    }
    // Read again: Awake may have changed it.
    const bool goActive = go.activeInHierarchy_;
    const bool want = goActive && b.enabled_ && b.awoken_ && !b.torn_ && !b.destroyed();
    if (want && !b.live_) {
        b.live_ = true;
        MarkFrameLists(b);
        // Turning a behaviour off and on before its Start must not queue it twice.
        if (!b.started_ && !b.startQueued_) {
            b.startQueued_ = true;
            startQueue_.emplace_back(&b);
        }
        Call(b, &Behaviour::OnEnable, "OnEnable");
    } else if (!want && b.live_) {
        b.live_ = false;
        MarkFrameLists(b);
        Call(b, &Behaviour::OnDisable, "OnDisable");
    }
    // Routines end when the object becomes inactive; disabling just the behaviour leaves them
    // running.
    if (!go.activeInHierarchy_) routines_.StopAll(&b);
}

// Ends the behaviour's routines and delayed calls and gives up its slots. Each slot is checked to
// still hold this behaviour before it is nulled, and the indexes become -1, so a second call
// touches no list.
void Engine::Unregister(Behaviour& b) {
    routines_.StopAll(&b);
    invokes_.Cancel(&b);
    if (b.registryIndex_ >= 0 && static_cast<std::size_t>(b.registryIndex_) < behaviours_.size() &&
        behaviours_[static_cast<std::size_t>(b.registryIndex_)] == &b) {
        behaviours_[static_cast<std::size_t>(b.registryIndex_)] = nullptr;
        registryDirty_ = true;
    }
    b.registryIndex_ = -1;
    for (int h = 0; h < kFrameHooks; ++h) {
        const int slot = b.frameSlots_[h];
        if (slot >= 0 && static_cast<std::size_t>(slot) < frameLists_[h].size() &&
            frameLists_[h][static_cast<std::size_t>(slot)] == &b) {
            frameLists_[h][static_cast<std::size_t>(slot)] = nullptr;
            frameActive_[h][static_cast<std::size_t>(slot)] = 0;
            frameListDirty_[h] = true;
        }
        b.frameSlots_[h] = -1;
    }
}

// Must run after each change to live_, started_ or updatePaused_, since ForEachLive skips by these
// flags. Pausing clears the Update flag only; FixedUpdate and LateUpdate go on. A slot of -1 is
// passed over.
void Engine::MarkFrameLists(const Behaviour& b) {
    const bool on = b.live_ && b.started_;
    for (int h = 0; h < kFrameHooks; ++h) {
        const int slot = b.frameSlots_[h];
        if (slot >= 0 && static_cast<std::size_t>(slot) < frameLists_[h].size() &&
            frameLists_[h][static_cast<std::size_t>(slot)] == &b)
            frameActive_[h][static_cast<std::size_t>(slot)] =
                on && !(h == Behaviour::kUpdateHook && b.updatePaused_) ? 1 : 0;
    }
}

// Closes gaps in place, keeping order: [A, null, B] becomes [A, B], and B's stored slot changes
// from 2 to 1. List, flags and stored slots have to move together.
void Engine::Compact() {
    for (int h = 0; h < kFrameHooks; ++h) {
        if (!frameListDirty_[h]) continue;
        std::vector<Behaviour*>& list = frameLists_[h];
        std::vector<std::uint8_t>& active = frameActive_[h];
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[kept] = list[i];
            active[kept] = active[i];
            list[kept]->frameSlots_[h] = static_cast<int>(kept);
            ++kept;
        }
        list.resize(kept);
        active.resize(kept);
        frameListDirty_[h] = false;
    }
    if (!registryDirty_) return;
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        behaviours_[i]->registryIndex_ = static_cast<int>(i);
    registryDirty_ = false;
}

// ---- lifetime ----------------------------------------------------------------------------

GameObject* Engine::CreateGameObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name), GameObject::CreationKey{});
    GameObject* go = owned.get();
    if (parent) {
        go->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        // A child is owned by its parent's children_ and a root by its scene's roots_;
        // DestroyGameObjectNow looks in the same places to free it.
        go->scene_ = active_.get();
        active_->roots_.push_back(std::move(owned));
    }
    // Set directly, without OnHierarchyChanged, as a new object has no behaviours to notify yet.
    go->activeInHierarchy_ = !go->parent_ || go->parent_->activeInHierarchy_;
    return go;
}

void Engine::Destroy(Object* obj, float delay) {
    if (!obj || obj->destroyed_ || tearingDown_) return;  // teardown frees everything anyway
    // Delays count in scaled time: asked at 10.0 with 0.5, the object goes in the cleanup of the
    // first frame at or after 10.5. A delay of zero or less means the end of the current frame.
    // destroyPending_ stays unset for now, so a later immediate request can overtake.
    if (delay > 0.0f) {
        delayedDestroys_.push_back({Ref<Object>(obj), time_.time + delay});
        return;
    }
    if (obj->destroyPending_) return;
    obj->destroyPending_ = true;
    pendingDestroys_.emplace_back(obj);
}

void Engine::DestroyImmediate(Object* obj) {
    if (obj && !obj->destroyed_) DestroyNow(obj);
}

void Engine::CarryOutDestroys() {
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= time_.time + kTimeEpsilon) {
            // An entry whose object is gone or already pending is simply dropped.
            if (Object* o = delayedDestroys_[i].object.Get(); o && !o->destroyPending_) {
                o->destroyPending_ = true;
                pendingDestroys_.emplace_back(o);
            }
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Index loop: OnDestroy handlers may ask for more destroys; they happen in this same pass.
    for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
        Object* o = pendingDestroys_[i].Get();
        if (o && !o->destroyed_) DestroyNow(o);
    }
    pendingDestroys_.clear();
}

// An object that is neither a game object nor a component is left alone.
void Engine::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyGameObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponentNow(c);
}

// Expects SyncBehaviour to have run first, as it clears live_ without calling OnDisable. torn_ is
// set before OnDestroy so that nothing the hook does can enable or collect the behaviour again.
// One that never awoke gets no OnDestroy.
void Engine::TearDownBehaviour(Behaviour& b) {
    b.torn_ = true;
    b.live_ = false;
    MarkFrameLists(b);
    routines_.StopAll(&b);
    if (b.awoken_) Call(b, &Behaviour::OnDestroy, "OnDestroy");
    Unregister(b);
}

void Engine::DestroyGameObjectNow(GameObject* go) {
    // The whole subtree is marked in the first round, so a hook that destroys this object or a
    // child of it again ends here.
    if (!go || go->destroyed_) return;
    Ref<GameObject> self(go);
    // Rounds: hooks may add children or components to the tree being torn down.
    for (int round = 0; round < kTeardownRounds; ++round) {
        std::vector<Ref<Behaviour>> list;
        CollectBehaviours(*go, list, true);
        if (list.empty()) break;
        // With the tree inactive, SyncBehaviour fires OnDisable on every live behaviour before the
        // first OnDestroy runs.
        RefreshActive(*go, false);
        for (Ref<Behaviour>& b : list)
            if (b) SyncBehaviour(*b);  // OnDisable, routines end
        for (Ref<Behaviour>& b : list)
            if (b && !b->torn_) TearDownBehaviour(*b);
        if (!self) return;  // a hook destroyed it at once
    }
    RefreshActive(*go, false);
    std::unique_ptr<GameObject> owned;
    if (go->parent_)
        owned = TakeFrom(go->parent_->children_, go);
    else if (go->scene_)
        owned = TakeFrom(go->scene_->roots_, go);
    // Not found means it is held elsewhere (never: every object is in a tree); leave it.
    owned.reset();
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Can't destroy Transform component of '" + (go ? go->name : c->name) +
                   "'. If you want to destroy the game object, please call 'Destroy' on the game "
                   "object instead. Destroying the transform component is not allowed.");
        return;
    }
    if (c->destroyed_) return;
    // Set before SyncBehaviour, which then no longer wants the behaviour live and calls OnDisable,
    // and does not awake one that never was.
    c->destroyed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        Ref<Behaviour> keep(b);
        SyncBehaviour(*b);
        if (keep && !b->torn_) TearDownBehaviour(*b);
        // A hook may have freed the component along with its game object, so neither c nor go may
        // be touched after this.
        if (!keep) return;
    }
    if (!go) return;
    for (auto it = go->components_.begin(); it != go->components_.end(); ++it) {
        if (it->get() != c) continue;
        // Taken out of the list before it is freed, so the destructor runs with components_ and
        // lookup_ already free of it.
        std::unique_ptr<Component> owned = std::move(*it);
        go->components_.erase(it);
        go->lookup_ = {};
        return;  // owned frees it here
    }
}

void Engine::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    // Only roots belong to a scene's list, so the request moves the whole tree, even when made for
    // a child or a component.
    while (go->parent_)
        go = go->parent_;
    if (!go->scene_ || go->scene_ == persistent_.get()) return;
    std::unique_ptr<GameObject> owned = TakeFrom(go->scene_->roots_, go);
    if (!owned) return;
    go->scene_ = persistent_.get();
    persistent_->roots_.push_back(std::move(owned));
}

std::vector<Scene*> Engine::loadedScenes() {
    return {active_.get(), persistent_.get()};
}

// ---- scenes and templates ----------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, std::function<void()> builder) {
    // The position in sceneBuilders_ serves as the build index that RequestSceneLoad(int) accepts.
    SetNamed(sceneBuilders_, name, std::move(builder));
}

bool Engine::HasScene(const std::string& name) const {
    return FindNamed(sceneBuilders_, name) != nullptr;
}

void Engine::RequestSceneLoad(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings");
        return;
    }
    // Only noted here and carried out at the end of the frame; of several requests before that,
    // the last one wins.
    pendingScene_ = name;
    scenePending_ = true;
}

void Engine::RequestSceneLoad(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= sceneBuilders_.size()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the build settings");
        return;
    }
    RequestSceneLoad(sceneBuilders_[static_cast<std::size_t>(buildIndex)].first);
}

void Engine::LoadPendingScene() {
    if (!scenePending_) return;
    // Cleared first, so a request made while this load runs is kept for the end of the next frame.
    scenePending_ = false;
    int index = -1;
    std::function<void()> builder;
    for (std::size_t i = 0; i < sceneBuilders_.size(); ++i) {
        if (sceneBuilders_[i].first != pendingScene_) continue;
        index = static_cast<int>(i);
        // Copied, because the builder may register scenes and so move the list's storage while it
        // runs.
        builder = sceneBuilders_[i].second;
    }
    if (index < 0) return;
    for (int round = 0; round < kTeardownRounds && active_->rootCount() > 0; ++round) {
        for (Ref<GameObject>& r : RootsOf(*active_))
            if (r) DestroyGameObjectNow(r.Get());
        // Carries out destroys requested by teardown hooks before the next round counts the roots
        // again.
        CarryOutDestroys();
    }
    active_ = std::make_unique<Scene>(pendingScene_, index);
    {
        // The scope closes before sceneLoaded_ is called, so listeners find Awake and OnEnable
        // done; Start follows in the next frame. A standard exception from the builder is logged
        // and the scene stays with what was built so far.
        ConstructionScope scope;
        try {
            if (builder) builder();
        } catch (const std::exception& ex) {
            Log::Error("Exception while building scene '" + pendingScene_ + "': " + ex.what());
        }
    }
    sceneLoaded_.Call(*active_);
}

void Engine::RegisterTemplate(const std::string& path,
                              std::function<GameObject*(GameObject*)> factory) {
    // Registering a path again replaces the earlier factory.
    templates_[path] = std::move(factory);
}

bool Engine::HasTemplate(const std::string& path) const {
    return templates_.contains(path);
}

GameObject* Engine::InstantiateTemplate(const std::string& path, GameObject* parent) {
    auto it = templates_.find(path);
    if (it == templates_.end()) return nullptr;
    auto factory = it->second;  // a factory may register templates
    // A Ref, because Awake or OnEnable may destroy the object when the scope closes; the caller
    // then gets null, as it does for an unknown path.
    Ref<GameObject> root;
    {
        ConstructionScope scope;
        try {
            root = factory(parent);
        } catch (const std::exception& ex) {
            Log::Error("Exception while building template '" + path + "': " + ex.what());
        }
        if (root) {
            // Names are set while the scope is still open, so Awake already sees the template's
            // name instead of the one the factory gave.
            root->name = Templates::NameOf(path);
            root->templateName = path;
            for (auto& c : root->components_)
                c->name = root->name;
        }
    }
    return root.Get();
}

}  // namespace Toffola::Platform
