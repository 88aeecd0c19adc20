#pragma once

#include <functional>

#include "monetisation/AdsLevelServices.h"
#include "progress/MenuLevelServices.h"

namespace Toffola::App {

// The level controller's parts around a run as the simulator has them: the game scene's (the
// real end of a level for a guest, the tutorial presenter, the menus' popups at its end), plus
// a report of every state set and of every accepted swap.
class SimServices : public Scripts::GUI::MenuLevelServices {
  public:
    std::function<void(Scripts::Level::GameState)> onState;
    std::function<void()> onSwapAccepted;

    void CheckAdsEvents(Scripts::Level::GameState state) override {
        Scripts::Monetisation::AdsLevelServices::ReportState(state);
        if (onState) onState(state);
    }
    void SwapAccepted(Scripts::Level::LevelManager&) override {
        if (onSwapAccepted) onSwapAccepted();
    }
};

}  // namespace Toffola::App
