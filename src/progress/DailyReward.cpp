/*
 * Works out which day of the daily reward can be claimed, marks the days accordingly and pays the
 * claim. OnEnable fixes the day when the popup opens, and Ok pays and stores that same day, so the
 * popup must have been enabled before Ok. The keys "LatestDay" and "DateReward" carry the progress
 * from one claim to the next.
 */
#include "progress/DailyReward.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/InitScript.h"
#include "progress/LabelNumber.h"

namespace Toffola::Scripts::GUI {

using Core::ServerTime;
using Platform::PlayerPrefs;

int DailyReward::Weekday(ServerTime::TimePoint time) {
    // Floor, unlike a cast, also rounds times before 1970 down to their own day; Wednesday 23:00
    // becomes Wednesday, 3.
    return static_cast<int>(
        std::chrono::weekday(std::chrono::floor<std::chrono::days>(time)).c_encoding());
}

int DailyReward::CurrentDay() {
    const ServerTime* clock = ServerTime::THIS;
    const ServerTime::TimePoint now = clock ? clock->Current() : ServerTime::TimePoint{};
    int last = PlayerPrefs::GetInt("LatestDay", -1);
    const std::string stored = PlayerPrefs::GetString("DateReward");
    auto date = ServerTime::IsUnset(stored) ? std::optional(now) : ServerTime::ParseDate(stored);
    if (!date) {
        Platform::Log::Warning(
            "Daily reward: the stored claim date does not read; the week starts "
            "over");
        date = now;
        last = -1;
    }
    // A last day of 6 or an out-of-range value becomes -1, which gives day 0; this keeps the
    // result within 0..6.
    if ((Weekday(now) + 1) % 7 < Weekday(*date) || last >= 6 || last < -1) last = -1;
    return last + 1;
}

void DailyReward::OnEnable() {
    currentDay_ = CurrentDay();
    for (int i = 0; i < static_cast<int>(days.size()); ++i)
        if (auto* day = days[static_cast<std::size_t>(i)].Get())
            day->SetState(i < currentDay_    ? DayReward::State::Passed
                          : i == currentDay_ ? DayReward::State::Current
                                             : DayReward::State::Ahead);
}

void DailyReward::Ok() {
    const ServerTime* clock = ServerTime::THIS;
    PlayerPrefs::SetInt("LatestDay", currentDay_);
    PlayerPrefs::SetString("DateReward", clock ? clock->Text() : ServerTime::DefaultDateText());
    PlayerPrefs::Save();
    int amount = 0;
    // A missing day or an unreadable label pays 0, and the day still counts as claimed.
    if (currentDay_ < static_cast<int>(days.size()))
        if (auto* day = days[static_cast<std::size_t>(currentDay_)].Get())
            amount = LabelNumber::Read(day->amount, "Daily reward").value_or(0);
    if (auto* wallet = Core::InitScript::Instance) wallet->AddGems(amount);
    if (auto* label = message.Get()) {
        label->text = "You got " + std::to_string(amount) + " coins";
        label->gameObject()->SetActive(true);
    }
    gameObject()->SetActive(false);
}

}  // namespace Toffola::Scripts::GUI
