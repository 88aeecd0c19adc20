/*
 * Forwards each timeline-building call to the current engine's TweenManager, passing the sequence
 * itself as the handle of the timeline to change. The manager is looked up with Existing, so a
 * call made when there is none drops its argument and does nothing. Every builder returns *this,
 * so a chain carries on either way.
 */
#include "platform/animation/TweenSequence.h"

#include <utility>

#include "platform/animation/TweenManager.h"

namespace Toffola::Platform {

TweenSequence& TweenSequence::Append(Tween tween) {
    if (TweenManager* m = TweenManager::Existing()) m->Insert(*this, -1.0, false, tween);
    return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
    // With join set, the manager uses the last entry's start, not the end that -1.0 alone selects.
    if (TweenManager* m = TweenManager::Existing()) m->Insert(*this, -1.0, true, tween);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atPosition, Tween tween) {
    // A negative position must become 0 here, since the manager reads `at` < 0 as the end: -0.5
    // inserts at the start instead of appending.
    if (TweenManager* m = TweenManager::Existing())
        m->Insert(*this, atPosition < 0.0f ? 0.0 : atPosition, false, tween);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (TweenManager* m = TweenManager::Existing()) m->AppendInterval(*this, seconds);
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    if (TweenManager* m = TweenManager::Existing()) m->PrependInterval(*this, seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(Callback fn) {
    if (TweenManager* m = TweenManager::Existing()) m->InsertCallback(*this, -1.0, std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atPosition, Callback fn) {
    if (TweenManager* m = TweenManager::Existing())
        m->InsertCallback(*this, atPosition < 0.0f ? 0.0 : atPosition, std::move(fn));
    return *this;
}

}  // namespace Toffola::Platform
