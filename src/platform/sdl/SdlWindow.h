#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw/Bitmap.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace Toffola::Platform {

// The game's window and its SDL renderer. With no display (or when asked) it draws offscreen
// into a surface through SDL's software renderer, so screenshots work anywhere. A window on a
// display uses the software renderer too unless `accelerated` is set; under Xvfb the hint
// SDL_FRAMEBUFFER_ACCELERATION=0 keeps its present path cheap.
class SdlWindow {
  public:
    struct Options {
        std::string title = "Toffola";
        int width = 720;
        int height = 1280;
        bool offscreen = false;  // never open a window, even with a display
        bool accelerated = false;
        bool vsync = false;
        // On a display: shrink the size, keeping its aspect, to at most 90% of the display's
        // usable height (and width).
        bool fitDisplay = false;
    };

    // None (and a logged reason) when SDL cannot start at all.
    static std::unique_ptr<SdlWindow> Open(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool offscreen() const { return window_ == nullptr; }
    int width() const;
    int height() const;
    // Offscreen: changes the surface size (a window changes size by itself).
    void Resize(int width, int height);
    // The window covering the display at the desktop's resolution, or back to its own size.
    // False offscreen (there is no screen to fill) or when SDL refuses; the window is unchanged.
    bool SetFullscreen(bool on);
    bool fullscreen() const;
    // What the renderer shows now (call before presenting).
    Bitmap ReadPixels() const;
    // Fills the whole frame with an opaque colour, ignoring the clip (SDL_RenderClear).
    void Clear(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void Present();

  private:
    SdlWindow() = default;
    bool MakeSurfaceRenderer(int width, int height);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool ownsVideo_ = false;
    bool software_ = false;  // the renderer draws into surface_ or the window's surface
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the size before the full screen
};

}  // namespace Toffola::Platform
