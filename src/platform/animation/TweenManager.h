#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

#include "platform/animation/Tween.h"
#include "platform/animation/TweenSequence.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace Toffola::Platform {

class Engine;
class Transform;

// The tweens of one engine: slots reused through a free list (handles carry a generation, so a
// handle to an ended tween never reaches its slot's next tween), advanced by the engine's tween
// phase hook. The manager lives in that hook, so it ends with its engine. The Tween, TweenSequence
// and Tweens facades are its only callers.
class TweenManager {
  public:
    enum class Kind : std::uint8_t {
        Move,
        LocalMove,
        Scale,
        Rotate,
        LocalRotate,
        Float,
        Call,
        Sequence
    };

    // The manager of the current engine, made (and hooked into its tween phase) on first use;
    // null without an engine.
    static TweenManager* Current();
    // The same, but never made: null when the current engine has none.
    static TweenManager* Existing();

    TweenManager(Engine& engine, std::uint32_t serial);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Tween MakeTransform(Kind kind, Transform* target, const Vector3& to, float duration,
                        RotateMode mode);
    Tween MakeFloat(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    Tween MakeCall(float delay, std::function<void()> fn, bool ignoreTimeScale);
    TweenSequence MakeSequence();

    // Handle operations (see Tween and TweenSequence).
    bool IsActive(const Tween& h) const { return Find(h) != nullptr; }
    bool IsPlaying(const Tween& h) const;
    bool IsNested(const Tween& h) const;
    void SetEase(const Tween& h, Ease ease, float overshoot);
    void SetDelay(const Tween& h, float seconds);
    void SetLoops(const Tween& h, int loops, LoopType type);
    void SetRelative(const Tween& h, bool relative);
    void SetUpdate(const Tween& h, bool ignoreTimeScale);
    void SetTarget(const Tween& h, Object* target);
    void SetCallback(const Tween& h, int which, std::function<void()> fn);
    void SetPaused(const Tween& h, bool paused);
    void Kill(const Tween& h, bool complete);
    float Duration(const Tween& h) const;
    float Elapsed(const Tween& h) const;
    // Sequence building; `at` < 0 means the end of the timeline, `join` the last start.
    void Insert(const TweenSequence& seq, double at, bool join, const Tween& tween);
    void InsertCallback(const TweenSequence& seq, double at, std::function<void()> fn);
    void AppendInterval(const TweenSequence& seq, double seconds);
    void PrependInterval(const TweenSequence& seq, double seconds);

    int KillTarget(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    int activeCount() const { return liveCount_; }
    int capacity() const { return static_cast<int>(slots_.size()); }
    void Reserve(int tweens);

    // One tween phase: scaled and unscaled frame time, and the frame's number (tweens made in
    // this frame wait for the next).
    void Advance(double deltaTime, double unscaledDeltaTime, std::int64_t frame);

  private:
    static constexpr std::uint32_t kNoTween = std::numeric_limits<std::uint32_t>::max();
    enum class Bound { Unbound, Alive, Dead };

    struct Child {
        std::uint32_t index;  // kNoTween for a callback
        std::uint32_t generation;
        double at;
        std::function<void()> callback;
        bool fired = false;
    };
    struct Slot {
        std::uint32_t generation = 1;
        bool live = false;
        Kind kind = Kind::Call;
        bool paused = false;
        bool started = false;
        bool finished = false;
        bool unscaled = false;
        bool relative = false;
        bool hasTarget = false;
        RotateMode rotateMode = RotateMode::Fast;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        std::uint32_t parent = kNoTween;
        std::int64_t frameCreated = 0;
        float overshoot = TweenEase::kDefaultOvershoot;
        double duration = 0.0;
        double delay = 0.0;
        double elapsed = 0.0;
        int loopIndex = 0;  // sequences: the loop being played
        Ref<Object> target;
        Ref<Transform> transform;
        Vector3 endValue;
        Vector3 from;
        Vector3 change;
        std::function<float()> getter;
        std::function<void(float)> setter;
        std::function<void()> onStart;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
        std::vector<Child> children;
        double lastStart = 0.0;  // sequences: where the last entry went (Join)
    };

    Slot* Find(const Tween& h);
    const Slot* Find(const Tween& h) const;
    // The outermost sequence holding the tween (the tween itself when not nested).
    std::uint32_t Root(std::uint32_t index) const;
    std::uint32_t Allocate(Kind kind);
    Tween HandleOf(std::uint32_t index) const;
    void Release(std::uint32_t index);
    void Reclaim();
    void DropEnded();
    bool Gone(std::uint32_t index, std::uint32_t generation) const;

    double Span(const Slot& s) const;
    Bound BoundState(const Slot& s) const;
    // Plays the tween up to `time` seconds (delay included); true once it has ended (completed,
    // its target gone, or killed meanwhile).
    bool Drive(std::uint32_t index, double time);
    void CaptureStart(Slot& s);
    void Apply(Slot& s, double t);
    bool PlaySequence(std::uint32_t index, double t);
    bool PlayRange(std::uint32_t index, double local);
    void Rewind(std::uint32_t index);
    void Finish(std::uint32_t index, bool complete);
    bool Matches(const Slot& s, const Object* target, const Object* alt) const;

    Engine& engine_;
    const std::uint32_t serial_;
    std::deque<Slot> slots_;             // a deque: slots stay put while callbacks add tweens
    std::vector<std::uint32_t> active_;  // top-level tweens in making order
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> pendingFree_;  // ended; reclaimed when no callback can run
    int liveCount_ = 0;

    // Every engine's own; usually one.
    static std::vector<TweenManager*>& Live();
};

}  // namespace Toffola::Platform
