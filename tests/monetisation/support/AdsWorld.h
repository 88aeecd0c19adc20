#pragma once

#include <string>

#include "level_play/LevelManager.h"
#include "monetisation/AdsManager.h"
#include "platform/core/Ref.h"
#include "platform/services/LocalAdvertising.h"
#include "progress/MenuReference.h"
#include "tests/progress/support/MapWorld.h"
#include "tests/progress/support/WalletWorld.h"

namespace Toffola::Testing {

// The guest's lives and gems on this device.
void Guest(int lives, int gems);

// The map scene with its advertising and store parts, as a guest with `lives` and `gems`.
struct MapWithAds {
    MapWorld world;
    MapWithAds(int lives, int gems);
    static Platform::LocalAdvertising& HouseAds() {
        return Scripts::Monetisation::AdsManager::THIS->HouseAds();
    }
    // Runs `seconds` of the unscaled clock (the ads' clock) frame by frame.
    void Real(double seconds);
};

// Level 1 being played in the "game" scene with the wallet, the fail offer and the gem shop
// beside it and the advertising parts wired to them, as the level screen will hold them.
struct LevelWithAds {
    WalletWorld world;
    Platform::Ref<Scripts::Level::LevelManager> controller;
    Scripts::GUI::MenuReference* menus = nullptr;

    explicit LevelWithAds(int gems);
    void Real(double seconds);
};

}  // namespace Toffola::Testing
