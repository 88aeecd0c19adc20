/*
 * Forwards every call on a tween handle to the manager of the current engine, which holds the
 * tween's real state. The handle itself carries just numbers, so it can be copied freely and can
 * outlive its tween. Queries and setters first look for an existing manager and do not create one;
 * without it a query answers false or 0 and a setter only returns the handle.
 */
#include "platform/animation/Tween.h"

#include <utility>

#include "platform/animation/TweenManager.h"

namespace Toffola::Platform {
namespace {

// Calls f on the manager that made the handle, when it still runs; returns the handle.
template <class F>
Tween& With(Tween& self, F&& f) {
    // This is the current engine's manager. It compares the handle's serial number with its own,
    // so a handle from another manager has no effect.
    if (TweenManager* m = TweenManager::Existing()) f(*m);
    return self;
}

}  // namespace

bool Tween::IsActive() const {
    TweenManager* m = TweenManager::Existing();
    return m && m->IsActive(*this);
}

bool Tween::IsPlaying() const {
    TweenManager* m = TweenManager::Existing();
    return m && m->IsPlaying(*this);
}

bool Tween::IsNested() const {
    TweenManager* m = TweenManager::Existing();
    return m && m->IsNested(*this);
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    return With(*this, [&](TweenManager& m) { m.SetEase(*this, ease, overshoot); });
}

Tween& Tween::SetDelay(float seconds) {
    return With(*this, [&](TweenManager& m) { m.SetDelay(*this, seconds); });
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    return With(*this, [&](TweenManager& m) { m.SetLoops(*this, loops, type); });
}

Tween& Tween::SetRelative(bool relative) {
    return With(*this, [&](TweenManager& m) { m.SetRelative(*this, relative); });
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    return With(*this, [&](TweenManager& m) { m.SetUpdate(*this, ignoreTimeScale); });
}

Tween& Tween::SetTarget(Object* target) {
    return With(*this, [&](TweenManager& m) { m.SetTarget(*this, target); });
}

Tween& Tween::OnStart(Callback fn) {
    // The number picks the callback in TweenManager::SetCallback: 0 for start, 1 for update and 2
    // for completion. Both sides must agree on it.
    return With(*this, [&](TweenManager& m) { m.SetCallback(*this, 0, std::move(fn)); });
}

Tween& Tween::OnUpdate(Callback fn) {
    return With(*this, [&](TweenManager& m) { m.SetCallback(*this, 1, std::move(fn)); });
}

Tween& Tween::OnComplete(Callback fn) {
    return With(*this, [&](TweenManager& m) { m.SetCallback(*this, 2, std::move(fn)); });
}

Tween& Tween::Pause() {
    return With(*this, [&](TweenManager& m) { m.SetPaused(*this, true); });
}

Tween& Tween::Play() {
    return With(*this, [&](TweenManager& m) { m.SetPaused(*this, false); });
}

void Tween::Kill(bool complete) {
    // The handle that With returns is dropped, as there is nothing left to chain.
    With(*this, [&](TweenManager& m) { m.Kill(*this, complete); });
}

float Tween::Duration() const {
    TweenManager* m = TweenManager::Existing();
    return m ? m->Duration(*this) : 0.0f;
}

float Tween::Elapsed() const {
    TweenManager* m = TweenManager::Existing();
    return m ? m->Elapsed(*this) : 0.0f;
}

}  // namespace Toffola::Platform
