#pragma once

#include <string>

#include "platform/services/AdvertisingEvents.h"
#include "platform/services/AdvertisingFormat.h"

namespace Toffola::Platform {

// One advertisement: an interstitial, the rewarded video, or a banner.
class IAdvertisingAd {
  public:
    virtual ~IAdvertisingAd() = default;

    virtual AdvertisingFormat format() const = 0;
    virtual const std::string& unitId() const = 0;
    AdvertisingEvents& events() { return events_; }

    // Requests an ad; loaded or failedToLoad follows later (or never, if the service never
    // answers). A Load while one is under way is ignored.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    // Full-screen kinds: shows the loaded ad (opened follows) and uses it up; nothing when none
    // is loaded or another full-screen ad is showing. Banner: makes it visible once loaded.
    virtual void Show() = 0;
    // Banner: hides it (it stays loaded). Full-screen kinds: nothing.
    virtual void Hide() = 0;

  private:
    AdvertisingEvents events_;
};

}  // namespace Toffola::Platform
