/*
 * Records two placements per piece and applies the matching set in LateUpdate, once the canvas has
 * a size and then only when its shape changes.
 */
#include "scenes/OrientationLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Toffola::Scenes {

// Only records the piece: one added after the canvas was first laid out stays where it is until
// the next turn.
void OrientationLayout::Place(Platform::RectTransform* rect, Placement portrait,
                              Placement landscape) {
    entries.push_back({rect, portrait, landscape});
}

void OrientationLayout::ShowOnlyIn(Platform::GameObject* object, bool landscape) {
    shownOnlyIn.push_back({object, landscape});
}

void OrientationLayout::LateUpdate() {
    const auto* canvas = GetComponent<Platform::RectTransform>();
    if (!canvas || !canvas->laidOut()) return;
    // A square canvas counts as portrait. Since landscape_ starts at -1, the first laid-out frame
    // differs from both shapes, so it places everything and calls onTurn.
    const int wide = canvas->size().x > canvas->size().y ? 1 : 0;
    if (wide == landscape_) return;
    landscape_ = wide;
    for (const Entry& entry : entries) {
        auto* rect = entry.rect.Get();
        if (!rect) continue;
        const Placement& p = wide ? entry.landscape : entry.portrait;
        rect->Anchor(p.anchor, p.size, p.offset);
        rect->transform()->SetLocalScale({p.scale, p.scale, 1});
    }
    for (const OnlyIn& only : shownOnlyIn)
        if (auto* object = only.object.Get()) object->SetActive(only.landscape == (wide == 1));
    if (onTurn) onTurn(wide == 1);
}

}  // namespace Toffola::Scenes
