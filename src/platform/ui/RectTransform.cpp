/*
 * Edits the anchors, size and local position that layout reads, and registers the object with the
 * draw system while it is enabled.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Transform.h"
#include "platform/draw/DrawSystem.h"

namespace Toffola::Platform {

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = transform()->localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    transform()->SetLocalPosition({p.x, p.y, transform()->localPosition().z});
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Inset 18 in a parent 400 wide gives -36, leaving 364.
    sizeDelta = {-2 * inset, -2 * inset};
    SetAnchoredPosition({0, 0});
}

void RectTransform::Anchor(Vector2 point, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = pivot = point;
    sizeDelta = size;
    SetAnchoredPosition(position);
}

void RectTransform::OnEnable() {
    DrawSystem::Enter<RectTransform>(this, &UINode::rect);
}

void RectTransform::OnDisable() {
    // Makes ContainsScreenPoint fail at once, since screen_ still holds the old box.
    laidOut_ = false;
    DrawSystem::Leave(this);
}

}  // namespace Toffola::Platform
