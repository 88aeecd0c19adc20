#pragma once

#include <cstdint>

#include "board/EnumNames.h"

namespace Toffola::Scripts::Monetisation {

// Which advertisement an ad event shows; the numbers are those the settings record stores.
enum class AdType : std::int32_t {
    SdkInterstitial = 0,
    NetworkVideo = 1,
    SecondNetworkInterstitial = 2,
    ThirdNetwork = 3,
};

inline constexpr Core::EnumNames<AdType, 4> AdTypeNames{
    {"SdkInterstitial", "NetworkVideo", "SecondNetworkInterstitial", "ThirdNetwork"}};

}  // namespace Toffola::Scripts::Monetisation
