#pragma once

#include <cstdint>
#include <string>

namespace Toffola::Platform {

// How the house-ads service behaves; tests make it fill, fail or never answer.
struct LocalAdvertisingSettings {
    // Unscaled game seconds from Load to its answer (the game freezes time while it waits for
    // an interstitial, so the wait must not depend on the time scale).
    double latencySeconds = 0.5;
    // Share of loads that fill (0..1); the others fail with "No fill".
    double fillRate = 1.0;
    bool forceFail = false;
    // Loads stay under way for ever: neither loaded nor failedToLoad is raised.
    bool neverAnswer = false;
    // A rewarded video counts as watched (rewarded is raised) this long after it opened;
    // closing it earlier grants nothing.
    double rewardedVideoSeconds = 3.0;
    std::string rewardType = "Reward";
    double rewardAmount = 1.0;
    // Seed of the service's own random draws (fill), kept apart from the game's generator.
    std::int32_t seed = 1;
};

}  // namespace Toffola::Platform
