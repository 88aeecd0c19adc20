#pragma once

#include <memory>

#include "board/LevelContext.h"
#include "board/Square.h"

namespace Toffola::Scripts::Blocks {

// A spreading block: after every turn in which no spreading block was broken, one of them grows
// into a neighbouring plain cell holding a simple item.
class ThrivingBlock : public Square {
  public:
    int lastMoveID = -1;
    // Set while a spreading block has just spread (cleared a second later).
    static bool blockCreated;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The turn-end rule; public so the field's owner can run it for a turn.
    void OnTurnEnd();

  private:
    void Listen();
    Square* Cell();
    // The level it listens to, kept so that it can stop listening even after its field is gone.
    std::shared_ptr<Level::LevelContext> listening_;
    int subscription_ = -1;
    bool started_ = false;
};

}  // namespace Toffola::Scripts::Blocks
