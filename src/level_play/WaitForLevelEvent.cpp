/*
 * The handler only sets a flag that keepWaiting reads later, so an event raised between two checks
 * is not lost.
 */
#include "level_play/WaitForLevelEvent.h"

namespace Toffola::Scripts::Level {

WaitForLevelEvent::WaitForLevelEvent(Platform::Event<>& event) : event_(&event) {
    subscription_ = event_->Subscribe([this] { raised_ = true; });
}

WaitForLevelEvent::~WaitForLevelEvent() {
    Release();
}

bool WaitForLevelEvent::keepWaiting() {
    if (!raised_) return true;
    Release();
    return false;
}

void WaitForLevelEvent::Release() {
    // After the first release the id is -1, so the destructor's call does nothing.
    if (subscription_ < 0) return;
    event_->Unsubscribe(subscription_);
    subscription_ = -1;
}

}  // namespace Toffola::Scripts::Level
