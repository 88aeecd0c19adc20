/*
 * Starts a destruction and turns its completion callback into a flag that a waiting routine can
 * poll.
 */
#include "matching/WaitWhileDestroyPipeline.h"

#include "matching/DestroyingPipeline.h"

namespace Toffola::Scripts::System {

WaitWhileDestroyPipeline::WaitWhileDestroyPipeline(const std::vector<Items::Item*>& destroyItems,
                                                   const Delays& delays)
    : WaitWhileDestroyPipeline(destroyItems, delays, &DestroyingPipeline::Queue) {}

WaitWhileDestroyPipeline::WaitWhileDestroyPipeline(const std::vector<Items::Item*>& destroyItems,
                                                   const Delays& delays, const Queue& queue) {
    // With no queue nothing would ever call back, so the wait counts as finished at once.
    if (!queue) {
        *currentDestroyFinished = true;
        return;
    }
    // Captures the shared flag, not `this`, so the callback needs no living wait object.
    queue(destroyItems, delays, [flag = currentDestroyFinished] { *flag = true; });
}

}  // namespace Toffola::Scripts::System
