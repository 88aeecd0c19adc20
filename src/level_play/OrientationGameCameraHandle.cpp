/*
 * Works out the camera's orthographic size, which is half the visible height in world units, and
 * the vertical shift that centres the field between the panels. Both read the screen afresh at
 * each call, and PixelsPerUnit links screen pixels to world units.
 */
#include "level_play/OrientationGameCameraHandle.h"

#include <algorithm>

#include "board/FieldBoard.h"
#include "level_play/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/IRenderer.h"

namespace Toffola::Scripts::Level {

namespace {

// At least 1, since the size formulas divide by the width; 720 by 1280 is assumed when no engine
// runs.
float ScreenW() {
    auto* engine = Platform::Engine::Current();
    return engine ? static_cast<float>(std::max(1, engine->renderer().screenWidth())) : 720.0f;
}

float ScreenH() {
    auto* engine = Platform::Engine::Current();
    return engine ? static_cast<float>(std::max(1, engine->renderer().screenHeight())) : 1280.0f;
}

}  // namespace

// The larger of the height fit and the width fit wins. A 9 by 9 field on 1280 by 720 gives 5.0 for
// the height and about 4.53 for the width, so 5.0.
float OrientationGameCameraHandle::LandscapeSize(float w, float h, float W, float H) {
    float size = std::max(h * 0.5f + 0.5f, (w * H / W) * 0.5f + 2.0f);
    return std::max(size, kMinSize);
}

// The panel height is counted twice, as room above and below the field. A 9 by 9 field on 720 by
// 1280 with p = 2 gives 9.5 for the width and 8.0 for the height, so 9.5.
float OrientationGameCameraHandle::PortraitSize(float w, float h, float W, float H, float p) {
    float size = std::max((w * H / W) * 0.5f + 1.5f, (h + 2.0f * p) * 0.5f + 1.5f);
    return std::max(size, kMinSize);
}

bool OrientationGameCameraHandle::Landscape() {
    return ScreenW() > ScreenH();
}

float OrientationGameCameraHandle::PixelsPerUnit() {
    const float size = LevelManager::THIS ? LevelManager::THIS->CameraSize() : 5.0f;
    return ScreenH() / (2.0f * std::max(size, 1e-3f));
}

const std::vector<Platform::Ref<Platform::RectTransform>>& OrientationGameCameraHandle::Panels()
    const {
    return Landscape() ? landscapePanels : portraitPanels;
}

float OrientationGameCameraHandle::GetCameraSize(const FieldBoard& field) const {
    const Platform::Rect rect = field.GetFieldRect();
    const float W = ScreenW();
    const float H = ScreenH();
    if (Landscape()) return LandscapeSize(rect.width, rect.height, W, H);
    float p = 0.0f;
    // Converted at the camera's present size, so the result depends on the size in force at the
    // call.
    if (!portraitPanels.empty() && portraitPanels.front())
        p = portraitPanels.front()->screenRect().height / PixelsPerUnit();
    return PortraitSize(rect.width, rect.height, W, H, p);
}

Platform::Vector3 OrientationGameCameraHandle::GetCenterOffset() const {
    // The free area is the screen less the bands of the panels along its top and bottom edges
    // (screen points grow upward from the bottom left).
    const float H = ScreenH();
    float top = H;
    float bottom = 0.0f;
    for (const auto& panel : Panels()) {
        if (!panel) continue;
        const Platform::Rect r = panel->screenRect();
        if (r.y + r.height / 2.0f >= H / 2.0f)
            top = std::min(top, r.y);
        else
            bottom = std::max(bottom, r.y + r.height);
    }
    // The panels leave no free band, so the offset is zero.
    if (top <= bottom) return {};
    const float freeCentre = (top + bottom) / 2.0f;
    // With H = 1280, size 5 and one panel whose lower edge is at 1080, the free centre is 540 and
    // the offset 100 / 128, about 0.78 units.
    return {0.0f, (H / 2.0f - freeCentre) / PixelsPerUnit(), 0.0f};
}

}  // namespace Toffola::Scripts::Level
