#pragma once

#include <memory>

#include "level_play/LevelEndServices.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Level {

class TutorialManager;

// The level run's services as the "game" scene has them, in the window and in the simulator
// alike: the real end of a level (booked for a guest unless an account record is given) and the
// scene's tutorial presenter deciding when play starts. The menus' services add the popups at
// the end of a level.
class LevelRunServices : public LevelEndServices {
  public:
    // The scene's presenter, set by the scene builder; without one play starts at once.
    Platform::Ref<TutorialManager> tutorialPresenter;

    // None: the player is a guest (no account record is signed in, so a win books only into
    // the key-value store).
    explicit LevelRunServices(std::shared_ptr<IAccountRecord> record = nullptr);

    void WaitForTutorial(LevelManager& controller) override;

  private:
    static std::shared_ptr<IAccountRecord> Guest();
};

}  // namespace Toffola::Scripts::Level
