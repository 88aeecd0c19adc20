#pragma once

#include <memory>
#include <vector>

#include "level_play/CascadeBoard.h"

namespace Toffola::Scripts::Level {

// Hands a list of items to the destruction pipeline when built, and waits until the pipeline
// reports that it has destroyed them all.
class WaitWhileDestroyPipeline {
  public:
    WaitWhileDestroyPipeline(const std::vector<Items::Item*>& items, const Delays& delays);
    bool keepWaiting() const { return !*finished_; }

  private:
    std::shared_ptr<bool> finished_ = std::make_shared<bool>(false);
};

}  // namespace Toffola::Scripts::Level
