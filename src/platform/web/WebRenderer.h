#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/core/IRenderer.h"
#include "platform/draw/DrawList.h"
#include "platform/web/Compositor.h"
#include "platform/web/TextRasteriser.h"

namespace Toffola::Platform {

// Draws the frame into an RGBA buffer (the draw system's list over the main camera's
// background colour) and hands it to the page, which puts it on its canvas. The canvas size is
// the page's: it sets it on start and on every turn or resize of the phone. Labels are
// rasterised once per text and style and kept while they are shown.
class WebRenderer final : public IRenderer {
  public:
    explicit WebRenderer(TextRasteriser& text);

    void Render() override;
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }

    void Resize(int width, int height);
    // Draws a list into the frame without showing it (Render builds it from the draw system).
    void Draw(const DrawList& list, Color background);
    const Bitmap& frame() const { return compositor_.frame(); }
    // Called with each finished frame; the page's canvas by default.
    void SetPresenter(void (*present)(const Bitmap&)) { present_ = present; }

  private:
    struct CachedText {
        Bitmap image;
        std::uint64_t lastFrame = 0;
    };
    void DrawSliced(const DrawCommand& cmd);
    void DrawText(const DrawCommand& cmd);
    void DrawPolyline(const DrawCommand& cmd);
    const Bitmap& TextImage(const DrawCommand& cmd);

    TextRasteriser& text_;
    Compositor compositor_;
    DrawList list_;
    std::unordered_map<std::string, CachedText> texts_;
    std::string key_;
    std::uint64_t frame_ = 0;
    int width_ = 360, height_ = 640;
    void (*present_)(const Bitmap&);
};

}  // namespace Toffola::Platform
