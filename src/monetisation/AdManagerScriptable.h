#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "monetisation/AdEvents.h"
#include "platform/services/LocalAdvertisingSettings.h"

namespace Toffola::Scripts::Monetisation {

// The ad manager's settings record "Scriptable/AdManagerScriptable": the ad events, the
// application and ad unit ids, and how the house-ads service behaves (latency, fill, a service
// that never answers) so that every callback can be driven.
struct AdManagerScriptable {
    static constexpr const char* kPath = "Scriptable/AdManagerScriptable";

    std::vector<AdEvents> adsEvents;
    std::string appId = "toffola-house";
    std::string admobUIDAndroid = "house-interstitial-android";
    std::string admobUIDIOS = "house-interstitial-ios";
    std::string rewardedVideoUIDAndroid = "house-rewarded-android";
    std::string rewardedVideoUIDIOS = "house-rewarded-ios";
    std::string bannerUID = "house-banner";
    // Real seconds a waiting panel may freeze the game before the wait counts as failed.
    float waitingTimeoutSeconds = 5;
    Platform::LocalAdvertisingSettings houseAds;

    // The platform's unit ids (the desktop takes the Android ones).
    const std::string& InterstitialUnit() const { return admobUIDAndroid; }
    const std::string& RewardedUnit() const { return rewardedVideoUIDAndroid; }

    // The shipped record; the defaults above when it is missing. Entries that cannot be used
    // (unknown state or ad type, everyLevel below 1) are left out with a warning.
    static AdManagerScriptable Load();
    // `record` is an object.
    static AdManagerScriptable Parse(const nlohmann::json& record);
};

}  // namespace Toffola::Scripts::Monetisation
