/*
 * Holds a list of points that grows on demand and emits it as one Polyline command in window
 * pixels.
 */
#include "platform/draw/LineRenderer.h"

#include "platform/core/Transform.h"

namespace Toffola::Platform {

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0) return;
    // Setting index 5 on an empty list makes six points, the first five default ones.
    if (index >= positionCount()) positions.resize(static_cast<std::size_t>(index) + 1);
    positions[static_cast<std::size_t>(index)] = p;
}

void LineRenderer::Emit(const DrawContext& context) const {
    // A single point has no segment to draw.
    if (positions.size() < 2) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Polyline;
    cmd.points.reserve(positions.size());
    for (const Vector3& p : positions)
        cmd.points.push_back(context.ToWindow(useWorldSpace ? p : transform()->TransformPoint(p)));
    // Widths scale by the camera alone; the object's own scale does not thicken the line, even
    // with local points.
    float ppu = context.pixelsPerUnit();
    cmd.startWidth = startWidth * ppu;
    cmd.endWidth = endWidth * ppu;
    cmd.color = startColor;
    cmd.endColor = endColor;
    cmd.sortingLayer = sortingLayerID();
    cmd.sortingOrder = sortingOrder;
    context.out->push_back(std::move(cmd));
}

}  // namespace Toffola::Platform
