#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace Toffola::Scripts::Level {

// The plain panel at the end of a level, until the menus replace it with their popups: on a win
// the stars earned (lit one after another), the score and the buttons "next", "retry" and
// "quit"; on a loss why the level was lost, the score, "retry" and "quit". Its labels are the
// level screen's counters; the buttons leave through LevelExit. It is a popup under
// "CanvasGlobal", found by its name and opened by activating it.
class ResultPanel : public Platform::Behaviour {
  public:
    static constexpr const char* kCanvas = "CanvasGlobal";
    static constexpr const char* kWon = "MenuComplete";
    static constexpr const char* kLost = "MenuFailed";
    static constexpr float kStarSpacing = 0.3f;

    // Each star's lit picture, shown for the stars earned.
    std::array<Platform::Ref<Platform::GameObject>, 3> stars;
    // The won panel's "next" button, hidden when no level follows.
    Platform::Ref<Platform::GameObject> next;
    // The row of buttons, centred on the panel whichever of them are shown, this far apart
    // (canvas units, centre to centre).
    std::vector<Platform::Ref<Platform::RectTransform>> buttons;
    float spacing = 180.0f;

    // The popup `name` under the canvas, open or not; none when the scene has none.
    static ResultPanel* Find(const std::string& name);
    // Shows the panel `name` (kWon or kLost), filled from the level run.
    static void Open(const std::string& name);

    void OnEnable() override;
};

}  // namespace Toffola::Scripts::Level
