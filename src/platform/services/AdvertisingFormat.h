/*
 * Defines the kinds of advertisement and gives each a readable name.
 */
#pragma once

namespace Toffola::Platform {

// The kinds of advertisement the game shows.
enum class AdvertisingFormat { Interstitial, RewardedVideo, Banner };

inline const char* AdvertisingFormatName(AdvertisingFormat format) {
    switch (format) {
        case AdvertisingFormat::Interstitial:
            return "interstitial";
        case AdvertisingFormat::RewardedVideo:
            return "rewarded video";
        case AdvertisingFormat::Banner:
            return "banner";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "interstitial";
}

}  // namespace Toffola::Platform
