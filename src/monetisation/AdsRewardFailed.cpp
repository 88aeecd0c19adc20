/*
 * Grants the reward through the fail offer on the same object, continuing before the banner plays;
 * without an offer nothing happens.
 */
#include "monetisation/AdsRewardFailed.h"

#include "platform/core/GameObject.h"
#include "progress/PreFailed.h"

namespace Toffola::Scripts::Monetisation {

void AdsRewardFailed::GiveReward() {
    if (auto* offer = gameObject()->GetComponent<GUI::PreFailed>()) {
        offer->Continue();
        offer->PlayBanner();
    }
}

}  // namespace Toffola::Scripts::Monetisation
