#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Rect.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/ui/RectTransform.h"

namespace Toffola::Scripts::Level {

class FieldBoard;

// Fits the camera to the active field: the orthographic size that shows the whole field beside
// the level screen's panels, and the offset that centres it in the screen area the panels leave
// free.
class OrientationGameCameraHandle : public Platform::Behaviour {
  public:
    // The panels bounding the free area in each orientation (scene content); the first portrait
    // panel's height enters the portrait size.
    std::vector<Platform::Ref<Platform::RectTransform>> portraitPanels;
    std::vector<Platform::Ref<Platform::RectTransform>> landscapePanels;

    static constexpr float kMinSize = 3.0f;

    // w, h: the field's rectangle in world units; W, H: the screen in pixels; p: the first
    // portrait panel's height in world units.
    static float LandscapeSize(float w, float h, float W, float H);
    static float PortraitSize(float w, float h, float W, float H, float p);

    // The size for `field` on the current screen (landscape when wider than high).
    float GetCameraSize(const FieldBoard& field) const;
    // The world offset from the screen centre to the centre of the free area.
    Platform::Vector3 GetCenterOffset() const;

  private:
    const std::vector<Platform::Ref<Platform::RectTransform>>& Panels() const;
    static bool Landscape();
    static float PixelsPerUnit();
};

}  // namespace Toffola::Scripts::Level
