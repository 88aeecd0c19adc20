#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Level {

// Waits while at least one object of the list still exists.
class WaitForListNull {
  public:
    explicit WaitForListNull(std::vector<Platform::Ref<Platform::GameObject>> objects)
        : objects_(std::move(objects)) {}

    bool keepWaiting() {
        std::erase_if(objects_, [](const auto& ref) { return !ref; });
        return !objects_.empty();
    }

  private:
    std::vector<Platform::Ref<Platform::GameObject>> objects_;
};

}  // namespace Toffola::Scripts::Level
