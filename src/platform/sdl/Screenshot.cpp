/*
 * Reads the current frame back through the window renderer and can save it with PngFile.
 */
#include "platform/sdl/Screenshot.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlRenderer.h"

namespace Toffola::Platform {

Bitmap Screenshot::Capture(Engine& engine) {
    // Reading back is a feature of SdlRenderer, not of the renderer interface, so with another
    // kind of renderer the cast gives null and no picture is taken.
    auto* renderer = dynamic_cast<SdlRenderer*>(&engine.renderer());
    if (renderer == nullptr) {
        Log::Error("No screenshot: the game is not drawing (no window renderer)");
        return {};
    }
    return renderer->Capture();
}

bool Screenshot::Write(Engine& engine, const std::string& path) {
    Bitmap image = Capture(engine);
    if (image.empty()) return false;
    if (!PngFile::Write(image, path)) {
        Log::Error("The screenshot could not be written to " + path);
        return false;
    }
    Log::Info("Screenshot written to " + path);
    return true;
}

}  // namespace Toffola::Platform
