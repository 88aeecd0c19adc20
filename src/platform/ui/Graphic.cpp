/*
 * Links a graphic to its UI node while enabled, and gives subclasses a draw command already filled
 * with position, colour and clip.
 */
#include "platform/ui/Graphic.h"

#include "platform/draw/DrawSystem.h"

namespace Toffola::Platform {

void Graphic::OnEnable() {
    DrawSystem::Enter<Graphic>(this, &UINode::graphic);
}

void Graphic::OnDisable() {
    DrawSystem::Leave(this);
}

DrawCommand Graphic::Base(const UIPlacement& place, int screenHeight, Color c) {
    DrawCommand cmd;
    const Rect& r = place.screen;
    // Flips from a bottom-left to a top-left origin: on a 1280-pixel screen, a top edge at 150
    // becomes y = 1130.
    cmd.rect = Rect(r.xMin(), screenHeight - r.yMax(), std::fabs(r.width), std::fabs(r.height));
    // Corners run top-left, top-right, bottom-right, bottom-left.
    cmd.corners[0] = {cmd.rect.x, cmd.rect.y};
    cmd.corners[1] = {cmd.rect.x + cmd.rect.width, cmd.rect.y};
    cmd.corners[2] = {cmd.rect.x + cmd.rect.width, cmd.rect.y + cmd.rect.height};
    cmd.corners[3] = {cmd.rect.x, cmd.rect.y + cmd.rect.height};
    cmd.color = Color(c.r, c.g, c.b, c.a * place.alpha);
    cmd.sortingLayer = 4;
    if (place.clipped) {
        cmd.clipped = true;
        // The clip needs the same flip, or it would cut the wrong part.
        cmd.clip = Rect(place.clip.xMin(), screenHeight - place.clip.yMax(),
                        std::fabs(place.clip.width), std::fabs(place.clip.height));
    }
    return cmd;
}

}  // namespace Toffola::Platform
