/*
 * Runs coroutines in slots and wakes them when their waits come due. Start resumes a routine at
 * once; its awaiters then register the suspended frame and queue an entry, which Resume later
 * honours only if the slot is still waiting at the same generation. BeginFrame has to come before
 * ResumeDue, since it moves incoming waits into the queues that ResumeDue reads. Stopping a
 * running routine only flags it, and Resume finishes it once control is back.
 */
#include "platform/routines/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/routines/Routine.h"

namespace Toffola::Platform {
namespace {

// Delays arrive as floats (0.3f is 0.30000001): a microsecond of slack keeps "at or after"
// from slipping a frame.
constexpr double kTimeEpsilon = 1e-6;

// The standard heap functions keep the greatest element in front, so this reversed order puts the
// earliest due there. On equal times the lower seq wins: of seq 4 and 7, both due at 2.0, 4
// resumes first.
bool Later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

template <class T>
void Append(std::vector<T>& to, std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
    from.clear();
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

void RoutineScheduler::StopEverything() {
    // The size is read on each pass because destructors run by Finish may start routines and grow
    // slots_.
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].state == State::Free) continue;
        if (slots_[i].state == State::Running) {
            slots_[i].stopRequested = true;
            Detach(i);
        } else {
            Finish(i);
        }
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner) {
    if (!routine.valid()) return {};
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Routine::Handle h = routine.Release();
    h.promise().scheduler = this;
    h.promise().slot = index;
    Slot& s = slots_[index];
    s.top = h;
    s.current = h;
    s.owner = owner;
    // Resume ignores a slot that is not Waiting, so a new routine begins in that state.
    s.state = State::Waiting;
    s.stopRequested = false;
    ++live_;
    if (owner) owner->routineSlots_.push_back(index);
    // Built before the first run, which may grow slots_ and leave s dangling, or end the routine
    // and raise the generation; the handle then simply reports not running.
    RoutineHandle handle{index, s.generation};
    Resume({index, s.generation});
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle.valid() || handle.slot >= slots_.size()) return false;
    const Slot& s = slots_[handle.slot];
    // A routine asked to stop counts as ended at once, although its frame lives until control
    // returns to Resume.
    return s.generation == handle.generation && s.state != State::Free && s.state != State::Done &&
           !s.stopRequested;
}

Behaviour* RoutineScheduler::OwnerOf(RoutineHandle handle) const {
    return IsRunning(handle) ? slots_[handle.slot].owner : nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    if (slots_[handle.slot].state == State::Running) {
        // It stopped itself: destroyed when it reaches its next wait. Its owner may be gone
        // by then, so the slot forgets it now.
        slots_[handle.slot].stopRequested = true;
        Detach(handle.slot);
    } else {
        Finish(handle.slot);
    }
}

void RoutineScheduler::Detach(std::uint32_t index) {
    Slot& s = slots_[index];
    if (s.owner) std::erase(s.owner->routineSlots_, index);
    s.owner = nullptr;
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    if (!owner || owner->routineSlots_.empty()) return;
    // Copied because Detach erases from the owner's list during the loop. Destructors run by
    // Finish may also free or reuse a later slot, hence the owner and state test.
    std::vector<std::uint32_t> mine = owner->routineSlots_;
    for (std::uint32_t index : mine) {
        Slot& s = slots_[index];
        if (s.owner != owner || s.state == State::Free) continue;
        if (s.state == State::Running) {
            s.stopRequested = true;
            Detach(index);
        } else {
            Finish(index);
        }
    }
}

// Destroying top is enough for a whole chain, as a nested routine is owned by the awaiter inside
// its caller's frame.
void RoutineScheduler::Finish(std::uint32_t index) {
    Slot& s = slots_[index];
    std::coroutine_handle<> top = s.top;
    Detach(index);
    // The new generation makes old handles and queued entries stale: once slot 3 ends at
    // generation 5 it holds 6, so an entry {3, 5} is dropped when met.
    s = Slot{{}, {}, nullptr, s.generation + 1, State::Free, false};
    freeSlots_.push_back(index);
    --live_;
    // Last: destroying the frame runs destructors of its locals, which may call back in.
    if (top) top.destroy();
}

// h is the frame that suspended, which may be a nested one rather than top; it is the one to
// resume.
RoutineScheduler::Entry RoutineScheduler::Register(std::uint32_t slot, std::coroutine_handle<> h) {
    Slot& s = slots_[slot];
    s.current = h;
    s.state = State::Waiting;
    return {slot, s.generation};
}

void RoutineScheduler::SetCurrent(std::uint32_t slot, std::coroutine_handle<> h) {
    slots_[slot].current = h;
}

// Only marks the slot: this is called at final suspend, inside the resume() call, and Resume
// destroys the chain after that returns.
void RoutineScheduler::MarkDone(std::uint32_t slot) {
    slots_[slot].state = State::Done;
}

bool RoutineScheduler::Waiting(const Entry& e) const {
    const Slot& s = slots_[e.slot];
    return s.generation == e.generation && s.state == State::Waiting;
}

void RoutineScheduler::Resume(Entry e) {
    if (!Waiting(e)) return;
    slots_[e.slot].state = State::Running;
    // Returns when the chain reaches its next wait or ends; nested routines start and finish
    // inside this one call.
    slots_[e.slot].current.resume();
    // The vector may have grown while the routine ran.
    Slot& s = slots_[e.slot];
    if (s.generation != e.generation) return;
    if (s.state == State::Done || s.stopRequested) Finish(e.slot);
}

void RoutineScheduler::WaitNextFrame(std::uint32_t slot, std::coroutine_handle<> h) {
    nextFrameIncoming_.push_back(Register(slot, h));
}

void RoutineScheduler::WaitSeconds(std::uint32_t slot, std::coroutine_handle<> h, double seconds,
                                   bool realtime) {
    Entry e = Register(slot, h);
    // At time 10.0 a wait of 0.3f is due just past 10.3, and a frame at 10.3 still meets it thanks
    // to kTimeEpsilon.
    TimedEntry t{(realtime ? realtime_ : time_) + seconds, seq_++, e.slot, e.generation};
    (realtime ? realtimeIncoming_ : scaledIncoming_).push_back(t);
}

void RoutineScheduler::WaitFixedStep(std::uint32_t slot, std::coroutine_handle<> h) {
    // Needs no incoming list because ResumeList swaps the queue out first, so a wait begun before
    // this frame's step can still catch that step.
    fixed_.push_back(Register(slot, h));
}

void RoutineScheduler::WaitEndOfFrame(std::uint32_t slot, std::coroutine_handle<> h) {
    endOfFrame_.push_back(Register(slot, h));
}

void RoutineScheduler::WaitPoll(std::uint32_t slot, std::coroutine_handle<> h, PollFn keepWaiting,
                                void* target) {
    Entry e = Register(slot, h);
    pollsIncoming_.push_back({e.slot, e.generation, keepWaiting, target});
}

void RoutineScheduler::BeginFrame() {
    Append(nextFrame_, nextFrameIncoming_);
    Append(polls_, pollsIncoming_);
    for (const TimedEntry& t : scaledIncoming_) {
        scaled_.push_back(t);
        std::push_heap(scaled_.begin(), scaled_.end(), Later<TimedEntry, TimedEntry>);
    }
    scaledIncoming_.clear();
    for (const TimedEntry& t : realtimeIncoming_) {
        realtime_q_.push_back(t);
        std::push_heap(realtime_q_.begin(), realtime_q_.end(), Later<TimedEntry, TimedEntry>);
    }
    realtimeIncoming_.clear();
}

void RoutineScheduler::ResumeTimed(std::vector<TimedEntry>& heap, double now) {
    // A resumed routine that waits again, even for zero seconds, lands in an incoming list, so it
    // cannot keep this loop going.
    while (!heap.empty() && heap.front().due <= now + kTimeEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), Later<TimedEntry, TimedEntry>);
        TimedEntry t = heap.back();
        heap.pop_back();
        Resume({t.slot, t.generation});
    }
}

void RoutineScheduler::ResumeList(std::vector<Entry>& list, std::vector<Entry>& scratch) {
    // Waits begun while the list is being resumed go to the fresh list: a later round.
    scratch.swap(list);
    for (const Entry& e : scratch)
        Resume(e);
    scratch.clear();
}

void RoutineScheduler::ResumeDue(double time, double realtime) {
    // The clocks are set first so that waits begun by the routines resumed below count from this
    // frame's time.
    time_ = time;
    realtime_ = realtime;
    ResumeTimed(scaled_, time);
    ResumeTimed(realtime_q_, realtime);

    // Next-frame waits begun now go to the incoming list, so iterating by index is safe.
    for (std::size_t i = 0; i < nextFrame_.size(); ++i)
        Resume(nextFrame_[i]);
    nextFrame_.clear();

    // Polled waits: test each once, keep those still waiting in place.
    std::size_t kept = 0;
    // Kept entries slide down over finished ones: with A and C still waiting and B done, C moves
    // to index 1 and the list shrinks to 2.
    for (std::size_t i = 0; i < polls_.size(); ++i) {
        PollEntry p = polls_[i];
        if (!Waiting({p.slot, p.generation})) continue;
        bool keep;
        try {
            keep = p.keepWaiting(p.target);
        } catch (const std::exception& ex) {
            Log::Error(std::string("Exception in routine wait: ") + ex.what());
            // A throwing predicate ends its routine, and the entry is dropped because kept does
            // not advance.
            Finish(p.slot);
            continue;
        } catch (...) {
            Log::Error("Exception in routine wait");
            Finish(p.slot);
            continue;
        }
        if (keep)
            polls_[kept++] = p;
        else
            Resume({p.slot, p.generation});
    }
    polls_.resize(kept);
}

void RoutineScheduler::ResumeFixedStep() {
    ResumeList(fixed_, fixedScratch_);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeList(endOfFrame_, endOfFrameScratch_);
}

}  // namespace Toffola::Platform
