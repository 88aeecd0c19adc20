#pragma once

namespace Toffola::Scenes {

class GameArt;

// The pictures of the map's extras and the bonus wheel, painted with the rest of the game's art
// (and repainted with it): "wheel" (eight coloured segments with pegs on the rim),
// "wheel_pointer", "map_glow" (the frontier highlight), "map_character", "map_path", "map_ground".
class ProgressArt {
  public:
    // `ws` pixels per design unit (1/100 world unit), `ppu` pixels per world unit.
    static void Paint(GameArt& art, float ws, float ppu);
    static constexpr int kWheelSegments = 8;
};

}  // namespace Toffola::Scenes
