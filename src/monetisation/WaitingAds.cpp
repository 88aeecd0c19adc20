/*
 * Stops the game's time when enabled and sets the scale to 1 when disabled, whatever it was
 * before.
 */
#include "monetisation/WaitingAds.h"

#include "platform/core/Time.h"

namespace Toffola::Scripts::Monetisation {

void WaitingAds::OnEnable() {
    Platform::Time::SetTimeScale(0);
}

void WaitingAds::OnDisable() {
    Platform::Time::SetTimeScale(1);
}

}  // namespace Toffola::Scripts::Monetisation
