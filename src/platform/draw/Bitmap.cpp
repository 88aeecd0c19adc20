/*
 * Composes straight-alpha pixels in memory and offers two cheap checks on the result. Draw() clips
 * the source to the target and passes each remaining pixel to Blend(), which rounds through
 * ToByte().
 */
#include "platform/draw/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Toffola::Platform {

namespace {
// Rounds to nearest: 127.6 gives 128, and the clamp keeps 255 from running over.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}
}  // namespace

Pixel Pixel::Lerp(Pixel from, Pixel to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto mix = [t](std::uint8_t a, std::uint8_t b) { return ToByte(a + (b - a) * t); };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

Pixel Pixel::WithAlpha(float alpha) const {
    return {r, g, b, ToByte(a * alpha)};
}

Bitmap::Bitmap(int width, int height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

void Bitmap::Blend(int x, int y, Pixel src, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float sa = src.a / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
    if (sa <= 0.0f) return;
    Pixel& dst = At(x, y);
    if (dst.a == 0) {  // onto nothing: the common case when text and art are drawn
        dst = {src.r, src.g, src.b, ToByte(sa * 255.0f)};
        return;
    }
    float da = dst.a / 255.0f;
    // Above zero because sa is, so the division is defined. An opaque 200 at coverage 0.5 over an
    // opaque 100 gives 150.
    float oa = sa + da * (1.0f - sa);
    auto channel = [&](std::uint8_t s, std::uint8_t d) {
        return ToByte((s * sa + d * da * (1.0f - sa)) / oa);
    };
    dst = {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b),
           ToByte(oa * 255.0f)};
}

void Bitmap::Draw(const Bitmap& src, int x, int y, float alpha) {
    // Clips in source coordinates: x = -3 starts at column 3, and a source 8 wide at x = 5 on a
    // target 10 wide stops before column 5.
    int x0 = std::max(0, -x), y0 = std::max(0, -y);
    int x1 = std::min(src.width_, width_ - x), y1 = std::min(src.height_, height_ - y);
    for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
            Blend(x + sx, y + sy, src.At(sx, sy), alpha);
}

// True for an empty picture, where the comparison with pixel 0 does not run.
bool Bitmap::IsUniform() const {
    return std::all_of(pixels_.begin(), pixels_.end(),
                       [&](const Pixel& p) { return p == pixels_[0]; });
}

int Bitmap::CountColors(int limit) const {
    std::unordered_set<std::uint32_t> seen;
    for (const Pixel& p : pixels_) {
        // Alpha is part of the key, so equal colours with different alpha count separately.
        seen.insert(static_cast<std::uint32_t>(p.r) << 24 | p.g << 16 | p.b << 8 | p.a);
        if (static_cast<int>(seen.size()) >= limit) break;
    }
    return static_cast<int>(seen.size());
}

}  // namespace Toffola::Platform
