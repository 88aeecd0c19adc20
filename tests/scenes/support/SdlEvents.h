#pragma once

#include "platform/core/Vector2.h"

namespace Toffola::Platform {
class Component;
class Engine;
class SdlRenderer;
}  // namespace Toffola::Platform

namespace Toffola::Testing {

// A player at the real window: SDL's own event queue carries the mouse and the keys, one frame
// of the engine after each step. Points are the engine's screen points (origin bottom left).
class SdlEvents {
  public:
    SdlEvents(Platform::Engine& engine, Platform::SdlRenderer& renderer)
        : engine_(engine), renderer_(renderer) {}

    // Press and release at the centre of a UI element.
    void Click(Platform::Component* target);
    void Click(Platform::Vector2 at);
    // Press at `from`, move to `to` over two frames, release there.
    void Drag(Platform::Vector2 from, Platform::Vector2 to);
    // A key pressed and released (an SDL key code), with `heldKey` (a modifier) held around it.
    void Key(int sdlKey, int heldKey = 0);
    // Typed text.
    void Type(const char* text);

  private:
    void Button(Platform::Vector2 at, bool down);
    void Move(Platform::Vector2 at);
    unsigned WindowId() const;

    Platform::Engine& engine_;
    Platform::SdlRenderer& renderer_;
};

}  // namespace Toffola::Testing
