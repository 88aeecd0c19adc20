#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Vector2.h"
#include "platform/draw/Bitmap.h"

namespace Toffola::Platform {

// A picture with its size in world units (pixels / pixelsPerUnit), its pivot (0..1 from the
// bottom left, as positions are) and, for panels and buttons, a border in pixels that stays
// unscaled when the picture is stretched (nine-slice). Repainting at another resolution keeps
// the sprite's identity and world size, so renderers holding it pick the new pixels up.
class Sprite {
  public:
    Sprite(std::string name, Bitmap image, float pixelsPerUnit, Vector2 pivot = {0.5f, 0.5f},
           int border = 0)
        : name_(std::move(name)), pivot_(pivot) {
        Repaint(std::move(image), pixelsPerUnit, border);
    }

    const std::string& name() const { return name_; }
    const Bitmap& image() const { return image_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector2 pivot() const { return pivot_; }
    int border() const { return border_; }
    // Size in world units.
    Vector2 size() const {
        return {image_.width() / pixelsPerUnit_, image_.height() / pixelsPerUnit_};
    }
    // Unique across all sprites and repaints: what a renderer keys its textures by.
    std::uint64_t version() const { return version_; }

    void Repaint(Bitmap image, float pixelsPerUnit, int border) {
        image_ = std::move(image);
        pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
        border_ = border;
        version_ = NextVersion();
    }

  private:
    static std::uint64_t NextVersion() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    std::string name_;
    Bitmap image_;
    float pixelsPerUnit_ = 100.0f;
    Vector2 pivot_;
    int border_ = 0;
    std::uint64_t version_ = 0;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace Toffola::Platform
