#pragma once

#include <memory>
#include <vector>

#include "matching/Delays.h"

namespace Toffola::Scripts::Items {
class Item;
}

namespace Toffola::Scripts::System {

// A wait: building it hands the items to the destruction pipeline; the caller waits until the
// pipeline has worked through them.
class WaitWhileDestroyPipeline {
  public:
    WaitWhileDestroyPipeline(const std::vector<Items::Item*>& destroyItems, const Delays& delays);
    bool keepWaiting() const { return !*currentDestroyFinished; }

    // Shared with the pipeline's callback, which may outlive a stopped routine's wait.
    std::shared_ptr<bool> currentDestroyFinished = std::make_shared<bool>(false);
};

}  // namespace Toffola::Scripts::System
