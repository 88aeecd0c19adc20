/*
 * Draws a sprite as one quad: Emit places four corners around the pivot, rotates them in world
 * space and converts them to window pixels, then adds a clip rectangle on the item mask layer. The
 * mask is looked up at the first such draw and remembered until the next enable.
 */
#include "platform/draw/SpriteRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"

namespace Toffola::Platform {

namespace {
// Index of "Item mask" in Renderer::kSortingLayers; the two must change together.
constexpr int kItemMaskLayer = 1;
}

void SpriteRenderer::OnEnable() {
    maskSearched_ = false;
    Renderer::OnEnable();
}

Rect SpriteRenderer::bounds() const {
    Vector3 p = transform()->position();
    if (!sprite) return {p.x, p.y, 0, 0};
    Vector3 scale = transform()->lossyScale();
    Vector2 size = sprite->size();
    // Absolute scale keeps the box's size from going negative when mirrored. Rotation is not
    // applied.
    float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    Vector2 pivot = sprite->pivot();
    return {p.x - pivot.x * w, p.y - pivot.y * h, w, h};
}

void SpriteRenderer::Emit(const DrawContext& context) const {
    if (!sprite || color.a <= 0.0f) return;
    Transform* t = transform();
    Vector3 scale = t->lossyScale();
    Vector2 size = sprite->size();
    // The scale keeps its sign here, unlike in bounds(), so a negative scale mirrors the picture.
    float w = size.x * scale.x, h = size.y * scale.y;
    Vector2 pivot = sprite->pivot();
    float angle = t->rotation() * Mathf::Deg2Rad;
    float c = std::cos(angle), s = std::sin(angle);
    Vector3 origin = t->position();
    auto corner = [&](float u, float v) {
        float lx = (u - pivot.x) * w, ly = (v - pivot.y) * h;
        return context.ToWindow({origin.x + lx * c - ly * s, origin.y + lx * s + ly * c});
    };
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Quad;
    cmd.sprite = sprite.get();
    // Clockwise from the top left; v is 1 at the top because the pivot counts from the bottom.
    cmd.corners[0] = corner(0, 1);
    cmd.corners[1] = corner(1, 1);
    cmd.corners[2] = corner(1, 0);
    cmd.corners[3] = corner(0, 0);
    if (flipX) std::swap(cmd.uv0.x, cmd.uv1.x);
    if (flipY) std::swap(cmd.uv0.y, cmd.uv1.y);
    cmd.color = color;
    cmd.sortingLayer = sortingLayerID();
    cmd.sortingOrder = sortingOrder;
    if (sortingLayerID() == kItemMaskLayer) {
        if (!maskSearched_) {  // searched again after each enable: pooled items change fields
            mask_ = gameObject()->GetComponentInParent<SpriteMask>();
            maskSearched_ = true;
        }
        // With no mask found the sprite is drawn unclipped.
        if (SpriteMask* mask = mask_.Get()) {
            Rect area = mask->worldArea();
            // World y grows upwards and window y downwards, so the area's top left gives the
            // clip's minimum and its bottom right the maximum.
            Vector2 a = context.ToWindow({area.xMin(), area.yMax()});
            Vector2 b = context.ToWindow({area.xMax(), area.yMin()});
            cmd.clipped = true;
            cmd.clip = Rect::MinMaxRect(a.x, a.y, b.x, b.y);
        }
    }
    context.out->push_back(cmd);
}

}  // namespace Toffola::Platform
