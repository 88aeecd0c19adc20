#pragma once

#include "platform/core/Event.h"

namespace Toffola::Scripts::Level {

// Waits until a controller event is raised after the wait was built; it unsubscribes itself
// once released (or when it ends unreleased).
class WaitForLevelEvent {
  public:
    explicit WaitForLevelEvent(Platform::Event<>& event);
    ~WaitForLevelEvent();
    WaitForLevelEvent(const WaitForLevelEvent&) = delete;
    WaitForLevelEvent& operator=(const WaitForLevelEvent&) = delete;

    bool keepWaiting();

  private:
    void Release();

    Platform::Event<>* event_;
    int subscription_ = -1;
    bool raised_ = false;
};

}  // namespace Toffola::Scripts::Level
