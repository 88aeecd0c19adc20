#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Level {
class PauseMenu;
}

namespace Toffola::Scenes {

// The keys every scene answers, and the window's focus:
// - the back key (Escape, Android's Back) pressed on a level with no popup open asks for the
//   pause, and over the pause panel resumes (as the level's pause always did); released, it
//   closes the popup on top (the one drawn last) when that is one the back key closes;
// - F11 or Alt+Enter switches the window to or from the full screen;
// - a level being played pauses when the window loses the focus.
class SceneKeys : public Platform::Behaviour {
  public:
    // The level's pause (none outside a level); the back key is routed here from then on.
    void SetPause(Scripts::Level::PauseMenu* menu);
    // The open popup drawn on top of the others (tagged "Popup", or the pause panel); none
    // when no popup is open.
    Platform::GameObject* TopPopup() const;

    void Update() override;

  private:
    void BackPressed();
    void BackReleased();

    Platform::Ref<Scripts::Level::PauseMenu> pause_;
};

}  // namespace Toffola::Scenes
