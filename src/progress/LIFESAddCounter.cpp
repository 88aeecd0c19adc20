/*
 * Runs the countdown to the next life. Update waits until the server date has arrived, lets
 * CheckPassedTime account for the time since DateOfExit, and from then on feeds the frame time to
 * TimeCount, which hands lives to the wallet. startTimer separates the two phases, and enabling or
 * resuming clears it so that the absence is checked again. The timer and the exit date are static
 * fields of InitScript, so they outlive this component.
 */
#include "progress/LIFESAddCounter.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "progress/GuestRecord.h"
#include "progress/InitScript.h"
#include "progress/ServerTime.h"

namespace Toffola::Scripts::Core {

namespace {
struct Parts {
    int hours, minutes, seconds;
};
// Each part the floor of its value, as a span of time splits.
Parts Split(float seconds) {
    // Clamped because the countdown can drop below zero; 3725 s splits into 1, 2 and 5.
    const double t = std::max(0.0, static_cast<double>(seconds));
    return {static_cast<int>(std::floor(t / 3600)),
            static_cast<int>(std::floor(std::fmod(t, 3600) / 60)),
            static_cast<int>(std::floor(std::fmod(t, 60)))};
}
}  // namespace

void LIFESAddCounter::Start() {
    // Cached once for the later checks; the wallet's defaults of 0 h, 15 min and 60 s give 960 s
    // per life.
    if (InitScript* wallet = InitScript::Instance)
        TotalTimeForRestLife = wallet->TotalTimeForRestLife();
}

void LIFESAddCounter::OnEnable() {
    startTimer = false;
}

void LIFESAddCounter::OnApplicationPause(bool paused) {
    if (paused) {
        if (ServerTime::THIS) InitScript::DateOfExit = ServerTime::THIS->Text();
    } else {
        startTimer = false;
    }
}

void LIFESAddCounter::OnApplicationQuit() {
    if (ServerTime::THIS) InitScript::DateOfExit = ServerTime::THIS->Text();
}

void LIFESAddCounter::Update() {
    InitScript* wallet = InitScript::Instance;
    if (!wallet) return;
    const int life = PlayerRecord::Get().Life;
    if (life == 5) InitScript::RestLifeTimer = TotalTimeForRestLife;
    const ServerTime* time = ServerTime::THIS;
    // Without a received server date the absence cannot be measured, so neither the check nor the
    // countdown starts.
    if (!startTimer && time && time->dateReceived) {
        if (life <= 4 && CheckPassedTime()) startTimer = true;
        if (InitScript::lifes == wallet->CapOfLife)
            InitScript::RestLifeTimer = TotalTimeForRestLife;
    }
    if (startTimer) TimeCount(Platform::Time::deltaTime());
    if (auto* label = text.Get(); label && gameObject()->activeInHierarchy())
        label->text = LabelText();
}

std::string LIFESAddCounter::LabelText() const {
    const InitScript* wallet = InitScript::Instance;
    if (!wallet || PlayerRecord::Get().Life >= 5) return "   Full";
    // Fractions are dropped: 899.6 s left reads "14:59".
    const Parts p = Split(InitScript::RestLifeTimer);
    char buffer[32];
    if (wallet->TotalTimeForRestLifeHours <= 0)
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", p.minutes, p.seconds);
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hours, p.minutes, p.seconds);
    return buffer;
}

bool LIFESAddCounter::CheckPassedTime() {
    InitScript* wallet = InitScript::Instance;
    const ServerTime* time = ServerTime::THIS;
    if (!wallet || !time) return false;
    const std::string now = time->Text();
    if (ServerTime::IsUnset(InitScript::DateOfExit)) InitScript::DateOfExit = now;
    auto left = ServerTime::ParseDate(InitScript::DateOfExit);
    if (!left) {
        // A stored date that does not read counts as leaving now: no time away is granted.
        Platform::Log::Warning(
            "Life timer: the stored exit date does not read; no time away is "
            "counted");
        InitScript::DateOfExit = now;
        left = time->Current();
    }
    const double elapsed = static_cast<double>(
        std::chrono::duration_cast<std::chrono::seconds>(time->Current() - *left).count());
    // Longer away than all missing lives take together: with 960 s per life and 3 of 5 lives, more
    // than 1920 s refills them. Returning false keeps the countdown stopped.
    if (elapsed >
        static_cast<double>(TotalTimeForRestLife) * (wallet->CapOfLife - InitScript::lifes)) {
        wallet->RestoreLifes();
        InitScript::RestLifeTimer = 0;
        return false;
    }
    const Parts p = Split(InitScript::RestLifeTimer);
    if (p.seconds == 59 || (p.seconds == 0 && PlayerRecord::Get().Life == 4)) return true;
    // The absence passes through the same countdown as a frame does: 100 s away with 300 s left
    // leaves 200 s.
    TimeCount(static_cast<float>(elapsed));
    return true;
}

void LIFESAddCounter::TimeCount(float t) {
    InitScript* wallet = InitScript::Instance;
    if (!wallet) return;
    if (InitScript::RestLifeTimer <= 0) InitScript::RestLifeTimer = TotalTimeForRestLife;
    InitScript::RestLifeTimer -= t;
    // A life falls due at one second left, and a call adds at most one.
    if (InitScript::RestLifeTimer <= 1 && InitScript::lifes < wallet->CapOfLife) {
        wallet->AddLife(1);
        InitScript::RestLifeTimer = TotalTimeForRestLife;
    }
}

}  // namespace Toffola::Scripts::Core
