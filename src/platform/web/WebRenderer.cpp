/*
 * Draws each frame in software and hands the pixels to the page's canvas. Render fetches the draw
 * list and background, Draw paints the commands in list order through the compositor, and present_
 * passes the finished frame on. Labels are rasterised once and kept in texts_ under a key made of
 * their markup and style. The frame counter, raised once per Draw, times both the clearing of that
 * cache and the caret's blinking.
 */
#include "platform/web/WebRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/draw/Camera.h"
#include "platform/draw/DrawGeometry.h"
#include "platform/draw/DrawSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Toffola::Platform {

namespace {

// Label images unused for this many frames are dropped.
constexpr std::uint64_t kKeepFrames = 120;

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, toffola_put_frame, (const std::uint8_t* pixels, int width, int height), {
    Module.toffolaPage.putFrame(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
});
// clang-format on
void PutOnCanvas(const Bitmap& frame) {
    toffola_put_frame(frame.data(), frame.width(), frame.height());
}
#else
void PutOnCanvas(const Bitmap&) {}
#endif

Vector2 Corner(float x, float y) {
    return {x, y};
}

}  // namespace

WebRenderer::WebRenderer(TextRasteriser& text) : text_(text), present_(PutOnCanvas) {}

void WebRenderer::Resize(int width, int height) {
    // At least one pixel each way, so the compositor is never given an empty frame.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void WebRenderer::Render() {
    // Used when there is no draw system or no main camera.
    Color background = Color::FromBytes(38, 22, 66);
    list_.clear();
    if (DrawSystem* system = DrawSystem::Instance) {
        system->BuildDrawList(width_, height_, list_);
        if (Camera* camera = system->mainCamera()) background = camera->backgroundColor;
    }
    Draw(list_, background);
    present_(compositor_.frame());
}

void WebRenderer::Draw(const DrawList& list, Color background) {
    ++frame_;
    compositor_.Begin(width_, height_, background);
    for (const DrawCommand& cmd : list) {
        // Set for each command, with nullopt for an unclipped one, so that no clip carries over
        // from the command before.
        compositor_.SetClip(cmd.clipped ? std::optional<Rect>(cmd.clip) : std::nullopt);
        using Kind = DrawCommand::Kind;
        if (cmd.kind == Kind::Sliced)
            DrawSliced(cmd);
        else if (cmd.kind == Kind::Text)
            DrawText(cmd);
        else if (cmd.kind == Kind::Polyline)
            DrawPolyline(cmd);
        else if (cmd.sprite != nullptr)
            compositor_.DrawImage(cmd.sprite->image(), cmd.corners, cmd.uv0, cmd.uv1, cmd.color);
        else
            compositor_.FillQuad(cmd.corners, cmd.color);
    }
    // The sweep runs every 60th frame, so an unused image goes 121 to 180 frames after its last
    // use. It comes after the loop, when no command still refers to a cached image.
    if (frame_ % 60 == 0)
        std::erase_if(texts_, [&](const auto& entry) {
            return frame_ - entry.second.lastFrame > kKeepFrames;
        });
}

void WebRenderer::DrawSliced(const DrawCommand& cmd) {
    const Bitmap& image = cmd.sprite->image();
    if (image.empty()) return;
    DrawGeometry::ForEachSlice(cmd, image.width(), image.height(), 0.0f,
                               [&](const Vector2 corners[4], Vector2 uv0, Vector2 uv1) {
                                   compositor_.DrawImage(image, corners, uv0, uv1, cmd.color);
                               });
}

const Bitmap& WebRenderer::TextImage(const DrawCommand& cmd) {
    // Rasterised opaque; a fade is the tint's alpha, so a fading label is not rasterised anew.
    TextStyle style = cmd.style;
    style.color.a = 1;
    style.outlineColor.a = 1;
    auto byte = [](float c) { return std::to_string(std::lround(c * 255)); };
    // The key must hold whatever changes the pixels; a style field missing from it would let
    // differing labels share an image. The control character parts the markup from the numbers.
    key_.assign(*cmd.text);
    key_ += '\x1f';
    // Scale counts in thousandths: 1.25 becomes 1250, and scales that round to the same thousandth
    // share an image.
    for (const std::string& part :
         {std::to_string(style.size), std::to_string(std::lround(style.scale * 1000)),
          byte(style.color.r), byte(style.color.g), byte(style.color.b), std::to_string(style.bold),
          std::to_string(static_cast<int>(style.align)), std::to_string(style.wrapWidth),
          std::to_string(style.outline), byte(style.outlineColor.r), byte(style.outlineColor.g),
          byte(style.outlineColor.b)})
        key_.append(part).push_back(',');
    auto found = texts_.find(key_);
    if (found == texts_.end())
        found = texts_.emplace(key_, CachedText{text_.Render(*cmd.text, style), 0}).first;
    // Marks the image as used in this frame, for a new entry as well as a found one, which keeps
    // it from the sweep.
    found->second.lastFrame = frame_;
    return found->second.image;
}

void WebRenderer::DrawText(const DrawCommand& cmd) {
    const float pixelSize = cmd.style.size * cmd.style.scale;
    // Empty text has no image, but takes the font size as its height so that a caret can still be
    // placed.
    const Bitmap* image = cmd.text->empty() ? nullptr : &TextImage(cmd);
    const float w = image ? static_cast<float>(image->width()) : 0;
    const float h = image ? static_cast<float>(image->height()) : pixelSize;
    const Rect& r = cmd.rect;
    const Vector2 origin = DrawGeometry::TextOrigin(cmd, w, h);
    // Whole pixels let the image's pixels fall on the frame's, since it is drawn at its own size.
    const float x = std::round(origin.x), y = std::round(origin.y);
    if (image && !image->empty()) {
        const Vector2 box[4] = {Corner(x, y), Corner(x + w, y), Corner(x + w, y + h),
                                Corner(x, y + h)};
        // The white tint leaves the colours already in the image alone; only the alpha dropped in
        // TextImage is applied.
        compositor_.DrawImage(*image, box, {0, 0}, {1, 1}, Color{1, 1, 1, cmd.style.color.a});
    }
    // Shown for 30 frames, then hidden for 30.
    if (cmd.caret && (frame_ / 30) % 2 == 0) {
        // The caret stands 2 pixels after the text and is centred in the command's rectangle. At
        // 48 pixels it is 4 wide; below 24 the minimum of 2 holds.
        const float left = x + w + 2, height = pixelSize * 1.1f,
                    top = r.y + (r.height - height) / 2,
                    right = left + std::max(2.0f, pixelSize / 12.0f);
        const Vector2 caret[4] = {Corner(left, top), Corner(right, top),
                                  Corner(right, top + height), Corner(left, top + height)};
        compositor_.FillQuad(caret, cmd.style.color);
    }
}

void WebRenderer::DrawPolyline(const DrawCommand& cmd) {
    // The geometry helper splits the line into quads, each with its own colour, which are filled
    // in the order given.
    DrawGeometry::ForEachStrip(cmd, [this](const Vector2 corners[4], Color color) {
        compositor_.FillQuad(corners, color);
    });
}

}  // namespace Toffola::Platform
