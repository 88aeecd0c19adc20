#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/IRenderer.h"
#include "platform/draw/DrawList.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextRenderer.h"

struct SDL_Texture;

namespace Toffola::Platform {

// Draws the frame into the window: the draw system's list (world sorted by layer and order,
// then the canvases) over the main camera's background colour. Sprites are uploaded once per
// version; labels are rendered once per text and style and kept while they are shown.
class SdlRenderer final : public IRenderer {
  public:
    explicit SdlRenderer(std::shared_ptr<SdlWindow> window);
    ~SdlRenderer() override;

    void Render() override;
    int screenWidth() const override { return window_->width(); }
    int screenHeight() const override { return window_->height(); }
    bool fullscreen() const override { return window_->fullscreen(); }
    bool SetFullscreen(bool on) override { return window_->SetFullscreen(on); }

    // Draws the frame as Render does, without presenting it, and reads it back.
    Bitmap Capture();
    // Draws a list (Render builds it from the draw system).
    void Draw(const DrawList& list, Color background);
    SdlWindow& window() { return *window_; }
    FontLibrary& fonts() { return fonts_; }
    int cachedTextures() const { return static_cast<int>(textures_.size() + texts_.size()); }

  private:
    void DrawFrame();
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
    };
    SDL_Texture* TextureOf(const Sprite& sprite);
    const Cached* TextOf(const DrawCommand& cmd);
    SDL_Texture* Upload(const Bitmap& image);
    void DrawQuad(SDL_Texture* texture, const Vector2 corners[4], Vector2 uv0, Vector2 uv1,
                  Color color);
    void DrawSliced(const DrawCommand& cmd);
    void DrawText(const DrawCommand& cmd);
    void DrawPolyline(const DrawCommand& cmd);
    void Evict();

    std::shared_ptr<SdlWindow> window_;
    FontLibrary fonts_;
    TextRenderer text_;
    DrawList list_;
    std::unordered_map<std::uint64_t, Cached> textures_;  // by sprite version
    std::unordered_map<std::string, Cached> texts_;       // by text and style
    std::uint64_t frame_ = 0;
    SDL_Texture* white_ = nullptr;  // for plain-colour quads
    std::string key_;
};

}  // namespace Toffola::Platform
