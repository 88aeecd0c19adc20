/*
 * Connects the engine to a window, its input and sound, then runs it either as a normal game or
 * just long enough to save a screenshot.
 */
#include "platform/WindowRunner.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Screenshot.h"
#include "platform/SdlAudioDevice.h"
#include "platform/SdlInputDevice.h"
#include "platform/SdlRenderer.h"
#include "platform/SoundLibrary.h"

namespace Toffola::Platform {

bool WindowRunner::Attach(Engine& engine, const Options& options) {
    std::shared_ptr<SdlWindow> window = SdlWindow::Open(options.window);
    if (!window) {
        Log::Error("The game runs without a window");
        // Returned before anything is set, so the engine keeps the devices it had.
        return false;
    }
    // The renderer and the input device share ownership of the one window.
    engine.SetRenderer(std::make_unique<SdlRenderer>(window));
    engine.SetInputDevice(std::make_unique<SdlInputDevice>(window));
    if (options.sound) {
        // Sound is optional: if no audio device opens, Attach still succeeds.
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
    // Without a positive delay a single frame is run, so that there is a picture to capture.
    if (afterSeconds > 0)
        engine.Run([] { return true; }, afterSeconds);
    else
        engine.RunFrame();
    // The result reads as an exit code: 1 when the picture could not be taken or written.
    return Screenshot::Write(engine, screenshotPath) ? 0 : 1;
}

}  // namespace Toffola::Platform
