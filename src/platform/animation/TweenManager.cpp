/*
 * Keeps the tweens of one engine in reusable slots and advances them once a frame from an engine
 * hook. A handle names a slot by index and generation, so releasing the slot makes old handles
 * inert. Advance drives the tweens that stand alone, while a sequence drives its children on its
 * own clock, through PlaySequence and PlayRange back into Drive. Callbacks may make, nest or kill
 * tweens in the middle of this, so a released slot keeps its contents until Reclaim, and the code
 * checks Gone after a callback before it goes on.
 */
#include "platform/animation/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"

namespace Toffola::Platform {
namespace {

// Frame times are sums of floats: a tween counts as at its end within this margin.
constexpr double kEndMargin = 1e-5;

// For these kinds BoundState also looks at the transform itself, so they end with it even when
// SetTarget named another object.
bool IsTransformKind(TweenManager::Kind k) {
    using K = TweenManager::Kind;
    return k == K::Move || k == K::LocalMove || k == K::Scale || k == K::Rotate ||
           k == K::LocalRotate;
}

}  // namespace

// Plain pointers that own nothing: Current adds a manager and the destructor takes it out again.
std::vector<TweenManager*>& TweenManager::Live() {
    static std::vector<TweenManager*> live;
    return live;
}

// Finds the current engine's manager without making one, and answers null when there is no engine
// or no tween was made in it yet.
TweenManager* TweenManager::Existing() {
    Engine* e = Engine::Current();
    for (TweenManager* m : Live())
        if (&m->engine_ == e) return m;
    return nullptr;
}

TweenManager* TweenManager::Current() {
    if (TweenManager* m = Existing()) return m;
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // Counted up before use, so the first manager gets 1 and a default handle, with serial 0,
    // matches none of them.
    static std::uint32_t nextSerial = 0;
    // The hook owns the manager, so the manager goes when the engine drops its hooks.
    auto owner = std::make_shared<TweenManager>(*e, ++nextSerial);
    e->AddPhaseHook(FramePhase::Tweens, [owner] {
        const TimeState& t = owner->engine_.time();
        owner->Advance(t.deltaTime, t.unscaledDeltaTime, t.frameCount);
    });
    Live().push_back(owner.get());
    return owner.get();
}

TweenManager::TweenManager(Engine& engine, std::uint32_t serial)
    : engine_(engine), serial_(serial) {}

TweenManager::~TweenManager() {
    std::erase(Live(), this);
}

// Makes room ahead of time so that later tweens need fewer allocations. The pool only grows: with
// 10 slots, asking for 16 adds indices 10 to 15 as free ones, and asking for 5 adds none.
void TweenManager::Reserve(int tweens) {
    if (tweens <= 0) return;
    const auto n = static_cast<std::size_t>(tweens);
    active_.reserve(n);
    free_.reserve(n);
    pendingFree_.reserve(n);
    while (slots_.size() < n) {
        slots_.emplace_back();
        free_.push_back(static_cast<std::uint32_t>(slots_.size() - 1));
    }
}

std::uint32_t TweenManager::Allocate(Kind kind) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        slots_.emplace_back();
        index = static_cast<std::uint32_t>(slots_.size() - 1);
    }
    Slot& s = slots_[index];
    s.live = true;
    s.kind = kind;
    // Advance compares this with the running frame and leaves the tween alone in the frame it was
    // made, which gives the caller time to finish the chained settings.
    s.frameCreated = engine_.time().frameCount;
    ++liveCount_;
    active_.push_back(index);
    return index;
}

Tween TweenManager::HandleOf(std::uint32_t index) const {
    return Tween(serial_, index, slots_[index].generation);
}

// Ends a tween and, for a sequence, its children. The contents stay in place because this can run
// inside one of the slot's own callbacks, and clearing the slot would destroy the function being
// executed.
void TweenManager::Release(std::uint32_t index) {
    Slot& s = slots_[index];
    // A second release would queue the index twice, and two new tweens could then share one slot.
    if (!s.live) return;
    s.live = false;
    ++s.generation;  // every handle to it is inert from now on
    --liveCount_;
    pendingFree_.push_back(index);
    for (const Child& c : s.children)
        if (c.index != kNoTween && slots_[c.index].generation == c.generation) Release(c.index);
}

// Takes out ended tweens and those that now belong to a sequence. It must come before Reclaim: a
// freed index still listed here would appear twice once its slot is used again, and that tween
// would advance twice a frame.
void TweenManager::DropEnded() {
    std::erase_if(active_, [this](std::uint32_t i) {
        const Slot& s = slots_[i];
        return !s.live || s.parent != kNoTween;
    });
}

void TweenManager::Reclaim() {
    for (std::uint32_t index : pendingFree_) {
        Slot& s = slots_[index];
        // The generation has to survive the reset; starting again from the default would let old
        // handles match a new tween.
        const std::uint32_t generation = s.generation;
        std::vector<Child> children = std::move(s.children);
        children.clear();  // keeps its room for the slot's next sequence
        s = Slot{};
        s.generation = generation;
        s.children = std::move(children);
        free_.push_back(index);
    }
    pendingFree_.clear();
}

// Tells whether a callback ended the tween that the caller was working on, even if its slot holds
// another one by now.
bool TweenManager::Gone(std::uint32_t index, std::uint32_t generation) const {
    const Slot& s = slots_[index];
    return !s.live || s.generation != generation;
}

TweenManager::Slot* TweenManager::Find(const Tween& h) {
    // The serial and the index are checked before the slot is touched. The generation then rules
    // out reuse: after a release raises it from 4 to 5, a handle with 4 finds nothing.
    if (h.serial_ != serial_ || h.index_ >= slots_.size()) return nullptr;
    Slot& s = slots_[h.index_];
    return s.live && s.generation == h.generation_ ? &s : nullptr;
}

const TweenManager::Slot* TweenManager::Find(const Tween& h) const {
    return const_cast<TweenManager*>(this)->Find(h);
}

// Climbs to the outermost sequence. The loop ends because Insert refuses a nesting that would
// close a circle.
std::uint32_t TweenManager::Root(std::uint32_t index) const {
    while (slots_[index].parent != kNoTween)
        index = slots_[index].parent;
    return index;
}

// ---- making ----

Tween TweenManager::MakeTransform(Kind kind, Transform* target, const Vector3& to, float duration,
                                  RotateMode mode) {
    // The empty handle is accepted by all the setters and does nothing, so a chain on a null
    // target still runs through.
    if (!target) return {};
    const std::uint32_t i = Allocate(kind);
    Slot& s = slots_[i];
    s.transform = target;
    s.target = target;
    s.hasTarget = true;
    s.endValue = to;
    // A negative duration counts as zero, and such a tween reaches its end on its first advance
    // after the delay.
    s.duration = std::max(0.0f, duration);
    s.rotateMode = mode;
    return HandleOf(i);
}

Tween TweenManager::MakeFloat(std::function<float()> getter, std::function<void(float)> setter,
                              float to, float duration) {
    const std::uint32_t i = Allocate(Kind::Float);
    Slot& s = slots_[i];
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    // Single numbers travel in x, as the rotation kinds do too, so that Apply needs one
    // calculation for all kinds.
    s.endValue = {to, 0.0f, 0.0f};
    s.duration = std::max(0.0f, duration);
    return HandleOf(i);
}

Tween TweenManager::MakeCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    const std::uint32_t i = Allocate(Kind::Call);
    Slot& s = slots_[i];
    // The wait is stored as the duration: fn runs as the completion callback when it is over, and
    // Span counts the wait when the call is put into a sequence.
    s.duration = std::max(0.0f, delay);
    s.onComplete = std::move(fn);
    s.unscaled = ignoreTimeScale;
    s.ease = Ease::Linear;
    return HandleOf(i);
}

TweenSequence TweenManager::MakeSequence() {
    const std::uint32_t i = Allocate(Kind::Sequence);
    slots_[i].ease = Ease::Linear;
    return TweenSequence(serial_, i, slots_[i].generation);
}

// ---- settings ----

bool TweenManager::IsPlaying(const Tween& h) const {
    const Slot* s = Find(h);
    // Pausing is recorded on the outermost sequence, so that is where it is read.
    return s && !slots_[Root(h.index_)].paused;
}

bool TweenManager::IsNested(const Tween& h) const {
    const Slot* s = Find(h);
    return s && s->parent != kNoTween;
}

void TweenManager::SetEase(const Tween& h, Ease ease, float overshoot) {
    if (Slot* s = Find(h)) {
        s->ease = ease;
        s->overshoot = overshoot;
    }
}

void TweenManager::SetDelay(const Tween& h, float seconds) {
    if (Slot* s = Find(h)) s->delay = std::max(0.0f, seconds);
}

void TweenManager::SetLoops(const Tween& h, int loops, LoopType type) {
    if (Slot* s = Find(h)) {
        // Any negative count becomes -1, for ever, and 0 becomes 1.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
}

void TweenManager::SetRelative(const Tween& h, bool relative) {
    if (Slot* s = Find(h)) s->relative = relative;
}

void TweenManager::SetUpdate(const Tween& h, bool ignoreTimeScale) {
    if (Slot* s = Find(h)) s->unscaled = ignoreTimeScale;
}

void TweenManager::SetTarget(const Tween& h, Object* target) {
    Slot* s = Find(h);
    if (!s) return;
    // Without a target of its own a transform tween counts as its transform's.
    if (!target && IsTransformKind(s->kind)) target = s->transform.Get();
    s->target = target;
    // Remembers that a target was given, since an empty reference alone could mean either no
    // target or a destroyed one.
    s->hasTarget = target != nullptr;
}

void TweenManager::SetCallback(const Tween& h, int which, std::function<void()> fn) {
    Slot* s = Find(h);
    if (!s) return;
    if (which == 0) s->onStart = std::move(fn);
    if (which == 1) s->onUpdate = std::move(fn);
    if (which == 2) s->onComplete = std::move(fn);
}

void TweenManager::SetPaused(const Tween& h, bool paused) {
    if (Find(h)) slots_[Root(h.index_)].paused = paused;
}

float TweenManager::Duration(const Tween& h) const {
    const Slot* s = Find(h);
    return s ? static_cast<float>(s->duration) : 0.0f;
}

float TweenManager::Elapsed(const Tween& h) const {
    const Slot* s = Find(h);
    return s ? static_cast<float>(s->elapsed) : 0.0f;
}

// ---- sequences ----

void TweenManager::Insert(const TweenSequence& seq, double at, bool join, const Tween& tween) {
    Slot* s = Find(seq);
    Slot* t = Find(tween);
    if (!s || !t) return;
    // The last test catches putting an outer sequence into one nested inside it. That would make a
    // circle of parents, which Root would follow without end.
    if (t == s || t->parent != kNoTween || Root(seq.index_) == tween.index_) {
        Log::Error("Tween: a tween can go into one sequence only, and not into itself");
        return;
    }
    // With a duration of 2 and the last item starting at 0.5, a join starts at 0.5, a negative
    // position at 2 and a position of 1 at 1.
    const double start = join ? s->lastStart : (at < 0.0 ? s->duration : at);
    // Set before Span is asked below: as a child, an endless tween counts as a single loop, where
    // otherwise the sequence would become infinitely long.
    t->parent = seq.index_;
    t->elapsed = 0.0;
    t->started = false;
    t->finished = false;
    t->paused = false;
    s->children.push_back({tween.index_, tween.generation_, start, {}, false});
    s->lastStart = start;
    s->duration = std::max(s->duration, start + Span(*t));
}

void TweenManager::InsertCallback(const TweenSequence& seq, double at, std::function<void()> fn) {
    Slot* s = Find(seq);
    if (!s) return;
    const double start = at < 0.0 ? s->duration : at;
    s->children.push_back({kNoTween, 0, start, std::move(fn), false});
    s->lastStart = start;
    s->duration = std::max(s->duration, start);
}

void TweenManager::AppendInterval(const TweenSequence& seq, double seconds) {
    if (Slot* s = Find(seq)) {
        // An item joined after the interval starts where the interval does. With a duration of 2
        // and 1 second added, that is 2, while the next appended item starts at 3.
        s->lastStart = s->duration;
        s->duration += std::max(0.0, seconds);
    }
}

void TweenManager::PrependInterval(const TweenSequence& seq, double seconds) {
    Slot* s = Find(seq);
    if (!s || seconds <= 0.0) return;
    // Everything already placed moves back together, the mark for the next join included, so the
    // items keep their distances.
    for (Child& c : s->children)
        c.at += seconds;
    s->lastStart += seconds;
    s->duration += seconds;
}

// ---- playing ----

double TweenManager::Span(const Slot& s) const {
    // A tween that repeats for ever plays once inside a sequence, and so does one of no length.
    const bool forever = s.loops < 0 && s.parent == kNoTween && s.duration > 0.0;
    if (forever) return std::numeric_limits<double>::infinity();
    // All loops together, without the delay: 0.5 seconds with 3 loops gives 1.5.
    return s.duration * std::max(1, s.loops);
}

// Decides whether a tween still has something to work on. Dead makes Drive end it without
// callbacks; Unbound means that no object's destruction ends it.
TweenManager::Bound TweenManager::BoundState(const Slot& s) const {
    if (IsTransformKind(s.kind) && !s.transform) return Bound::Dead;
    if (s.hasTarget) return s.target ? Bound::Alive : Bound::Dead;
    if (s.kind != Kind::Sequence) return Bound::Unbound;
    // A sequence of its own is bound to its tweens' targets: it ends once all of them are gone.
    bool alive = false;
    bool dead = false;
    for (const Child& c : s.children) {
        if (c.index == kNoTween || slots_[c.index].generation != c.generation) continue;
        switch (BoundState(slots_[c.index])) {
            case Bound::Unbound:
                // One child without a target is enough to keep the whole sequence going, whatever
                // became of the others.
                return Bound::Unbound;
            case Bound::Alive:
                alive = true;
                break;
            case Bound::Dead:
                dead = true;
                break;
        }
    }
    if (alive) return Bound::Alive;
    // A sequence that is empty or holds only callbacks has no target to lose.
    return dead ? Bound::Dead : Bound::Unbound;
}

// Reads the start value when the tween first plays, not when it is made, so it picks up what
// earlier tweens have done by then. Drive calls it once; later loops keep the same start.
void TweenManager::CaptureStart(Slot& s) {
    Transform* tr = s.transform.Get();
    switch (s.kind) {
        case Kind::Move:
            s.from = tr->position();
            break;
        case Kind::LocalMove:
            s.from = tr->localPosition();
            break;
        case Kind::Scale:
            s.from = tr->localScale();
            break;
        case Kind::Rotate:
            s.from = {tr->rotation(), 0.0f, 0.0f};
            break;
        case Kind::LocalRotate:
            s.from = {tr->localRotation(), 0.0f, 0.0f};
            break;
        case Kind::Float:
            s.from = {s.getter ? s.getter() : 0.0f, 0.0f, 0.0f};
            break;
        case Kind::Call:
        case Kind::Sequence:
            return;
    }
    s.change = s.relative ? s.endValue : s.endValue - s.from;
    const bool rotation = s.kind == Kind::Rotate || s.kind == Kind::LocalRotate;
    // From 350 to 10 the plain difference is -340, which FastBeyond360 keeps. Fast turns the short
    // way of 20 instead, and LocalAxisAdd turns by 10 from the start.
    if (rotation && !s.relative) {
        if (s.rotateMode == RotateMode::Fast)
            s.change.x = Mathf::DeltaAngle(s.from.x, s.endValue.x);
        else if (s.rotateMode == RotateMode::LocalAxisAdd)
            s.change.x = s.endValue.x;
    }
}

// Sets the value for t seconds of play, counted over all loops and without the delay.
void TweenManager::Apply(Slot& s, double t) {
    if (s.kind == Kind::Call) return;
    int loop = 0;
    double local = t;
    if (s.duration > 0.0) {
        loop = static_cast<int>(std::floor(t / s.duration));
        local = t - loop * s.duration;
        // The exact end belongs to the last loop, not to the start of another. With a duration of
        // 2 and 3 loops, t = 5 is halfway through loop 2, and t = 6 becomes the end of loop 2
        // instead of the start of loop 3.
        if (s.loops >= 0 && loop >= std::max(1, s.loops)) {
            loop = std::max(1, s.loops) - 1;
            local = s.duration;
        }
    }
    float p = s.duration > 0.0 ? static_cast<float>(local / s.duration) : 1.0f;
    // Odd loops run backwards, so a Yoyo tween with two loops ends where it began.
    if (s.loopType == LoopType::Yoyo && loop % 2 == 1) p = 1.0f - p;
    const float e = TweenEase::Evaluate(s.ease, p, s.overshoot);
    Vector3 base = s.from;
    // Each loop already played moves the base by the full change: from 0 with a change of 10, loop
    // 2 runs from 20 to 30.
    if (s.loopType == LoopType::Incremental) base += s.change * static_cast<float>(loop);
    const Vector3 v = base + s.change * e;
    Transform* tr = s.transform.Get();
    switch (s.kind) {
        case Kind::Move:
            tr->SetPosition(v);
            break;
        case Kind::LocalMove:
            tr->SetLocalPosition(v);
            break;
        case Kind::Scale:
            tr->SetLocalScale(v);
            break;
        case Kind::Rotate:
            tr->SetRotation(v.x);
            break;
        case Kind::LocalRotate:
            tr->SetLocalRotation(v.x);
            break;
        case Kind::Float:
            if (s.setter) s.setter(v.x);
            break;
        case Kind::Call:
        case Kind::Sequence:
            break;
    }
}

// Brings a tween to an absolute time that includes its delay. True means there is nothing more to
// play: it is done, its target is gone or a callback released it.
bool TweenManager::Drive(std::uint32_t index, double time) {
    Slot& s = slots_[index];
    if (!s.live || s.finished) return true;
    const std::uint32_t generation = s.generation;
    s.elapsed = time;
    double t = time - s.delay;
    if (t < 0.0) return false;
    if (BoundState(s) == Bound::Dead) {
        s.finished = true;  // silently: no callbacks once the target is gone
        return true;
    }
    if (!s.started) {
        // Set before the callback, so that completing the tween from inside onStart does not start
        // it a second time.
        s.started = true;
        CaptureStart(s);
        if (s.onStart) {
            s.onStart();
            if (Gone(index, generation)) return true;
        }
    }
    const double span = Span(s);
    const bool done = t >= span - kEndMargin;
    // Snaps to the exact end, so the final value is not off by the margin.
    if (done) t = span;
    if (s.kind == Kind::Sequence) {
        if (!PlaySequence(index, t)) return true;
    } else {
        Apply(s, t);
    }
    if (s.onUpdate) {
        s.onUpdate();
        if (Gone(index, generation)) return true;
    }
    if (done) {
        // Set before the callback: a Kill with complete from inside onComplete comes back here and
        // returns at once instead of calling it again.
        s.finished = true;
        if (s.onComplete) s.onComplete();
    }
    return done;
}

// Turns time over all loops into time within one loop and plays the children up to it. False means
// that a callback released the sequence.
bool TweenManager::PlaySequence(std::uint32_t index, double t) {
    Slot& s = slots_[index];
    if (s.duration <= 0.0) return PlayRange(index, 0.0);
    const int loops = s.loops < 0 ? std::numeric_limits<int>::max() : std::max(1, s.loops);
    int loop = static_cast<int>(std::floor(t / s.duration));
    double local = t - loop * s.duration;
    if (loop >= loops) {
        loop = loops - 1;
        local = s.duration;
    }
    // A long frame can pass several loops. Each is played to its end and rewound, so its callbacks
    // are not lost: with a duration of 1, a jump from 0 to 2.5 plays two full loops and then half
    // of the third.
    while (s.loopIndex < loop) {
        if (!PlayRange(index, s.duration)) return false;
        Rewind(index);
        ++s.loopIndex;
    }
    return PlayRange(index, local);
}

// Visits the children in the order they were added, not by start time, and lets those already
// finished return at once from Drive.
bool TweenManager::PlayRange(std::uint32_t index, double local) {
    const std::uint32_t generation = slots_[index].generation;
    // By index: a callback may add to this sequence, which can move its children.
    for (std::size_t i = 0; i < slots_[index].children.size(); ++i) {
        Child& c = slots_[index].children[i];
        if (local < c.at - kEndMargin) continue;
        if (c.index == kNoTween) {
            if (c.fired) continue;
            c.fired = true;
            // Moved out while it runs, because adding to the sequence from inside may move the
            // children and the function with them. It is put back afterwards for the next loop.
            std::function<void()> fn = std::move(c.callback);
            if (fn) fn();
            if (Gone(index, generation)) return false;
            slots_[index].children[i].callback = std::move(fn);
            continue;
        }
        if (slots_[c.index].generation != c.generation) continue;
        // The child gets time on its own clock: starting at 1.5, it is driven to 0.5 when the
        // sequence is at 2.
        Drive(c.index, std::max(0.0, local - c.at));
        if (Gone(index, generation)) return false;
    }
    return true;
}

// Prepares the children for another loop. It leaves started set, so their start values are kept
// and onStart is not called again.
void TweenManager::Rewind(std::uint32_t index) {
    for (Child& c : slots_[index].children) {
        c.fired = false;
        if (c.index == kNoTween || slots_[c.index].generation != c.generation) continue;
        Slot& child = slots_[c.index];
        child.finished = false;
        child.elapsed = 0.0;
        child.loopIndex = 0;
        if (child.kind == Kind::Sequence) Rewind(c.index);
    }
}

// Ends a tween that stands alone. To complete, it is driven to its last moment: a delay of 1 and
// two loops of 2 seconds make 5. An endless one has no such moment and is just released.
void TweenManager::Finish(std::uint32_t index, bool complete) {
    const std::uint32_t generation = slots_[index].generation;
    const Slot& s = slots_[index];
    if (complete && std::isfinite(Span(s))) Drive(index, s.delay + Span(s));
    if (!Gone(index, generation)) Release(index);
}

void TweenManager::Kill(const Tween& h, bool complete) {
    // Killing a nested tween ends the whole sequence around it.
    if (Find(h)) Finish(Root(h.index_), complete);
}

void TweenManager::Advance(double deltaTime, double unscaledDeltaTime, std::int64_t frame) {
    // Clears out what was killed or nested since the last frame, before the number of tweens is
    // taken.
    DropEnded();
    Reclaim();
    // Tweens made while this runs are appended and wait for the next frame.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = active_[i];
        Slot& s = slots_[index];
        if (!s.live || s.parent != kNoTween || s.paused || s.frameCreated == frame) continue;
        const std::uint32_t generation = s.generation;
        const double step = s.unscaled ? unscaledDeltaTime : deltaTime;
        // A callback may have released the tween and its slot during Drive, so the generation is
        // checked before releasing it here.
        if (Drive(index, s.elapsed + step) && !Gone(index, generation)) Release(index);
    }
    DropEnded();
    Reclaim();
}

// ---- by target ----

bool TweenManager::Matches(const Slot& s, const Object* target, const Object* alt) const {
    // A sequence matches through its own target or that of a child at any depth. This is why
    // ending one object's tweens ends each sequence that contains one of them, as a whole.
    if (s.hasTarget) {
        const Object* t = s.target.Get();
        if (t && (t == target || t == alt)) return true;
    }
    for (const Child& c : s.children)
        if (c.index != kNoTween && slots_[c.index].generation == c.generation &&
            Matches(slots_[c.index], target, alt))
            return true;
    return false;
}

namespace {

// A game object and its transform name one target.
const Object* OtherHalf(const Object* target) {
    if (auto* go = dynamic_cast<const GameObject*>(target)) return go->transform();
    if (auto* tr = dynamic_cast<const Transform*>(target)) return tr->gameObject();
    return nullptr;
}

}  // namespace

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    const Object* alt = OtherHalf(target);
    int killed = 0;
    // Taken up front, so tweens made by completion callbacks during the loop are spared. The list
    // does not shrink meanwhile, as only Advance removes entries from it.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = active_[i];
        const Slot& s = slots_[index];
        // Checked anew for each entry, since finishing an earlier one may have run a callback that
        // ended this one.
        if (!s.live || s.parent != kNoTween || !Matches(s, target, alt)) continue;
        Finish(index, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    // Counts outermost tweens: a sequence is one, however many children it holds.
    int killed = 0;
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = active_[i];
        if (!slots_[index].live || slots_[index].parent != kNoTween) continue;
        Finish(index, complete);
        ++killed;
    }
    return killed;
}

// Paused tweens and those still in their delay count as well.
bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const Object* alt = OtherHalf(target);
    for (std::uint32_t index : active_) {
        const Slot& s = slots_[index];
        if (s.live && s.parent == kNoTween && Matches(s, target, alt)) return true;
    }
    return false;
}

}  // namespace Toffola::Platform
