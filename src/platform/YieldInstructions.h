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

// Resumes in the first later frame in which the predicate holds (tested once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool keepWaiting() { return !predicate(); }
};

// Resumes in the first later frame in which the predicate no longer holds.
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool keepWaiting() { return predicate(); }
};

}  // namespace Toffola::Platform
