#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/draw/DrawList.h"

namespace Toffola::Platform {

struct UIPlacement;

// Base of the UI's visible parts (images, labels). A graphic with `raycastTarget` takes the
// pointer where it is drawn. `tint` is the selectable's state colour (hover, pressed).
class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    bool raycastTarget = true;
    Color tint = Color::white();

    void OnEnable() override;
    void OnDisable() override;

    // Appends the graphic's commands for its place on a screen `screenHeight` pixels high.
    virtual void Emit(const UIPlacement& place, int screenHeight, DrawList& out) const = 0;

  protected:
    // The placement as a window rectangle (top-left origin) and its clip.
    static DrawCommand Base(const UIPlacement& place, int screenHeight, Color color);
};

}  // namespace Toffola::Platform
