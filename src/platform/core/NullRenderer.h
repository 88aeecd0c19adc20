#pragma once

#include "platform/core/IRenderer.h"

namespace Toffola::Platform {

// The headless renderer: draws nothing, has a screen of a set size (a portrait phone by default).
class NullRenderer final : public IRenderer {
  public:
    NullRenderer(int width = 720, int height = 1280) : width_(width), height_(height) {}
    void Render() override { ++framesRendered_; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    bool headless() const override { return true; }
    // Headless there is no window: the wish is kept, as a window would keep it.
    bool fullscreen() const override { return fullscreen_; }
    bool SetFullscreen(bool on) override {
        fullscreen_ = on;
        return true;
    }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    long framesRendered() const { return framesRendered_; }

  private:
    int width_;
    int height_;
    long framesRendered_ = 0;
    bool fullscreen_ = false;
};

}  // namespace Toffola::Platform
