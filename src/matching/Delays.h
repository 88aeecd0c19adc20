#pragma once

#include <optional>

namespace Toffola::Scripts::System {

// The optional waits of one bunch of the destruction pipeline, in seconds of game time: once
// before the first item, before and after every item (a fresh wait each time), once after the
// last item. None means no wait.
struct Delays {
    std::optional<float> before;
    std::optional<float> beforeevery;
    std::optional<float> afterevery;
    std::optional<float> after;
};

}  // namespace Toffola::Scripts::System
