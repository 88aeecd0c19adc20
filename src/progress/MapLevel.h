#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace Toffola::Scripts::MapScripts {

// One level button on the map: its stars, its lock and the point of the path where the
// character stands for it. The map finds it under the pointer (its collider) and passes taps.
class MapLevel : public Platform::Behaviour {
  public:
    Platform::Vector3 _originalScale{1, 1, 1};
    bool _isScaled = false;
    float OverScale = 1.05f;
    float ClickScale = 0.95f;
    int Number = 0;
    bool IsLocked = false;
    Platform::Ref<Platform::GameObject> Lock;
    Platform::Ref<Platform::GameObject> PathPivot;
    std::string SceneName;
    int StarsCount = 0;
    Platform::Ref<Platform::GameObject> StarsHoster, Star1, Star2, Star3;
    Platform::Ref<Platform::GameObject> SolidStarsHoster, SolidStars0, SolidStars1, SolidStars2,
        SolidStars3;
    // The frontier highlight's template path (placed as a child by SetEffect).
    std::string idleEffect = "Map/IdleEffect";

    void UpdateState(int starsCount, bool isLocked);
    void UpdateStars(int n);
    // The frontier highlight: every other one in the scene goes, one is made here.
    void SetEffect();
    Platform::Vector3 PivotPosition() const;

    // Pointer effects and the tap, as the map passes them.
    void OnPointerEnter();
    void OnPointerExit();
    void OnPointerDown();
    // Released over the button: the tap.
    void OnPointerUp();
    // A press and release in one (the simulator's click).
    void Tap() {
        OnPointerDown();
        OnPointerUp();
    }

    void Awake() override;

  private:
    void ScaleBy(float factor);
    void ResetScale();
};

}  // namespace Toffola::Scripts::MapScripts
