/*
 * Opens an SDL window with a renderer, or a software renderer over a plain surface when no window
 * can be had, and offers both through one set of drawing calls. Open settles which of the two is
 * used; afterwards a null window_ is what marks the offscreen case, and Resize, SetFullscreen and
 * Clear branch on it or on surface_. An offscreen Resize replaces the renderer, so pointers
 * obtained from renderer() must be fetched again after it. A frame is drawn between Clear and
 * Present, with ReadPixels before Present.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"

namespace Toffola::Platform {

namespace {
// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}
}  // namespace

// Each failure on the way falls back to something simpler: accelerated to software rendering, then
// a window to an offscreen surface. Null is returned only when video or the offscreen renderer
// cannot start.
std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS,
                "0");  // touches come as touches, one pointer with the mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    bool wantWindow = !options.offscreen && HasDisplay();
    // SDL reads the driver hint while video starts, so it must be set before SDL_InitSubSystem;
    // the names are tried in order.
    if (!wantWindow) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen,dummy");
    // The call runs whether or not a window is wanted. A failure with no window wanted lands in
    // the else branch, where SDL_WasInit tells it from success.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 && wantWindow) {
        Log::Warning(std::string("No window: the display could not be opened (") + SDL_GetError() +
                     "); drawing offscreen");
        wantWindow = false;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen,dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("Video could not start: ") + SDL_GetError());
            return nullptr;
        }
    } else if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Error(std::string("Video could not start: ") + SDL_GetError());
        return nullptr;
    }
    // From here on an early return also shuts video down, through the destructor of w.
    w->ownsVideo_ = true;
    IMG_Init(IMG_INIT_PNG);
    if (wantWindow) {
        int width = options.width, height = options.height;
        SDL_Rect usable{};
        if (options.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            // The 1.0 keeps a small window from growing. For 720x1280 on a usable area of 1920x960
            // the candidates are 1.0, 0.675 and 2.4, so the window becomes 486x864.
            const double fit = std::min({1.0, 0.9 * usable.h / height, 0.9 * usable.w / width});
            width = std::max(1, static_cast<int>(width * fit + 0.5));
            height = std::max(1, static_cast<int>(height * fit + 0.5));
        }
        w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
        if (w->window_ != nullptr) {
            Uint32 flags = options.accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
            if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
            // If this fails for an accelerated renderer, the second attempt asks for software
            // alone, without the vsync flag.
            w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
            if (w->renderer_ == nullptr && options.accelerated)
                w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (w->renderer_ == nullptr) {
            Log::Warning(std::string("The window could not be drawn into (") + SDL_GetError() +
                         "); drawing offscreen");
            // A window without a renderer must not survive, since a non-null window_ would make
            // the other methods treat this object as being on screen.
            if (w->window_ != nullptr) SDL_DestroyWindow(w->window_);
            w->window_ = nullptr;
        }
    }
    // The offscreen surface takes the requested size, not the one shrunk to fit a display.
    if (w->renderer_ == nullptr && !w->MakeSurfaceRenderer(options.width, options.height)) {
        Log::Error(std::string("The offscreen renderer could not start: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // Asks the renderer itself, because an accelerated request may have ended in software. Clear
    // picks its path by this flag.
    w->software_ =
        SDL_GetRendererInfo(w->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (w->window_ != nullptr) SDL_StartTextInput();  // typed text arrives as text events
    return w;
}

// Builds the new surface and renderer before releasing the old pair, so a failure leaves the old
// one usable. Sizes below 1 are raised to 1.
bool SdlWindow::MakeSurfaceRenderer(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return false;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        SDL_FreeSurface(surface);
        return false;
    }
    // The renderer goes before the surface it draws into. Textures created with it are destroyed
    // too.
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    surface_ = surface;
    renderer_ = renderer;
    return true;
}

// Releases in reverse order of dependence: the renderer draws into the surface or the window, and
// both need video to be running.
SdlWindow::~SdlWindow() {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Shuts SDL down entirely only when no other subsystem, such as audio, is still in use.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // also lets go of the desktop bus
}

// Takes the size in pixels from the renderer, which serves a window and an offscreen surface
// alike.
int SdlWindow::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// Offscreen, the old picture is lost and the blend mode must be set again, as it belongs to the
// renderer that was replaced.
void SdlWindow::Resize(int width, int height) {
    if (window_ != nullptr)
        SDL_SetWindowSize(window_, width, height);
    else if (!MakeSurfaceRenderer(width, height))
        Log::Error(std::string("The offscreen surface could not be resized: ") + SDL_GetError());
    else
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Offscreen, asking for the windowed state succeeds because nothing has to change.
bool SdlWindow::SetFullscreen(bool on) {
    if (window_ == nullptr) return !on;
    if (on == fullscreen()) return true;
    // Repeated requests have already returned, so this stores the windowed size and not the
    // display's.
    if (on) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("The window could not ") +
                     (on ? "fill the screen: " : "leave the full screen: ") + SDL_GetError());
        return false;
    }
    // Without a window manager to restore it the window would keep the display's size.
    if (!on && windowedWidth_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    return true;
}

bool SdlWindow::fullscreen() const {
    // The desktop full-screen flag contains this bit as well, so one test covers both kinds of
    // full screen.
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

Bitmap SdlWindow::ReadPixels() const {
    Bitmap image(width(), height());
    // RGBA32 means the bytes R, G, B, A in memory order on any machine.
    if (image.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                              image.data(), image.pitch()) != 0) {
        Log::Error(std::string("The screen could not be read: ") + SDL_GetError());
        return {};
    }
    return image;
}

void SdlWindow::Clear(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // SDL's software clear writes past the cache, so the frame's first copies then read every
    // pixel back from memory; plain stores of the same value keep the frame in the cache.
    SDL_Surface* target = !software_            ? nullptr
                          : surface_ != nullptr ? surface_
                                                : SDL_GetWindowSurface(window_);
    // The direct fill needs a software target with 4-byte pixels that can be written without
    // locking; otherwise SDL clears.
    if (target == nullptr || target->format->BytesPerPixel != 4 || SDL_MUSTLOCK(target)) {
        SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    SDL_RenderFlush(renderer_);  // nothing queued may land after the fill
    const Uint32 value = SDL_MapRGBA(target->format, r, g, b, 255);
    auto* first = static_cast<std::uint8_t*>(target->pixels);
    std::fill_n(reinterpret_cast<Uint32*>(first), target->w, value);
    // Only the visible pixels of a row are copied; pitch, which may be larger than this, gives the
    // step between rows.
    const std::size_t length = static_cast<std::size_t>(target->w) * 4;
    for (int y = 1; y < target->h; ++y)
        std::memcpy(first + static_cast<std::ptrdiff_t>(y) * target->pitch, first, length);
}

void SdlWindow::Present() {
    SDL_RenderPresent(renderer_);
}

}  // namespace Toffola::Platform
