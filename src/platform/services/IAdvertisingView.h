#pragma once

#include <string>

#include "platform/services/AdvertisingFormat.h"

namespace Toffola::Platform {

// How the house-ads service appears on screen: a full-screen card with a close button for
// interstitials and videos, a strip for the banner. The window draws it; headless runs have
// none.
class IAdvertisingView {
  public:
    virtual ~IAdvertisingView() = default;
    virtual void ShowCard(AdvertisingFormat format, const std::string& unitId) = 0;
    virtual void HideCard() = 0;
    virtual void SetBannerVisible(bool visible) = 0;
};

}  // namespace Toffola::Platform
