/*
 * Turns a draw list into SDL render calls, command by command in list order. Render and Capture
 * share DrawFrame, which builds the list and passes it to Draw; the one then presents the frame,
 * the other reads it back. Sliced boxes and polylines are broken into quads for DrawQuad, while
 * text has its own path. Textures sit in three caches, stamped with the frame counter that Draw
 * advances, and Evict frees those that have gone unused.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/draw/Camera.h"
#include "platform/draw/DrawGeometry.h"
#include "platform/draw/DrawSystem.h"

namespace Toffola::Platform {

namespace {

// Textures unused for this many frames are freed.
constexpr std::uint64_t kKeepFrames = 120;

// Clamps each channel, then rounds to the nearest step: 0.5 becomes 128.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Corner and size are rounded separately: x 10.6 with width 5.2 gives 10 and 6.
SDL_Rect ToRect(const Rect& r) {
    return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
            static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height))};
}

}  // namespace

// text_ is handed fonts_, so fonts_ must stay declared before it in the class.
SdlRenderer::SdlRenderer(std::shared_ptr<SdlWindow> window)
    : window_(std::move(window)), text_(fonts_) {}

// The body runs before the members are released, so window_ still holds the window while these
// textures are destroyed.
SdlRenderer::~SdlRenderer() {
    for (auto& [k, c] : textures_)
        SDL_DestroyTexture(c.texture);
    for (auto& [k, c] : texts_)
        SDL_DestroyTexture(c.texture);
    // A size met only once has an entry without a texture.
    for (auto& [k, c] : stretched_)
        if (c.texture != nullptr) SDL_DestroyTexture(c.texture);
}

// Multiplying before each xor makes the order of the fields count, so a 20 by 30 part and a 30 by
// 20 one normally hash apart.
std::size_t SdlRenderer::StretchKeyHash::operator()(const StretchKey& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.version);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height})
        h = h * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(v));
    return h;
}

void SdlRenderer::Render() {
    DrawFrame();
    window_->Present();
}

// Reads before any present, since SDL leaves the back buffer undefined after one. A capture counts
// as a drawn frame for the caches and the caret's blink.
Bitmap SdlRenderer::Capture() {
    DrawFrame();
    return window_->ReadPixels();
}

void SdlRenderer::DrawFrame() {
    int w = screenWidth(), h = screenHeight();
    Color background = Color::FromBytes(38, 22, 66);
    list_.clear();
    // Without a draw system the list stays empty and only the background is painted.
    if (DrawSystem* system = DrawSystem::Instance) {
        system->BuildDrawList(w, h, list_);
        if (Camera* camera = system->mainCamera()) background = camera->backgroundColor;
    }
    Draw(list_, background);
}

void SdlRenderer::Draw(const DrawList& list, Color background) {
    // Advanced before any drawing, because the cache stamps and the caret's blink read it.
    ++frame_;
    SDL_Renderer* r = window_->renderer();
    // The size in real output pixels, which Stretched later uses to tell whether a box lies inside
    // the window.
    SDL_GetRendererOutputSize(r, &width_, &height_);
    const SDL_Rect window{0, 0, width_, height_};
    SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
    SDL_RenderSetClipRect(r, nullptr);
    window_->Clear(bg.r, bg.g, bg.b);
    clipping_ = false;
    for (const DrawCommand& cmd : list) {
        if (cmd.clipped) {
            SDL_Rect clip = ToRect(cmd.clip);
            SDL_RenderSetClipRect(r, &clip);
            // clip_ keeps only the part within the window: a clip at x -10, 50 wide, is held as 0
            // and 40. One wholly outside becomes an empty rectangle, so Stretched treats a box in
            // the window as crossing it.
            if (!SDL_IntersectRect(&clip, &window, &clip_)) clip_ = {0, 0, 0, 0};
            clipping_ = true;
        } else if (clipping_) {
            SDL_RenderSetClipRect(r, nullptr);
            clipping_ = false;
        }
        switch (cmd.kind) {
            case DrawCommand::Kind::Quad:
                DrawQuad(cmd.sprite, cmd.corners, cmd.uv0, cmd.uv1, cmd.color);
                break;
            case DrawCommand::Kind::Sliced:
                DrawSliced(cmd);
                break;
            case DrawCommand::Kind::Text:
                DrawText(cmd);
                break;
            case DrawCommand::Kind::Polyline:
                DrawPolyline(cmd);
                break;
        }
    }
    if (clipping_) SDL_RenderSetClipRect(r, nullptr);
    clipping_ = false;
    // With a sweep every 60 frames and a limit of 120, a texture goes 121 to 180 frames after its
    // last use.
    if (frame_ % 60 == 0) Evict();
}

// The result lies in argb_, which the next call overwrites, so it must be used up before then.
std::uint8_t* SdlRenderer::ToArgb(const Bitmap& image) {
    // ARGB8888 is the format SDL's software blitters blend fastest (RGBA takes a slow path).
    argb_.resize(static_cast<std::size_t>(image.pitch()) * image.height());
    // Both formats take four bytes a pixel, so one pitch serves both sides.
    SDL_ConvertPixels(image.width(), image.height(), SDL_PIXELFORMAT_RGBA32, image.data(),
                      image.pitch(), SDL_PIXELFORMAT_ARGB8888, argb_.data(), image.pitch());
    return argb_.data();
}

SDL_Texture* SdlRenderer::Upload(const Bitmap& image) {
    if (image.empty()) return nullptr;
    return Upload(ToArgb(image), image.width(), image.height(), image.pitch());
}

SDL_Texture* SdlRenderer::Upload(const void* argb, int width, int height, int pitch) {
    SDL_Texture* texture = SDL_CreateTexture(window_->renderer(), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) return nullptr;
    // SDL copies the pixels here, so the scratch buffer or surface behind them may be reused or
    // freed afterwards.
    SDL_UpdateTexture(texture, nullptr, argb, pitch);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

int SdlRenderer::stretchedTextures() const {
    return static_cast<int>(std::count_if(stretched_.begin(), stretched_.end(), [](const auto& e) {
        return e.second.texture != nullptr;
    }));
}

SDL_Texture* SdlRenderer::Stretched(const Sprite& sprite, const SDL_Rect& part,
                                    const SDL_Rect& box) {
    // The renderer stretches a blended copy into a scratch surface of the box's size with the
    // same linear stretch used here, then blends that unscaled; a copy it would clip first is
    // left to it. Off the window's edge it also stretches the whole box first.
    const bool inWindow =
        box.x >= 0 && box.y >= 0 && box.x + box.w <= width_ && box.y + box.h <= height_;
    // For example, a box from x 190 to 210 under a clip ending at 200 is refused.
    if (inWindow && clipping_ &&
        (box.x < clip_.x || box.y < clip_.y || box.x + box.w > clip_.x + clip_.w ||
         box.y + box.h > clip_.y + clip_.h))
        return nullptr;
    // A new size gets an entry without a texture, which serves as the mark that it has been met.
    auto [it, first] = stretched_.try_emplace(
        StretchKey{sprite.version(), part.x, part.y, part.w, part.h, box.w, box.h});
    Cached& c = it->second;
    c.lastFrame = frame_;
    // The first meeting returns none, the second goes on to build the copy, and later ones return
    // it. Calls are counted, not frames, so two draws in one frame are enough. If building fails,
    // the texture stays null and the next call tries again.
    if (first || c.texture != nullptr) return c.texture;
    const Bitmap& image = sprite.image();
    // This surface borrows argb_, so ToArgb must not run again before the stretch is done. The
    // upload below takes the finished pixels directly and leaves argb_ alone.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        ToArgb(image), image.width(), image.height(), 32, image.pitch(), SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect whole{0, 0, box.w, box.h};
    if (source != nullptr && out != nullptr &&
        SDL_SoftStretchLinear(source, &part, out, &whole) == 0) {
        c.texture = Upload(out->pixels, box.w, box.h, out->pitch);
        c.width = box.w;
        c.height = box.h;
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(out);
    return c.texture;
}

SDL_Texture* SdlRenderer::TextureOf(const Sprite& sprite) {
    Cached& c = textures_[sprite.version()];
    // Also null after a failed upload or for an empty image, so the upload is tried again at the
    // next use.
    if (c.texture == nullptr) {
        c.texture = Upload(sprite.image());
        c.width = sprite.image().width();
        c.height = sprite.image().height();
    }
    c.lastFrame = frame_;
    return c.texture;
}

void SdlRenderer::DrawQuad(const Sprite* sprite, const Vector2 corners[4], Vector2 uv0, Vector2 uv1,
                           Color color) {
    // Quads are rectangles (turned, maybe mirrored). They are copied as such: the software
    // renderer's triangles leave a seam of missed pixels along the diagonal.
    Vector2 across = corners[1] - corners[0], down = corners[3] - corners[0];
    // Corner 0 is the start, corner 1 lies along the width and corner 3 along the height. Size,
    // centre and angle are recovered from them, because SDL wants an upright rectangle and a turn
    // about its centre.
    float w = across.magnitude(), h = down.magnitude();
    if (w < 0.01f || h < 0.01f) return;
    SDL_Renderer* r = window_->renderer();
    SDL_Color c = ToSdl(color);
    SDL_Texture* texture = sprite != nullptr ? TextureOf(*sprite) : nullptr;
    Vector2 centre = (corners[0] + corners[2]) / 2;
    double angle = std::atan2(across.y, across.x) * Mathf::Rad2Deg;
    // The sign of the cross product tells the handedness: across (10, 0) with down (0, 5) gives
    // 50, while down (0, -5) gives -50, a mirrored quad.
    bool mirrored = across.x * down.y - across.y * down.x < 0;
    SDL_FRect dest{centre.x - w / 2, centre.y - h / 2, w, h};
    if (texture == nullptr) {
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        if (std::fabs(angle) < 0.01) {
            SDL_RenderFillRectF(r, &dest);
            return;
        }
        // SDL's fill cannot turn a rectangle, so a turned plain quad is a single white pixel
        // stretched to size and tinted.
        if (white_ == nullptr) white_ = Upload(Bitmap(1, 1, Pixel{255, 255, 255, 255}));
        texture = white_;
        sprite = nullptr;
        uv0 = {0, 0};
        uv1 = {1, 1};
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Taken from the smaller uv, so the size stays positive and a reversed uv becomes a flip: 0.75
    // to 0.25 on a texture 64 wide is x 16, width 32, flipped. At least one pixel is kept, so a
    // thin part is not empty.
    SDL_Rect src{static_cast<int>(std::lround(std::min(uv0.x, uv1.x) * tw)),
                 static_cast<int>(std::lround(std::min(uv0.y, uv1.y) * th)),
                 std::max(1, static_cast<int>(std::lround(std::fabs(uv1.x - uv0.x) * tw))),
                 std::max(1, static_cast<int>(std::lround(std::fabs(uv1.y - uv0.y) * th)))};
    int flip = SDL_FLIP_NONE;
    if (uv0.x > uv1.x) flip ^= SDL_FLIP_HORIZONTAL;
    // A reversed v on a mirrored quad cancels out, so only one of the two without the other flips.
    if ((uv0.y > uv1.y) != mirrored) flip ^= SDL_FLIP_VERTICAL;
    // Tint and alpha stay with the texture, which other draws share, so they are set before every
    // copy.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (flip == SDL_FLIP_NONE && std::fabs(angle) < 0.01) {
        // Upright: on whole pixels, and at the picture's own size when within a pixel of it (art
        // is painted for the screen), which is both sharper and the software renderer's fast
        // unscaled copy.
        auto snap = [](float size, int source) {
            // With a source 65 wide, a size of 64.4 rounds to 64 and becomes 65, while 67 stays
            // 67.
            int whole = static_cast<int>(std::lround(size));
            return std::abs(whole - source) <= 1 ? source : whole;
        };
        SDL_Rect box{static_cast<int>(std::lround(dest.x)), static_cast<int>(std::lround(dest.y)),
                     snap(dest.w, src.w), snap(dest.h, src.h)};
        SDL_Texture* stretched = nullptr;
        if (sprite != nullptr && box.w > 0 && box.h > 0 && (box.w != src.w || box.h != src.h))
            stretched = Stretched(*sprite, src, box);
        if (stretched != nullptr) {
            // The stretched copy is a texture of its own and does not share the tint set above.
            SDL_SetTextureColorMod(stretched, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(stretched, c.a);
            SDL_RenderCopy(r, stretched, nullptr, &box);
        } else
            SDL_RenderCopy(r, texture, &src, &box);
    } else
        SDL_RenderCopyExF(r, texture, &src, &dest, angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawSliced(const DrawCommand& cmd) {
    // A sliced command must carry a sprite.
    const Bitmap& image = cmd.sprite->image();
    // Inner pieces reach one pixel into their neighbours: scaled copies may stop a pixel short.
    DrawGeometry::ForEachSlice(cmd, image.width(), image.height(), 1.0f,
                               [&](const Vector2 corners[4], Vector2 uv0, Vector2 uv1) {
                                   DrawQuad(cmd.sprite, corners, uv0, uv1, cmd.color);
                               });
}

// The pointer stays good while other labels are added, as an unordered_map does not move its
// elements. Only Evict removes them, after the whole list is drawn.
const SdlRenderer::Cached* SdlRenderer::TextOf(const DrawCommand& cmd) {
    // Rendered opaque; fading is the texture's alpha, so a fade does not render anew each frame.
    TextStyle s = cmd.style;
    s.color.a = 1;
    s.outlineColor.a = 1;
    SDL_Color c = ToSdl(s.color), o = ToSdl(s.outlineColor);
    key_.assign(*cmd.text);
    // The separator keeps the text apart from the numbers: "a" at size 12 and "a1" at size 2 would
    // otherwise begin alike.
    key_ += '\x1f';
    // Scale counts in thousandths, so 1.2341 and 1.2344 share a texture. A style field that
    // changes the picture must be part of this key, or labels differing in it would share one too.
    key_ += std::to_string(s.size) + ',' + std::to_string(std::lround(s.scale * 1000)) + ',' +
            std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b) + ',' +
            std::to_string(s.bold) + ',' + std::to_string(static_cast<int>(s.align)) + ',' +
            std::to_string(s.wrapWidth) + ',' + std::to_string(s.outline) + ',' +
            std::to_string(o.r) + ',' + std::to_string(o.g) + ',' + std::to_string(o.b);
    auto it = texts_.find(key_);
    if (it == texts_.end()) {
        Bitmap image = text_.Render(*cmd.text, s);
        // A failed upload is kept as well, with its size, and DrawText then skips the copy.
        it = texts_.emplace(key_, Cached{Upload(image), image.width(), image.height(), 0}).first;
    }
    it->second.lastFrame = frame_;
    return &it->second;
}

void SdlRenderer::DrawText(const DrawCommand& cmd) {
    const Cached* text = cmd.text->empty() ? nullptr : TextOf(cmd);
    // Empty text has no texture, so it takes no width and one line's pixel size as height, which
    // still gives the caret a place.
    float pixelSize = cmd.style.size * cmd.style.scale;
    int w = text != nullptr ? text->width : 0,
        h = text != nullptr ? text->height : static_cast<int>(pixelSize);
    const Rect& r = cmd.rect;
    const Vector2 origin =
        DrawGeometry::TextOrigin(cmd, static_cast<float>(w), static_cast<float>(h));
    const float x = origin.x, y = origin.y;
    if (text != nullptr && text->texture != nullptr) {
        SDL_FRect dest{std::round(x), std::round(y), static_cast<float>(w), static_cast<float>(h)};
        // TextOf renders opaque, so the label's own alpha is applied here.
        SDL_SetTextureAlphaMod(text->texture, ToSdl(cmd.style.color).a);
        SDL_RenderCopyF(window_->renderer(), text->texture, nullptr, &dest);
    }
    // Shown for 30 drawn frames, then hidden for 30.
    if (cmd.caret && (frame_ / 30) % 2 == 0) {
        SDL_Color c = ToSdl(cmd.style.color);
        SDL_SetRenderDrawColor(window_->renderer(), c.r, c.g, c.b, c.a);
        // Two pixels after the text and centred on the command's rectangle: at pixel size 48 it is
        // 52.8 high and 4 wide.
        float cx = x + w + 2, height = pixelSize * 1.1f;
        SDL_FRect caret{cx, r.y + (r.height - height) / 2, std::max(2.0f, pixelSize / 12.0f),
                        height};
        SDL_RenderFillRectF(window_->renderer(), &caret);
    }
}

void SdlRenderer::DrawPolyline(const DrawCommand& cmd) {
    // The strips have no sprite, so DrawQuad fills the upright ones and turns the white pixel for
    // the others.
    DrawGeometry::ForEachStrip(cmd, [this](const Vector2 corners[4], Color color) {
        DrawQuad(nullptr, corners, {0, 0}, {1, 1}, color);
    });
}

void SdlRenderer::Evict() {
    auto sweep = [this](auto& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            // The subtraction is unsigned, which holds because a stamp is never later than the
            // current frame.
            if (frame_ - it->second.lastFrame > kKeepFrames) {
                if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
                // erase gives the next entry, so the loop steps forward only when it keeps one.
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(textures_);
    sweep(texts_);
    sweep(stretched_);
}

}  // namespace Toffola::Platform
