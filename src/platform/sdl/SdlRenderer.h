#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/IRenderer.h"
#include "platform/draw/DrawList.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextRenderer.h"

struct SDL_Texture;

namespace Toffola::Platform {

// Draws the frame into the window: the draw system's list (world sorted by layer and order,
// then the canvases) over the main camera's background colour. Sprites are uploaded once per
// version; labels are rendered once per text and style and kept while they are shown. A sprite
// drawn upright at another size in more than one frame is stretched once and the stretched
// copy kept (the software renderer would stretch it into a scratch surface on every copy).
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
    // Stretched copies kept (see Stretched).
    int stretchedTextures() const;

  private:
    void DrawFrame();
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
    };
    // A part of a sprite stretched to a size (window pixels).
    struct StretchKey {
        std::uint64_t version;
        int x, y, w, h;  // the part, sprite pixels
        int width, height;
        bool operator==(const StretchKey&) const = default;
    };
    struct StretchKeyHash {
        std::size_t operator()(const StretchKey& k) const;
    };
    SDL_Texture* TextureOf(const Sprite& sprite);
    const Cached* TextOf(const DrawCommand& cmd);
    // The image's pixels as the textures keep them, in a scratch buffer.
    std::uint8_t* ToArgb(const Bitmap& image);
    SDL_Texture* Upload(const Bitmap& image);
    SDL_Texture* Upload(const void* argb, int width, int height, int pitch);
    // The kept stretched copy for a copy of `part` into `box`, or none when this copy is to be
    // drawn by the renderer's own stretch: the first time that size is met (most sizes in an
    // animation are met once), and where the box crosses the clip inside the window (SDL then
    // stretches only the part that shows, with its own rounding).
    SDL_Texture* Stretched(const Sprite& sprite, const SDL_Rect& part, const SDL_Rect& box);
    void DrawQuad(const Sprite* sprite, const Vector2 corners[4], Vector2 uv0, Vector2 uv1,
                  Color color);
    void DrawSliced(const DrawCommand& cmd);
    void DrawText(const DrawCommand& cmd);
    void DrawPolyline(const DrawCommand& cmd);
    void Evict();

    std::shared_ptr<SdlWindow> window_;
    FontLibrary fonts_;
    TextRenderer text_;
    DrawList list_;
    std::unordered_map<std::uint64_t, Cached> textures_;                // by sprite version
    std::unordered_map<std::string, Cached> texts_;                     // by text and style
    std::unordered_map<StretchKey, Cached, StretchKeyHash> stretched_;  // none until met twice
    std::vector<std::uint8_t> argb_;                                    // upload scratch
    std::uint64_t frame_ = 0;
    int width_ = 0, height_ = 0;  // of the frame being drawn
    bool clipping_ = false;
    SDL_Rect clip_{};               // the clip in force, within the window
    SDL_Texture* white_ = nullptr;  // for plain-colour quads
    std::string key_;
};

}  // namespace Toffola::Platform
