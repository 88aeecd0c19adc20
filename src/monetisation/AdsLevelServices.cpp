/*
 * Puts the advertising side in front of the menu services: each override first calls its static
 * half, then the base class. The static halves need no instance, so other level services can use
 * them, and both do nothing while no ad manager exists.
 */
#include "monetisation/AdsLevelServices.h"

#include "level_play/LevelManager.h"
#include "monetisation/AdsManager.h"
#include "monetisation/InterstitialSequence.h"
#include "platform/core/GameObject.h"

namespace Toffola::Scripts::Monetisation {

void AdsLevelServices::CheckAdsEvents(Level::GameState state) {
    ReportState(state);
    MenuLevelServices::CheckAdsEvents(state);
}

void AdsLevelServices::AttachPurchases(Level::LevelManager& controller) {
    AttachInterstitial(controller);
    MenuLevelServices::AttachPurchases(controller);
}

void AdsLevelServices::ReportState(Level::GameState state) {
    if (AdsManager* ads = AdsManager::THIS) ads->CheckAdsEvents(state);
}

void AdsLevelServices::AttachInterstitial(Level::LevelManager& controller) {
    Platform::GameObject* host = controller.gameObject();
    // Calling this again for the same controller finds the component already there and adds no
    // second one.
    if (!AdsManager::THIS || host->GetComponent<InterstitialSequence>()) return;
    host->AddComponent<InterstitialSequence>();
}

}  // namespace Toffola::Scripts::Monetisation
