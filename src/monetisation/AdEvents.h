#pragma once

#include "level_play/GameState.h"
#include "monetisation/AdType.h"

namespace Toffola::Scripts::Monetisation {

// One rule of the ad manager: show `adType` on every `everyLevel`-th time `gameEvent` is entered.
struct AdEvents {
    Level::GameState gameEvent = Level::GameState::Map;
    AdType adType = AdType::SdkInterstitial;
    int everyLevel = 1;
    int calls = 0;
};

}  // namespace Toffola::Scripts::Monetisation
