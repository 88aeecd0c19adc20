#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::GUI {

// One day of the daily reward: its gem amount (the label is the amount) and the look of a day
// passed, the day to claim or a day ahead.
class DayReward : public Platform::Behaviour {
  public:
    enum class State { Passed, Current, Ahead };

    Platform::Ref<Platform::Text> amount;
    Platform::Ref<Platform::GameObject> passedMark;
    Platform::Ref<Platform::GameObject> currentMark;
    Platform::Ref<Platform::GameObject> aheadMark;

    State state() const { return state_; }
    void SetState(State state);

  private:
    State state_ = State::Ahead;
};

}  // namespace Toffola::Scripts::GUI
