#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/routines/RoutineHandle.h"

namespace Toffola::Platform {

class Behaviour;
class Routine;

// Runs the routines of one engine. Each started routine owns a slot; every wait is a small entry
// {slot, generation} in the queue of its kind, so stopping a routine only bumps its slot's
// generation and stale entries are dropped when met. Queues keep their capacity: the steady path
// does not allocate. Waits begun during a frame join their queue at the start of the next frame
// (BeginFrame), which is what keeps "never in the frame the wait began" true.
class RoutineScheduler {
  public:
    using PollFn = bool (*)(void* target);  // returns keepWaiting

    RoutineScheduler() = default;
    ~RoutineScheduler();  // destroys the frames of routines still live
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine and runs it at once up to its first wait. owner may be null (a routine of
    // the engine's own). Returns an invalid handle for an empty routine.
    RoutineHandle Start(Routine routine, Behaviour* owner);
    // Ends the routine: its frame (and those of nested routines) is destroyed, never resumed. A
    // routine that is running (it stopped itself) is destroyed at its next wait.
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour* owner);
    bool IsRunning(RoutineHandle handle) const;
    // Owner of a live routine, null otherwise.
    Behaviour* OwnerOf(RoutineHandle handle) const;
    std::size_t liveCount() const { return live_; }
    // Stops every routine (engine teardown).
    void StopEverything();

    // Frame driving, called by the engine.
    void BeginFrame();
    void ResumeFixedStep();
    void ResumeDue(double time, double realtime);
    void ResumeEndOfFrame();

    // Used by the awaiters of Routine: record the waiting frame `h` of slot `slot`.
    void WaitNextFrame(std::uint32_t slot, std::coroutine_handle<> h);
    void WaitSeconds(std::uint32_t slot, std::coroutine_handle<> h, double seconds, bool realtime);
    void WaitFixedStep(std::uint32_t slot, std::coroutine_handle<> h);
    void WaitEndOfFrame(std::uint32_t slot, std::coroutine_handle<> h);
    void WaitPoll(std::uint32_t slot, std::coroutine_handle<> h, PollFn keepWaiting, void* target);
    void SetCurrent(std::uint32_t slot, std::coroutine_handle<> h);
    // The routine chain of `slot` has ended (top finished or a body threw).
    void MarkDone(std::uint32_t slot);
    void SetClock(double time, double realtime) {
        time_ = time;
        realtime_ = realtime;
    }

  private:
    enum class State : std::uint8_t { Free, Running, Waiting, Done };
    struct Slot {
        std::coroutine_handle<> top;
        std::coroutine_handle<> current;
        Behaviour* owner = nullptr;
        std::uint32_t generation = 0;
        State state = State::Free;
        bool stopRequested = false;
    };
    struct Entry {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    struct TimedEntry {
        double due;
        std::uint64_t seq;  // keeps equal due times in waiting order
        std::uint32_t slot;
        std::uint32_t generation;
    };
    struct PollEntry {
        std::uint32_t slot;
        std::uint32_t generation;
        PollFn keepWaiting;
        void* target;
    };

    Entry Register(std::uint32_t slot, std::coroutine_handle<> h);
    bool Waiting(const Entry& e) const;
    void Resume(Entry e);
    void Finish(std::uint32_t slot);
    void Detach(std::uint32_t slot);  // forget the owner
    void ResumeList(std::vector<Entry>& list, std::vector<Entry>& scratch);
    void ResumeTimed(std::vector<TimedEntry>& heap, double now);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t live_ = 0;
    std::uint64_t seq_ = 0;
    double time_ = 0.0;
    double realtime_ = 0.0;

    std::vector<Entry> nextFrame_, nextFrameIncoming_;
    std::vector<TimedEntry> scaled_, scaledIncoming_;
    std::vector<TimedEntry> realtime_q_, realtimeIncoming_;
    std::vector<PollEntry> polls_, pollsIncoming_;
    std::vector<Entry> fixed_, fixedScratch_;
    std::vector<Entry> endOfFrame_, endOfFrameScratch_;
};

}  // namespace Toffola::Platform
