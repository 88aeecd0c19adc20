#pragma once

namespace Toffola::Platform {

// Draws the frame (drawing phase). The window's SDL renderer and the null renderer implement it.
class IRenderer {
  public:
    virtual ~IRenderer() = default;
    virtual void Render() = 0;
    // Size of the drawable area in pixels.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    virtual bool headless() const { return false; }
    // The window filling the screen. False from SetFullscreen when the device cannot change it
    // (the window stays as it was).
    virtual bool fullscreen() const { return false; }
    virtual bool SetFullscreen(bool on) { return !on; }
};

}  // namespace Toffola::Platform
