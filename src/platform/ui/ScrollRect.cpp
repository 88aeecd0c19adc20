/*
 * Moves a content box within its viewport by changing its anchored position. Each limit is the
 * content's sizeDelta less the viewport's laid-out size, never below zero, so content that fits is
 * held at 0. sizeDelta is the full content size only when the anchors on that axis meet.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/draw/DrawSystem.h"
#include "platform/ui/RectTransform.h"

namespace Toffola::Platform {

namespace {
Vector2 ViewSize(const ScrollRect& scroll) {
    const DrawSystem* system = DrawSystem::Instance;
    const UINode* node = system != nullptr ? system->FindNode(scroll.gameObject()) : nullptr;
    return node != nullptr && node->rect != nullptr ? node->rect->size() : Vector2{};
}
}  // namespace

float ScrollRect::VerticalRange() const {
    RectTransform* c = content.Get();
    if (c == nullptr) return 0;
    return std::max(0.0f, c->sizeDelta.y - ViewSize(*this).y);
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* c = content.Get();
    float range = VerticalRange();
    if (c == nullptr || range <= 0) return 1;
    // With content 900 and viewport 600 the range is 300, so y = 75 gives 0.75.
    return 1 - std::clamp(c->anchoredPosition().y / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (RectTransform* c = content.Get())
        c->SetAnchoredPosition(
            {c->anchoredPosition().x, (1 - std::clamp(value, 0.0f, 1.0f)) * VerticalRange()});
}

void ScrollRect::Scroll(Vector2 canvasDelta) {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    Vector2 p = c->anchoredPosition();
    if (vertical) p.y = std::clamp(p.y + canvasDelta.y, 0.0f, VerticalRange());
    if (horizontal) {
        float range = std::max(0.0f, c->sizeDelta.x - ViewSize(*this).x);
        // Content moves left from 0 to -range, while y moves up from 0 to +range.
        p.x = std::clamp(p.x + canvasDelta.x, -range, 0.0f);
    }
    c->SetAnchoredPosition(p);
}

void ScrollRect::OnEnable() {
    DrawSystem::Enter<ScrollRect>(this, &UINode::scroll);
}

void ScrollRect::OnDisable() {
    DrawSystem::Leave(this);
}

}  // namespace Toffola::Platform
