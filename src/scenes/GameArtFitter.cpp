#include "scenes/GameArtFitter.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/IRenderer.h"
#include "platform/draw/Camera.h"
#include "scenes/GameArt.h"

namespace Toffola::Scenes {

void GameArtFitter::LateUpdate() {
    GameArt* art = GameArt::Instance;
    Platform::Camera* camera = Platform::Camera::main();
    Platform::Engine* engine = Platform::Engine::Current();
    if (art == nullptr || camera == nullptr || engine == nullptr || engine->renderer().headless())
        return;
    float ppu = camera->pixelsPerUnit();
    float ui = std::min(engine->renderer().screenWidth() / 720.0f,
                        engine->renderer().screenHeight() / 1280.0f);
    // Painted again when a tenth more pixels are needed, or when less than half are: zooming
    // between the map and the level must not repaint every time.
    auto off = [](float now, float painted) {
        return now > 1.1f * painted || now < 0.5f * painted;
    };
    if (off(ppu, art->pixelsPerUnit()) || off(ui, art->uiScale())) art->Repaint(ppu, ui);
}

}  // namespace Toffola::Scenes
