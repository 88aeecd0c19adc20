#pragma once

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {
class GameObject;
class RectTransform;
}  // namespace Toffola::Platform

namespace Toffola::Scenes {

// Places UI pieces one way on a tall screen and another way on a wide one: on the canvas root,
// it watches the canvas box and, when its shape turns, moves each piece to that shape's place.
// Objects listed for one shape only are shown in that shape and hidden in the other.
class OrientationLayout : public Platform::Behaviour {
  public:
    struct Placement {
        Platform::Vector2 anchor{0.5f, 0.5f};
        Platform::Vector2 size{100, 100};
        Platform::Vector2 offset{0, 0};
        float scale = 1;
    };
    struct Entry {
        Platform::Ref<Platform::RectTransform> rect;
        Placement portrait;
        Placement landscape;
    };
    struct OnlyIn {
        Platform::Ref<Platform::GameObject> object;
        bool landscape;
    };

    std::vector<Entry> entries;
    std::vector<OnlyIn> shownOnlyIn;
    // Called after each turn, with the new shape.
    std::function<void(bool landscape)> onTurn;

    void Place(Platform::RectTransform* rect, Placement portrait, Placement landscape);
    void ShowOnlyIn(Platform::GameObject* object, bool landscape);
    bool landscape() const { return landscape_ == 1; }

    void LateUpdate() override;

  private:
    int landscape_ = -1;  // -1: not laid out yet
};

}  // namespace Toffola::Scenes
