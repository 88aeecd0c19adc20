#pragma once

#include "platform/core/Behaviour.h"
#include "scenes/LevelScreenBuilder.h"
#include "scenes/LevelScreenLayout.h"

namespace Toffola::Scenes {

// Keeps the level screen fitted to the window, every frame: the cards where the layout puts
// them (hidden when too small to read), the boost buttons in a row or a grid, the main camera
// pointed so that the active field fills the room the cards leave, the banners over the board,
// the tutorial's caption over the boosts and its dimming over the whole view, and the moves
// counter's world point under its label (where the win trails start). Sits on the main camera,
// with the level controller.
class LevelScreenFitter : public Platform::Behaviour {
  public:
    LevelScreenBuilder::Built screen;
    // The layout applied last.
    LevelScreenLayout layout;

    void LateUpdate() override;

  private:
    bool placed_ = false;
    Platform::Vector2 placedSize_;
    Platform::Vector2 placedExtent_;
    unsigned placedButtons_ = 0;

    void PlaceCards();
    void ArrangeButtons();
    void FollowCamera();
};

}  // namespace Toffola::Scenes
