#pragma once

#include <functional>
#include <utility>

namespace Toffola::Platform {

// The waits a Routine can co_await. Every wait but WaitForFixedUpdate and WaitForEndOfFrame
// resumes in the routine phase (6) of a later frame, never in the frame the wait began.

// Resumes in the next frame. `co_await nullptr` does the same.
struct NextFrame {};

// Resumes in the first frame whose scaled time is at least `seconds` after the wait began.
// With timeScale 0 it does not resume until time moves again.
struct WaitForSeconds {
    float seconds = 0.0f;
    explicit WaitForSeconds(float s) : seconds(s) {}
};

// Same on real (unscaled) time since start-up.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};

// Resumes after the next physics step (phase 2), after FixedUpdate and the rigid bodies.
struct WaitForFixedUpdate {};

// Resumes at the end of this frame (phase 11), or the next one when already there.
struct WaitForEndOfFrame {};

// Condition waits. The predicate is held by value, built in place from the callable:
// `WaitUntil(pred)` with any callable (its type is deduced), `WaitUntil<>` for std::function.
//
// GCC 12 destroys the temporaries of a co_await expression twice. A wait whose predicate owns
// something (captures a Ref, a std::function, a string, a shared_ptr...) must therefore be a
// named local, which co_await then uses in place:
//     WaitUntil arrived([item] { return !item || !item->falling; });  // item: a Ref<Item>
//     co_await arrived;
// co_await of such a temporary does not compile (see Routine::promise_type::await_transform).
// A predicate of plain captures (this, pointers, references, numbers) is fine as a temporary.

// Resumes in the first later frame in which the predicate holds (tested once per frame).
template <class Predicate = std::function<bool()>>
struct WaitUntil {
    Predicate predicate;
    // A constructor rather than aggregate initialisation: clang 14 has no parenthesised
    // aggregate initialisation.
    WaitUntil() = default;
    WaitUntil(Predicate p) : predicate(std::move(p)) {}  // NOLINT: implicit by design
    bool keepWaiting() { return !predicate(); }
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

// Resumes in the first later frame in which the predicate no longer holds.
template <class Predicate = std::function<bool()>>
struct WaitWhile {
    Predicate predicate;
    WaitWhile() = default;
    WaitWhile(Predicate p) : predicate(std::move(p)) {}  // NOLINT: implicit by design
    bool keepWaiting() { return static_cast<bool>(predicate()); }
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

}  // namespace Toffola::Platform
