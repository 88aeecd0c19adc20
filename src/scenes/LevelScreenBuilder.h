#pragma once

#include <array>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "scenes/LevelScreenLayout.h"

namespace Toffola::Scripts::Level {
class LevelManager;
class PauseMenu;
class TutorialManager;
}  // namespace Toffola::Scripts::Level

namespace Toffola::Scenes {

class GameArt;

// The level screen of the "game" scene: the cards of the level run (the "Limit" label with its
// caption, the level number, the score, the best score and the score bar with its star marks,
// the target icons, the boost buttons and the pause button), the banners and praise words over
// the board, the pause panel under "CanvasGlobal" (its settings open the menus' settings popup),
// and the tutorial overlay with its presenter and hand. Drawn with the game's art in the window
// and as plain boxes headless, where the simulator reads the same labels.
class LevelScreenBuilder {
  public:
    // What the level screen fitter places and the controller is given.
    struct Built {
        // The screen's canvases, sized alike to the arrangement.
        std::vector<Platform::Ref<Platform::Canvas>> canvases;
        std::array<Platform::Ref<Platform::RectTransform>, LevelScreenLayout::kCards> cards;
        std::array<Platform::Ref<Platform::CanvasGroup>, LevelScreenLayout::kCards> groups;
        // The boost card's buttons in order (the pause button last); the inactive ones are
        // skipped when they are arranged.
        std::vector<Platform::Ref<Platform::RectTransform>> buttons;
        // The banners' box (over the board) and the tutorial caption's (over the boosts).
        Platform::Ref<Platform::RectTransform> banners;
        Platform::Ref<Platform::RectTransform> caption;
        // Where the win trails start: the world point under the "Limit" label.
        Platform::Ref<Platform::GameObject> movesAnchor;
        Platform::Ref<Platform::GameObject> limitLabel;
        // The tutorial's dimming of the world, sized to the camera's view.
        Platform::Ref<Platform::GameObject> dim;
        Platform::Ref<Scripts::Level::TutorialManager> presenter;
        Platform::Ref<Platform::GameObject> completeWord;
        Platform::Ref<Platform::GameObject> failedWord;
        Platform::Ref<Platform::GameObject> noMoreMatches;
        Platform::Ref<Scripts::Level::PauseMenu> pause;
    };

    // Builds into the current scene; `art` may be none (headless).
    static Built Build(const GameArt* art);
    // Gives the controller the screen's parts it drives (boost buttons, banners, the moves
    // counter's position, the score popups).
    static void Connect(const Built& built, Scripts::Level::LevelManager& controller);
};

}  // namespace Toffola::Scenes
