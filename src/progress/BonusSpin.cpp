/*
 * Runs the bonus wheel popup from the tap on the spin button to the granted reward. OnEnable
 * prices the next spin from the stored "Spinned" counter, BuyStartSpin charges what the label
 * shows and starts SpinRoutine, and the routine steers FixedUpdate through two flags: spin holds
 * the wheel at its driving speed, stopspin lets it slow. CheckSpin then picks a segment by
 * position and pays it out. The routine closes the popup at the end, and OnDisable resets the
 * flags and the wheel.
 */
#include "progress/BonusSpin.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/routines/YieldInstructions.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/GuestRecord.h"
#include "progress/InitScript.h"
#include "progress/LabelNumber.h"
#include "progress/MenuReference.h"
#include "progress/RewardIcon.h"

namespace Toffola::Scripts::GUI {

using Core::InitScript;
using Platform::PlayerPrefs;

void BonusSpin::SetTaps(const Platform::Ref<Platform::GameObject>& object, bool on) {
    if (auto* o = object.Get())
        if (auto* button = o->GetComponent<Platform::Button>()) button->interactable = on;
}

void BonusSpin::OnEnable() {
    if (auto* buy = buyButton.Get()) buy->interactable = true;
    SetTaps(closeButton, true);
    spin = stopspin = false;
    if (auto* w = wheel.Get()) w->SetActive(true);
    const int entries = static_cast<int>(spinPrice.size());
    // With prices {0, 10, 20}, no earlier spin gives "Free", one gives 10, and two or more stay at
    // 20. The max keeps the clamp's upper bound at 0 for an empty list, which makes the spin free.
    const int i = std::clamp(PlayerPrefs::GetInt("Spinned", 0), 0, std::max(0, entries - 1));
    const bool free = i < 1 || entries == 0;
    if (auto* label = priceButton.Get())
        label->text = free ? "Free" : std::to_string(spinPrice[static_cast<std::size_t>(i)]);
    if (auto* icon = coins.Get()) icon->SetActive(!free);
}

void BonusSpin::OnDisable() {
    spin = stopspin = false;
    if (auto* body = rb.Get()) body->angularVelocity = 0;
    if (auto* w = wheel.Get()) w->SetActive(false);
}

void BonusSpin::BuyStartSpin() {
    auto* buy = buyButton.Get();
    if (buy) buy->interactable = false;
    const auto* label = priceButton.Get();
    // The label is both the display and the price charged, so the exact text "Free" lets a spin
    // start without payment.
    if (label && label->text != "Free") {
        const auto price = LabelNumber::Read(priceButton, "Bonus wheel");
        InitScript* wallet = InitScript::Instance;
        if (!price || !wallet || InitScript::Gems < *price) {
            // Nothing has been charged here, so the button is released for another try; the gem
            // shop opens if the price could be read.
            if (buy) buy->interactable = true;
            if (price)
                if (auto* menus = MenuReference::THIS)
                    if (auto* shop = menus->GemsShop.Get()) shop->SetActive(true);
            return;
        }
        wallet->SpendGems(*price);
    }
    Core::PlayerRecord::Save();
    if (!spin && !stopspin) StartCoroutine(SpinRoutine());
}

void BonusSpin::StartSpin() {
    Core::PlayerRecord::Save();
    if (!spin && !stopspin) StartCoroutine(SpinRoutine());
}

void BonusSpin::FixedUpdate() {
    auto* body = rb.Get();
    if (!body) return;
    if (spin) body->angularVelocity = velocity;
    if (stopspin && body->angularVelocity < 0)
        body->angularVelocity += Platform::Time::fixedDeltaTime();
}

Platform::Routine BonusSpin::SpinRoutine() {
    SetTaps(closeButton, false);
    // Counted and saved before the wheel turns, so leaving in mid-spin still uses the spin up.
    PlayerPrefs::SetInt("Spinned", PlayerPrefs::GetInt("Spinned", 0) + 1);
    PlayerPrefs::Save();
    spin = true;
    if (auto* w = wheel.Get()) rb = w->GetComponentInChildren<Platform::Rigidbody2D>();
    if (auto* body = rb.Get()) body->angularVelocity = velocity;
    // With stoptime 2 the wheel is driven for 2 to 4 seconds.
    co_await Platform::WaitForSeconds(stoptime + Platform::Random::Range(0.0f, 2.0f));
    spin = false;
    stopspin = true;
    co_await Platform::WaitUntil([this] {
        const auto* body = rb.Get();
        return !body || body->angularVelocity != 0;
    });
    co_await Platform::WaitForSeconds(3);
    stopspin = false;
    // The reward is read while the popup is still open: closing it runs OnDisable, which hides the
    // wheel.
    CheckSpin();
    if (OnSpin) OnSpin();
    gameObject()->SetActive(false);
}

RewardWheel* BonusSpin::HighestSegment() const {
    std::vector<RewardWheel*> segments;
    for (const auto& segment : boosts)
        if (segment) segments.push_back(segment.Get());
    if (segments.empty()) return nullptr;
    auto x = [](const RewardWheel* s) { return s->transform()->position().x; };
    auto y = [](const RewardWheel* s) { return s->transform()->position().y; };
    // Sorting by x first and then stably by y keeps the x order among equal heights: (1, 5), (3,
    // 5), (2, 4) ends with (3, 5) in front.
    std::stable_sort(segments.begin(), segments.end(),
                     [&](const RewardWheel* a, const RewardWheel* b) { return x(a) > x(b); });
    std::stable_sort(segments.begin(), segments.end(),
                     [&](const RewardWheel* a, const RewardWheel* b) { return y(a) > y(b); });
    return segments.front();
}

RewardWheel* BonusSpin::CheckSpin() {
    RewardWheel* reward = HighestSegment();
    if (!reward) {
        Platform::Log::Warning("Bonus wheel: the wheel has no segments; nothing is granted");
        return nullptr;
    }
    // A segment without a boost type pays its count in gems; the others add that many boost units.
    if (reward->type == Level::BoostType::None) {
        if (InitScript* wallet = InitScript::Instance) wallet->AddGems(reward->count);
    } else {
        InitScript::BuyBoost(reward->type, 0, reward->count);
    }
    if (auto* window = rewardWindow.Get()) {
        window->SetActive(true);
        if (auto* contents = window->GetComponent<RewardIcon>()) contents->SetWheelReward(*reward);
    }
    return reward;
}

}  // namespace Toffola::Scripts::GUI
