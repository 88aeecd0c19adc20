#pragma once

#include <memory>
#include <string>

#include "platform/core/IInputDevice.h"
#include "platform/core/KeyCode.h"
#include "platform/sdl/SdlWindow.h"

namespace Toffola::Platform {

// Reads the window's SDL events into the engine's input: mouse and touch as one pointer
// (positions flipped to a bottom-left origin), the primary, secondary and middle buttons, keys
// (Escape is the back key), typed text, the window's keyboard focus, and the window's close
// button (which quits).
class SdlInputDevice final : public IInputDevice {
  public:
    explicit SdlInputDevice(std::shared_ptr<SdlWindow> window) : window_(std::move(window)) {}
    void Pump(InputState& state) override;
    bool ReadClipboard(std::string& text) const override;
    void WriteClipboard(const std::string& text) override;

    // The engine key for an SDL key code; KeyCode::None for keys the game does not read.
    static KeyCode MapKey(int sdlKey);

  private:
    std::shared_ptr<SdlWindow> window_;
};

}  // namespace Toffola::Platform
