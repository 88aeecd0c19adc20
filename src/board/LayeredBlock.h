#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Toffola::Scripts::Blocks {

// On a layer kind's template: the templates of its layer levels, in order.
class LayeredBlock : public Platform::Component {
  public:
    std::vector<std::string> layers;
};

}  // namespace Toffola::Scripts::Blocks
