#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "progress/DayReward.h"
#include "progress/ServerTime.h"

namespace Toffola::Scripts::GUI {

// The daily reward popup: seven days; the day to claim follows the last claimed one
// ("LatestDay") and starts over after the seventh or when the week turned (the weekday rule).
class DailyReward : public Platform::Behaviour {
  public:
    std::vector<Platform::Ref<DayReward>> days;
    // Where "You got N coins" is shown after a claim.
    Platform::Ref<Platform::Text> message;

    // 0 (Sunday) to 6 (Saturday).
    static int Weekday(Core::ServerTime::TimePoint time);
    // The day to claim now, 0..6.
    static int CurrentDay();
    int currentDay() const { return currentDay_; }
    // Claims the current day: stores it, adds its gems, closes the popup.
    void Ok();

    void OnEnable() override;

  private:
    int currentDay_ = 0;
};

}  // namespace Toffola::Scripts::GUI
