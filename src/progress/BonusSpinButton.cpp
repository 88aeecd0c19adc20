/*
 * Decides whether the wheel button is visible from two stored values, the date in "Spin" and the
 * counter "Spinned". The decision waits for the server time: Start checks at once if it has
 * arrived, else once on its arrival. OnSpin stamps a new date and decides again, so the 24 hours
 * run from the latest stamp.
 */
#include "progress/BonusSpinButton.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/BonusSpin.h"
#include "progress/ServerTime.h"

namespace Toffola::Scripts::GUI {

using Core::ServerTime;
using Platform::PlayerPrefs;

void BonusSpinButton::Start() {
    if (ServerTime::THIS && ServerTime::THIS->dateReceived) {
        CheckSpin();
        return;
    }
    Platform::Ref<BonusSpinButton> self(this);
    // The handler holds a Ref and removes itself after one call; the id goes back to -1 so that
    // OnDestroy does not unsubscribe a second time.
    dateSubscription_ = ServerTime::OnDateReceived.Subscribe([self] {
        if (BonusSpinButton* button = self.Get()) {
            ServerTime::OnDateReceived.Unsubscribe(button->dateSubscription_);
            button->dateSubscription_ = -1;
            button->CheckSpin();
        }
    });
}

void BonusSpinButton::OnDestroy() {
    if (dateSubscription_ >= 0) ServerTime::OnDateReceived.Unsubscribe(dateSubscription_);
}

// Gives 0 when the popup is unset or carries no BonusSpin.
int BonusSpinButton::PriceCount() const {
    const Platform::GameObject* popup = spin.Get();
    const auto* wheel = popup ? popup->GetComponent<BonusSpin>() : nullptr;
    return wheel ? static_cast<int>(wheel->spinPrice.size()) : 0;
}

bool BonusSpinButton::shown() const {
    const Platform::GameObject* shownPart = face ? face.Get() : gameObject();
    return shownPart->activeSelf();
}

void BonusSpinButton::CheckSpin() {
    Platform::GameObject* shownPart = face ? face.Get() : gameObject();
    const std::string last = PlayerPrefs::GetString("Spin");
    if (ServerTime::IsUnset(last)) {
        shownPart->SetActive(true);
        return;
    }
    const auto date = ServerTime::ParseDate(last);
    if (!date) {
        // A date that does not read opens a new window rather than locking the wheel away.
        Platform::Log::Warning(
            "Bonus wheel: the stored spin date does not read; a new window opens");
        PlayerPrefs::SetInt("Spinned", 0);
        shownPart->SetActive(true);
        return;
    }
    const int entries = PriceCount();
    // With three prices the button hides at a count of 3 until 24 full hours have passed; 23 h 59
    // min truncates to 23. Without a clock, now equals the stored date, which makes 0 hours.
    const int n = std::clamp(PlayerPrefs::GetInt("Spinned", 0), 0, entries);
    const ServerTime* clock = ServerTime::THIS;
    const auto now = clock ? clock->Current() : *date;
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(now - *date).count();
    if (hours < 24 && n >= entries) {
        shownPart->SetActive(false);
        return;
    }
    if (hours >= 24) PlayerPrefs::SetInt("Spinned", 0);
    shownPart->SetActive(true);
}

void BonusSpinButton::OnSpin() {
    const ServerTime* clock = ServerTime::THIS;
    PlayerPrefs::SetString("Spin", clock ? clock->Text() : ServerTime::DefaultDateText());
    PlayerPrefs::Save();
    CheckSpin();
}

void BonusSpinButton::OnClick() {
    if (auto* popup = spin.Get()) popup->SetActive(true);
}

}  // namespace Toffola::Scripts::GUI
