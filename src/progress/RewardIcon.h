#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::GUI {

class RewardWheel;

// The reward popup's contents: an icon (gems, lives, or a wheel segment's picture) and two texts.
class RewardIcon : public Platform::Behaviour {
  public:
    // 0: gems, 1: a life.
    std::vector<Platform::Ref<Platform::GameObject>> icons;
    Platform::Ref<Platform::Text> title;
    Platform::Ref<Platform::Text> caption;
    // Holds the picture of a wheel segment.
    Platform::Ref<Platform::GameObject> iconHolder;

    void SetIconSprite(int i);
    void SetWheelReward(const RewardWheel& reward);
};

}  // namespace Toffola::Scripts::GUI
