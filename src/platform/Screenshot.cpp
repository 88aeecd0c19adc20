/*
 * Takes a picture of the running game from its window renderer and can write it to a PNG file.
 */
#include "platform/Screenshot.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SdlRenderer.h"

namespace Toffola::Platform {

Bitmap Screenshot::Capture(Engine& engine) {
    // Only the SDL renderer can be captured; with another kind the cast gives null and the result
    // is an empty image.
    auto* renderer = dynamic_cast<SdlRenderer*>(&engine.renderer());
    if (renderer == nullptr) {
        Log::Error("No screenshot: the game is not drawing (no window renderer)");
        return {};
    }
    return renderer->Capture();
}

bool Screenshot::Write(Engine& engine, const std::string& path) {
    Bitmap image = Capture(engine);
    // This also covers the missing window renderer, which Capture has already logged.
    if (image.empty()) return false;
    if (!image.WritePng(path)) {
        Log::Error("The screenshot could not be written to " + path);
        return false;
    }
    Log::Info("Screenshot written to " + path);
    return true;
}

}  // namespace Toffola::Platform
