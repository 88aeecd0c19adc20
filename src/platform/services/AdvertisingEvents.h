#pragma once

#include <string>

#include "platform/core/Event.h"

namespace Toffola::Platform {

// What a rewarded video grants when watched to the end.
struct AdvertisingReward {
    std::string type;
    double amount = 0;
};

// The callbacks of one advertisement. Handlers attach with += (keeping the id) and detach
// with -=; all are raised on the main thread from the frame loop or the call that caused them.
struct AdvertisingEvents {
    Event<> loaded;
    Event<const std::string&> failedToLoad;  // the reason ("No fill", ...)
    Event<> opened;
    Event<> closed;
    Event<const AdvertisingReward&> rewarded;
    Event<> leftApplication;
};

}  // namespace Toffola::Platform
