/*
 * Brings the wallet banner back, then leaves it to GrantLifeEveryThird whether this video earns a
 * life.
 */
#include "monetisation/AdsRewardLife.h"

#include "progress/AnimationEventManager.h"

namespace Toffola::Scripts::Monetisation {

void AdsRewardLife::GiveReward() {
    ShowBanner();
    GUI::AnimationEventManager::GrantLifeEveryThird();
}

}  // namespace Toffola::Scripts::Monetisation
