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
};

}  // namespace Toffola::Platform
