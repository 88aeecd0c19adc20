#pragma once

#include "platform/core/Behaviour.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scenes {

// The built-in player of `toffola --autoplay`: whenever the board rests in play it makes the
// move the move-hint scanner finds (in a tutorial, the move the hand shows) with the pointer, as
// a player would: a press on the item, a drag half a square toward its partner, a release.
class AutoPlayer : public Platform::Behaviour {
  public:
    // How long the board rests before each move.
    float restSeconds = 0.6f;

    void Start() override;

  private:
    Platform::Routine Play();
};

}  // namespace Toffola::Scenes
