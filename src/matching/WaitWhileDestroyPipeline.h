#pragma once

#include <functional>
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
    // How a list reaches a pipeline: the items, their waits and the call once they are done.
    using Queue = std::function<void(const std::vector<Items::Item*>& items, const Delays& delays,
                                     std::function<void()> callback)>;

    // The scene's pipeline (DestroyingPipeline::Queue).
    WaitWhileDestroyPipeline(const std::vector<Items::Item*>& destroyItems, const Delays& delays);
    // The pipeline `queue` stands for (the level controller's view of the board).
    WaitWhileDestroyPipeline(const std::vector<Items::Item*>& destroyItems, const Delays& delays,
                             const Queue& queue);
    bool keepWaiting() const { return !*currentDestroyFinished; }

    // Shared with the pipeline's callback, which may outlive a stopped routine's wait.
    std::shared_ptr<bool> currentDestroyFinished = std::make_shared<bool>(false);
};

}  // namespace Toffola::Scripts::System
