#include "matching/WaitWhileDestroyPipeline.h"

#include "matching/DestroyingPipeline.h"

namespace Toffola::Scripts::System {

WaitWhileDestroyPipeline::WaitWhileDestroyPipeline(const std::vector<Items::Item*>& destroyItems,
                                                   const Delays& delays) {
    DestroyingPipeline::Queue(destroyItems, delays,
                              [flag = currentDestroyFinished] { *flag = true; });
}

}  // namespace Toffola::Scripts::System
