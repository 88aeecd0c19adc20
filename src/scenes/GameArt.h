#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/Sprite.h"

namespace Toffola::Scenes {

// The game's pictures, painted by code at start-up: items (a distinct shape per colour, so
// they read by shape alone), the bonus kinds, squares, the layers of every square kind (in the
// pattern and colour its record gives), borders, teleports, the level
// map, stars, lock, buttons, panels and icons. Sprites are found by name ("item_0".."item_5",
// "SugarSquare_1", "button_green", ...); level records refer to them by these names.
// World pictures are painted at `pixelsPerUnit`, screen pictures at `uiScale` pixels per design
// pixel; Repaint at a new window size keeps every sprite object and its world size.
class GameArt {
  public:
    static constexpr int kColors = 6;
    // The items' look: the standard colours, or colours that stay apart with any colour vision,
    // each with a mark of its own (the shapes differ in both).
    enum class ItemSet { Standard, ColourBlind };
    static inline GameArt* Instance = nullptr;

    explicit GameArt(float pixelsPerUnit = 100.0f, float uiScale = 1.0f);
    ~GameArt();
    GameArt(const GameArt&) = delete;
    GameArt& operator=(const GameArt&) = delete;

    void Repaint(float pixelsPerUnit, float uiScale);
    // Repaints the items and bonuses in that set; the sprite objects stay, so what shows them
    // changes at once.
    void SetItemSet(ItemSet set);
    ItemSet itemSet() const { return itemSet_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    float uiScale() const { return uiScale_; }

    // None for an unknown name.
    Platform::SpritePtr Get(const std::string& name) const;
    std::vector<std::string> names() const;

    // The name of a bonus picture: "item_striped_h_2", "item_package_0", ...
    static std::string ItemSpriteName(const std::string& kind, int color);
    // A square kind's record may name this layer pattern ("sprinkles", "bricks", "jelly",
    // "wire", "bubbles", "bolts"); its layers are painted "<kind>_<level>" in its colour.
    static bool HasPattern(std::string_view name);

  private:
    friend class ProgressArt;
    void Add(const std::string& name, Platform::Bitmap image, float ppu, int border = 0);
    void PaintItems();

    float pixelsPerUnit_ = 0;
    float uiScale_ = 0;
    ItemSet itemSet_ = ItemSet::Standard;
    std::map<std::string, Platform::SpritePtr> sprites_;
};

}  // namespace Toffola::Scenes
