#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Level {

// The pause of a level: Escape (the back key) or the pause button asks for it, and the panel
// "MenuPause" opens as soon as the board rests in Playing (a pause mid-move would skip the
// turn's end); the state is Pause while it is open. Escape again or "resume" closes it and play
// goes on; its "retry" and "quit" leave through LevelExit. Sits on an object that stays active.
class PauseMenu : public Platform::Behaviour {
  public:
    static constexpr const char* kPanel = "MenuPause";

    Platform::Ref<Platform::GameObject> panel;
    // Off when the scene's own key handler routes the back key here (it knows the popups
    // lying over the level).
    bool listensForEscape = true;

    bool IsOpen() const { return panel && panel->activeSelf(); }
    // Opens the panel now, or once the board rests; only while the level is played.
    void Request();
    void Resume();

    void Update() override;

  private:
    bool requested_ = false;
};

}  // namespace Toffola::Scripts::Level
