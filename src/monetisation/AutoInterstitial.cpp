/*
 * Passes its calls on to the referenced interstitial and starts the full sequence on enabling;
 * with an empty reference nothing happens.
 */
#include "monetisation/AutoInterstitial.h"

namespace Toffola::Scripts::Monetisation {

void AutoInterstitial::InitializeAds() {
    if (auto* ads = interstitial.Get()) ads->InitializeAds();
}

void AutoInterstitial::ShowInterstitial() {
    if (auto* ads = interstitial.Get()) ads->ShowStep();
}

void AutoInterstitial::OnEnable() {
    if (auto* ads = interstitial.Get()) ads->RunSequence();
}

}  // namespace Toffola::Scripts::Monetisation
