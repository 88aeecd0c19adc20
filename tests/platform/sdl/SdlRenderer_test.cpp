#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sdl/SdlRenderer.h"

namespace Toffola::Platform {
namespace {

constexpr int kWidth = 100, kHeight = 200;

// A picture whose colour and alpha change in every pixel, so any other stretch or blend shows.
SpritePtr Gradient(const std::string& name, int shift) {
    Bitmap image(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            image.At(x, y) = {static_cast<std::uint8_t>(x * 10 + shift),
                              static_cast<std::uint8_t>(y * 10),
                              static_cast<std::uint8_t>(128 + x * 5 - shift),
                              static_cast<std::uint8_t>(40 + (x + y) * 4)};
    return std::make_shared<Sprite>(name, std::move(image), 24.0f);
}

DrawCommand Quad(const Sprite* sprite, Rect box, Color color = Color::white()) {
    DrawCommand cmd;
    cmd.sprite = sprite;
    cmd.corners[0] = {box.x, box.y};
    cmd.corners[1] = {box.x + box.width, box.y};
    cmd.corners[2] = {box.x + box.width, box.y + box.height};
    cmd.corners[3] = {box.x, box.y + box.height};
    cmd.color = color;
    return cmd;
}

int DifferentPixels(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.At(x, y) == b.At(x, y) ? 0 : 1;
    return n;
}

// Sprites drawn at another size than their own are stretched once and kept from the second
// frame on; every later frame must come out exactly as the renderer's own stretch drew the
// first, over the window's edge, inside and across clips, tinted and faded, for parts of a
// picture and for two pictures at one size.
TEST(SdlRendererTest, KeptStretchedSpritesDrawExactlyAsTheFirstFrame) {
    SdlWindow::Options options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    std::shared_ptr<SdlWindow> window = SdlWindow::Open(options);
    if (!window) GTEST_SKIP() << "SDL has no offscreen video driver here";
    SdlRenderer renderer(window);
    SpritePtr a = Gradient("a", 0), b = Gradient("b", 7);
    DrawList list;
    list.push_back(Quad(nullptr, {0, 100, 100, 100}, Color::FromBytes(200, 180, 20)));
    struct Case {
        const char* what;
        const Sprite* sprite;
        Rect box;
        Color color = Color::white();
        Vector2 uv0{0, 0}, uv1{1, 1};
        bool clipped = false;
        Rect clip;
    };
    const Case cases[] = {
        {"enlarged", a.get(), {5, 5, 40, 33}},
        {"the other picture at that size", b.get(), {50, 5, 40, 33}},
        {"shrunk, tinted and faded", a.get(), {50, 45, 13, 17}, Color(1, 0.5f, 0.25f, 0.6f)},
        {"a part of the picture",
         a.get(),
         {10, 60, 30, 30},
         Color::white(),
         {0.25f, 0.25f},
         {0.75f, 1}},
        {"over the window's edge", a.get(), {85, 150, 40, 40}},
        {"across a clip",
         b.get(),
         {10, 110, 40, 40},
         Color::white(),
         {0, 0},
         {1, 1},
         true,
         {20, 120, 30, 30}},
        {"inside a clip",
         b.get(),
         {60, 100, 30, 30},
         Color::white(),
         {0, 0},
         {1, 1},
         true,
         {55, 95, 40, 40}},
        {"a clip over the window's edge",
         a.get(),
         {70, 160, 45, 45},
         Color::white(),
         {0, 0},
         {1, 1},
         true,
         {60, 150, 60, 60}},
    };
    for (const Case& c : cases) {
        DrawCommand cmd = Quad(c.sprite, c.box, c.color);
        cmd.uv0 = c.uv0;
        cmd.uv1 = c.uv1;
        cmd.clipped = c.clipped;
        cmd.clip = c.clip;
        list.push_back(cmd);
    }
    const Color background = Color::FromBytes(38, 22, 66);
    renderer.Draw(list, background);  // the renderer's own stretch
    Bitmap first = window->ReadPixels();
    ASSERT_EQ(first.width(), kWidth);
    EXPECT_EQ(renderer.stretchedTextures(), 0);
    for (int frame = 2; frame <= 4; ++frame) {
        renderer.Draw(list, background);
        EXPECT_EQ(DifferentPixels(first, window->ReadPixels()), 0) << "frame " << frame;
    }
    // Kept for all but the copy that crosses its clip inside the window.
    EXPECT_EQ(renderer.stretchedTextures(), static_cast<int>(std::size(cases)) - 1);
}

}  // namespace
}  // namespace Toffola::Platform
