#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Toffola::Platform {

// One RGBA pixel, 8 bits a channel, straight (not premultiplied) alpha.
struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    // 0xRRGGBBAA, the way the art code writes its colours.
    static constexpr Pixel Hex(std::uint32_t rgba) {
        return {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
    }
    static Pixel Lerp(Pixel from, Pixel to, float t);
    Pixel WithAlpha(float alpha) const;  // alpha scaled by the factor
    bool operator==(const Pixel&) const = default;
};

// An RGBA picture in memory, row-major, top row first. The art and the text are drawn into
// images and uploaded as textures; screenshots are read back into one.
class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height, Pixel fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    Pixel& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Pixel& At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }
    const std::uint8_t* data() const {
        return reinterpret_cast<const std::uint8_t*>(pixels_.data());
    }
    std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }
    int pitch() const { return width_ * 4; }

    // Source-over blend of `src` at (x, y), its alpha scaled by `coverage`; outside is ignored.
    void Blend(int x, int y, Pixel src, float coverage = 1.0f);
    // Source-over composition of a whole image with its top-left corner at (x, y).
    void Draw(const Bitmap& src, int x, int y, float alpha = 1.0f);
    // True when every pixel has the same value (a screen that shows nothing).
    bool IsUniform() const;
    // Number of distinct colours, up to `limit`; a cheap measure of how much a picture shows.
    int CountColors(int limit) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace Toffola::Platform
