#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace Toffola::Platform {

// The orthographic camera: it shows `orthographicSize` world units above and below its
// position, and as much sideways as the window's aspect gives. Drawing and pointer input share
// it. Screen points are window pixels with the origin at the bottom left, as input gives them.
class Camera : public Behaviour {
  public:
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::FromBytes(38, 22, 66);

    // The camera tagged "MainCamera", else the first enabled one; none when there is none.
    static Camera* main();

    float aspect() const;
    float pixelsPerUnit() const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // z of the result is the camera's own z.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace Toffola::Platform
