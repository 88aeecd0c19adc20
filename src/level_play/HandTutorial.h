#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Items {
class Item;
}

namespace Toffola::Scripts::Level {

class TutorialManager;

// The hand inside the tutorial overlay: whenever the overlay is shown it takes the move-hint
// scanner's item and direction, makes that item the only one that accepts a touch, and slides
// from the item toward its swap partner, over and over.
class HandTutorial : public Platform::Behaviour {
  public:
    // The hand's picture is drawn with its fingertip this far from the item's centre.
    static constexpr Platform::Vector3 kOffset{0.5f, -0.5f, 0.0f};
    static constexpr float kSpeed = 1.0f;  // units per second

    Platform::Ref<TutorialManager> tutorialManager;
    Platform::Ref<Items::Item> tipItem;
    Platform::Vector3 vDirection;

    void OnEnable() override;

  private:
    Platform::Routine Slide();
};

}  // namespace Toffola::Scripts::Level
