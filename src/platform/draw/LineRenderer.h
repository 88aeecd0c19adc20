#pragma once

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/draw/Renderer.h"

namespace Toffola::Platform {

// A stroke through points, its width and colour running from the first point to the last.
// Points are world positions, or local to the object when `useWorldSpace` is off.
class LineRenderer : public Renderer {
  public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;  // world units
    Color startColor = Color::white(), endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, const Vector3& p);
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

    void Emit(const DrawContext& context) const override;
};

}  // namespace Toffola::Platform
