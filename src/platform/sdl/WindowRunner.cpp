/*
 * Connects an engine to an SDL window, input and sound, then drives its frames, either until it
 * quits or just long enough for a screenshot. Attach comes before Run if anything is to be seen or
 * heard.
 */
#include "platform/sdl/WindowRunner.h"

#include "platform/audio/SoundLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlInputDevice.h"
#include "platform/sdl/SdlRenderer.h"

namespace Toffola::Platform {

bool WindowRunner::Attach(Engine& engine, const Options& options) {
    // Shared because the renderer and the input device both hold the window.
    std::shared_ptr<SdlWindow> window = SdlWindow::Open(options.window);
    if (!window) {
        Log::Error("The game runs without a window");
        return false;
    }
    engine.SetRenderer(std::make_unique<SdlRenderer>(window));
    engine.SetInputDevice(std::make_unique<SdlInputDevice>(window));
    if (options.sound) {
        // If no audio device opens, the engine keeps the one it has.
        if (auto audio = SdlAudioDevice::Open(SoundLibrary::GameClips()))
            engine.SetAudioDevice(std::move(audio));
    }
    return true;
}

int WindowRunner::Run(Engine& engine, const std::string& screenshotPath, double afterSeconds) {
    if (screenshotPath.empty()) {
        engine.Run([] { return true; });
        return 0;
    }
    // Without a delay, one frame is still run before the picture is written.
    if (afterSeconds > 0)
        engine.Run([] { return true; }, afterSeconds);
    else
        engine.RunFrame();
    return Screenshot::Write(engine, screenshotPath) ? 0 : 1;
}

}  // namespace Toffola::Platform
