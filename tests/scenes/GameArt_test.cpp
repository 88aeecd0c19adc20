#include <gtest/gtest.h>

#include "scenes/GameArt.h"

namespace Toffola::Scenes {
namespace {

// Which pixels of a picture are covered (alpha over one half).
std::vector<bool> Silhouette(const Platform::Bitmap& image) {
    std::vector<bool> mask;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.push_back(image.At(x, y).a > 127);
    return mask;
}

TEST(GameArt, ItemColoursDifferByShapeAlone) {
    GameArt art(64);
    for (int a = 0; a < GameArt::kColors; ++a) {
        for (int b = a + 1; b < GameArt::kColors; ++b) {
            auto ma = Silhouette(art.Get("item_" + std::to_string(a))->image());
            auto mb = Silhouette(art.Get("item_" + std::to_string(b))->image());
            ASSERT_EQ(ma.size(), mb.size());
            int both = 0, either = 0;
            for (std::size_t i = 0; i < ma.size(); ++i)
                both += ma[i] && mb[i], either += ma[i] || mb[i];
            // Overlap of the two silhouettes over their union: a colour-blind player sees only
            // this.
            EXPECT_LT(static_cast<double>(both) / either, 0.85)
                << "item_" << a << " and item_" << b;
        }
    }
}

TEST(GameArt, EveryPictureTheGameNamesExists) {
    GameArt art(32);
    std::vector<std::string> names = {
        "item_multicolor", "item_spiral",   "ingredient_0",    "ingredient_1",
        "square_0",        "square_1",      "WireBlock_1",     "ThrivingBlock_1",
        "UndestrBlock_1",  "border_h",      "border_v",        "teleport_enter",
        "teleport_exit",   "map_node_open", "map_node_locked", "star_on",
        "star_off",        "lock",          "button_green",    "panel",
        "icon_heart",      "icon_close"};
    for (int c = 0; c < GameArt::kColors; ++c) {
        names.push_back("item_" + std::to_string(c));
        for (const char* kind : {"striped_h", "striped_v", "package", "marmalade", "timebomb"})
            names.push_back(GameArt::ItemSpriteName(kind, c));
    }
    for (int level = 1; level <= 3; ++level)
        for (const char* layer : {"SugarSquare_", "JellyBlock_", "SolidBlock_"})
            names.push_back(layer + std::to_string(level));
    for (const std::string& name : names) {
        Platform::SpritePtr sprite = art.Get(name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_FALSE(sprite->image().IsUniform()) << name << " shows nothing";
    }
    EXPECT_FALSE(art.Get("no such picture"));
}

TEST(GameArt, RepaintingForABiggerWindowKeepsSpritesAndTheirWorldSize) {
    GameArt art(50, 0.5f);
    Platform::SpritePtr item = art.Get("item_2");
    Platform::SpritePtr button = art.Get("button_green");
    Platform::Vector2 size = item->size();
    std::uint64_t version = item->version();
    int border = button->border();
    art.Repaint(100, 1.0f);
    EXPECT_EQ(art.Get("item_2"), item);
    EXPECT_EQ(item->image().width(), 100);
    EXPECT_EQ(item->size(), size);
    EXPECT_NE(item->version(), version) << "renderers must upload the new pixels";
    EXPECT_EQ(button->border(), border * 2);
    EXPECT_EQ(GameArt::Instance, &art);
}

// The plain pictures that popups and the tutorial stretch over the whole screen are one colour
// to their last pixel at any window size, also where the scale gives no whole pixels (780 px
// wide: 1.083; 1280x720: 0.5625); a lighter last row or column would show as a band along two
// edges of the screen.
TEST(GameArt, PlainPicturesAreOneColourToTheEdgeAtAnyScale) {
    for (const float scale : {1.0f, 1083.0f / 1000, 0.5625f, 0.609f, 1.7f}) {
        const GameArt art(50, scale);
        for (const char* name : {"panel_dark", "white"}) {
            const Platform::Bitmap& image = art.Get(name)->image();
            const int first = image.At(0, 0).a,
                      last = image.At(image.width() - 1, image.height() - 1).a;
            EXPECT_TRUE(image.IsUniform())
                << name << " at " << scale << ": alpha " << first << " to " << last;
        }
    }
}

}  // namespace
}  // namespace Toffola::Scenes
