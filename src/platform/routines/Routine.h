#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/routines/CustomYieldInstruction.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/routines/YieldInstructions.h"

namespace Toffola::Platform {

// Anything with a `bool keepWaiting()` is a wait polled once per frame.
template <class T>
concept KeepWaitingAwaitable = requires(T& t) {
    { t.keepWaiting() } -> std::convertible_to<bool>;
};

// A routine: a C++20 coroutine body that co_awaits the waits of YieldInstructions.h, any
// keepWaiting type (by reference, pointer or shared_ptr), another Routine (run at once, the caller
// resumes when it ends) or a RoutineHandle (until that routine has ended). Move-only; it does
// nothing until handed to StartCoroutine (or awaited by a running routine). A body that throws
// is logged and ends its whole routine chain. Keep Refs, not raw pointers, across a wait.
// A nested routine runs in its caller's chain: it ends with the caller's object, not with the
// object whose member it is.
// Write routines as member functions (Routine SwapRoutine(...)) or capture-free lambdas taking
// parameters: a capturing lambda called as a temporary (StartCoroutine([this]() -> Routine
// {...}())) leaves the routine reading captures of a closure that no longer exists.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }
    Handle handle() const { return handle_; }

  private:
    Handle handle_;
};

namespace detail {

template <class T>
inline constexpr bool kIsConditionWait = false;
template <class F>
inline constexpr bool kIsConditionWait<WaitUntil<F>> = true;
template <class F>
inline constexpr bool kIsConditionWait<WaitWhile<F>> = true;

// A wait co_await may take: a named one (T deduced as a reference), or a temporary that GCC 12
// may destroy twice without harm. Condition waits, whose predicates so often capture a Ref,
// are held to that; other temporaries (custom waits) are taken as they are, and should own
// nothing either.
template <class T>
concept SafeToAwait =
    std::is_lvalue_reference_v<T> || std::is_trivially_destructible_v<T> || !kIsConditionWait<T>;

struct RoutineAwaiterBase {
    RoutineScheduler* scheduler;
    std::uint32_t slot;
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter : RoutineAwaiterBase {
    void await_suspend(std::coroutine_handle<> h) { scheduler->WaitNextFrame(slot, h); }
};
struct SecondsAwaiter : RoutineAwaiterBase {
    double seconds;
    bool realtime;
    void await_suspend(std::coroutine_handle<> h) {
        scheduler->WaitSeconds(slot, h, seconds, realtime);
    }
};
struct FixedStepAwaiter : RoutineAwaiterBase {
    void await_suspend(std::coroutine_handle<> h) { scheduler->WaitFixedStep(slot, h); }
};
struct EndOfFrameAwaiter : RoutineAwaiterBase {
    void await_suspend(std::coroutine_handle<> h) { scheduler->WaitEndOfFrame(slot, h); }
};

template <class T>
bool PollKeepWaiting(void* target) {
    return static_cast<bool>(static_cast<T*>(target)->keepWaiting());
}

// Polls a wait that lives elsewhere (a temporary of the co_await expression or the caller's).
template <class T>
struct PollAwaiter : RoutineAwaiterBase {
    T* target;
    void await_suspend(std::coroutine_handle<> h) {
        scheduler->WaitPoll(slot, h, &PollKeepWaiting<T>, target);
    }
};

// Polls a wait it keeps alive itself.
template <class T>
struct SharedPollAwaiter : RoutineAwaiterBase {
    std::shared_ptr<T> target;
    void await_suspend(std::coroutine_handle<> h) {
        scheduler->WaitPoll(slot, h, &PollKeepWaiting<T>, target.get());
    }
};

struct HandleWait {
    RoutineHandle handle;
    bool keepWaiting() const { return handle.running(); }
};

struct HandleAwaiter : RoutineAwaiterBase {
    HandleWait wait;
    void await_suspend(std::coroutine_handle<> h) {
        scheduler->WaitPoll(slot, h, &PollKeepWaiting<HandleWait>, &wait);
    }
};

}  // namespace detail

struct Routine::promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t slot = RoutineHandle::kNone;
    std::coroutine_handle<> parent;  // the routine awaiting this one, if nested

    // Routine frames are recycled by size on their thread, so a routine started again (a wait,
    // a hint pass) takes the frame its predecessor left instead of the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            promise_type& p = h.promise();
            if (p.parent && !p.failed) {
                p.scheduler->SetCurrent(p.slot, p.parent);
                return p.parent;
            }
            p.scheduler->MarkDone(p.slot);
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // Logs the error; the chain ends at this routine's final suspend.
    void unhandled_exception() noexcept;
    bool failed = false;

    detail::NextFrameAwaiter await_transform(NextFrame) { return {{scheduler, slot}}; }
    detail::NextFrameAwaiter await_transform(std::nullptr_t) { return {{scheduler, slot}}; }
    detail::SecondsAwaiter await_transform(WaitForSeconds w) {
        return {{scheduler, slot}, w.seconds, false};
    }
    detail::SecondsAwaiter await_transform(WaitForSecondsRealtime w) {
        return {{scheduler, slot}, w.seconds, true};
    }
    detail::FixedStepAwaiter await_transform(WaitForFixedUpdate) { return {{scheduler, slot}}; }
    detail::EndOfFrameAwaiter await_transform(WaitForEndOfFrame) { return {{scheduler, slot}}; }
    detail::HandleAwaiter await_transform(RoutineHandle h) { return {{scheduler, slot}, {h}}; }

    // A named wait, or a temporary that GCC 12 may destroy twice without harm.
    template <KeepWaitingAwaitable T>
    requires detail::SafeToAwait<T> detail::PollAwaiter<std::remove_reference_t<T>> await_transform(
        T&& wait) {
        return {{scheduler, slot}, &wait};
    }
    // GCC 12 destroys the temporaries of a co_await expression twice: a wait that owns
    // something (a predicate capturing a Ref, a std::function, ...) must be a named local,
    // `WaitUntil ready(pred); co_await ready;` (see YieldInstructions.h).
    template <KeepWaitingAwaitable T>
    requires(!detail::SafeToAwait<T>) void await_transform(T&& wait) = delete;
    template <KeepWaitingAwaitable T>
    detail::PollAwaiter<T> await_transform(T* wait) {
        return {{scheduler, slot}, wait};
    }
    template <KeepWaitingAwaitable T>
    detail::SharedPollAwaiter<T> await_transform(std::shared_ptr<T> wait) {
        return {{scheduler, slot}, std::move(wait)};
    }

    // A nested routine runs at once in the caller's chain; the caller resumes when it ends.
    struct NestedAwaiter {
        promise_type* outer;
        Routine child;
        bool await_ready() const noexcept { return !child.valid(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> h) {
            promise_type& inner = child.handle().promise();
            inner.scheduler = outer->scheduler;
            inner.slot = outer->slot;
            inner.parent = h;
            outer->scheduler->SetCurrent(outer->slot, child.handle());
            return child.handle();
        }
        void await_resume() const noexcept {}
    };
    NestedAwaiter await_transform(Routine&& child) { return {this, std::move(child)}; }
    // Awaiting a named routine consumes it, as awaiting a temporary does.
    NestedAwaiter await_transform(Routine& child) { return {this, std::move(child)}; }
};

}  // namespace Toffola::Platform
