#pragma once

#include <string>

namespace Toffola::Scenes {

class SceneKeys;

// The player's settings, kept in the key-value store and applied to every scene as it is built:
// sound and music (the mixer levels the settings' switches store, on above 0), the window
// filling the screen ("Fullscreen" 1) and the item set ("ItemSet" 1: the colour-blind set).
class PlayerSettings {
  public:
    static constexpr const char* kFullscreen = "Fullscreen";
    static constexpr const char* kItemSet = "ItemSet";

    // The scene's sound player with the stored levels, its music source playing `music` (empty:
    // none) and its key handler; what is stored is applied (the item set to the game's art,
    // when there is one).
    static SceneKeys* Install(const std::string& music);
    static void ApplyStored();

    // Flips the window between the full screen and its own size and stores what it became.
    static void ToggleFullscreen();
    // Flips the item set on the game's art (repainted at once) and stores it.
    static void ToggleItemSet();
    // The settings popup's switches show what is stored now, when it is open.
    static void ShowInSettings();
};

}  // namespace Toffola::Scenes
