#pragma once

#include <memory>

#include "progress/MenuLevelServices.h"

namespace Toffola::Scripts::Monetisation {

// The level run's services with the menus and the advertising side: every state entered goes
// to the ad manager, and the level controller gets its interstitial.
class AdsLevelServices : public GUI::MenuLevelServices {
  public:
    using MenuLevelServices::MenuLevelServices;

    void CheckAdsEvents(Level::GameState state) override;
    void AttachPurchases(Level::LevelManager& controller) override;

    // What any level services pass on to the advertising side.
    static void ReportState(Level::GameState state);
    static void AttachInterstitial(Level::LevelManager& controller);
};

}  // namespace Toffola::Scripts::Monetisation
