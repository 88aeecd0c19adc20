#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace Toffola::Platform {
class Engine;
}
namespace Toffola::Scripts::Level {
class FieldBoard;
}
namespace Toffola::Scripts::Items {
class Item;
}

namespace Toffola::Tests {

// Checks a field after every frame (or on demand), collecting what is wrong:
//   - no two squares name one item, and every named item is live and knows its square;
//   - every item that has rested for a while sits on its square;
//   - no item is lost or duplicated: the live pooled items are exactly those the squares name
//     plus those in flight (falling, being destroyed or changing kind);
//   - the field's cell array names the squares' items and holds their colours, kinds and
//     states as they are.
// It needs only the board and the engine layer, so any test folder can compile it.
class BoardInvariants {
  public:
    // `moving` tells when items are off their squares on purpose (a swap being animated); the
    // resting check waits for it to end.
    BoardInvariants(Platform::Engine& engine, std::function<Scripts::Level::FieldBoard*()> field,
                    std::function<bool()> moving = {});
    ~BoardInvariants();
    BoardInvariants(const BoardInvariants&) = delete;
    BoardInvariants& operator=(const BoardInvariants&) = delete;

    // From now on after every frame.
    void Watch();
    void Check();

    std::vector<std::string> violations;
    // Frames an item must rest before it has to sit on its square (past its wait after landing).
    int restingFrames = 20;

  private:
    void Fail(const std::string& what);

    Platform::Engine& engine_;
    std::function<Scripts::Level::FieldBoard*()> field_;
    std::function<bool()> moving_;
    int hook_ = -1;
    std::vector<std::pair<Platform::Ref<Scripts::Items::Item>, int>> resting_;
};

}  // namespace Toffola::Tests
