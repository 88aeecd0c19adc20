#pragma once

#include <memory>

#include "level_play/LevelEndServices.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::Level {

class TutorialManager;

// The level run's services as the "game" scene has them, in the window and in the simulator
// alike: the real end of a level (booked for a guest unless an account record is given), the
// scene's tutorial presenter deciding when play starts, and the level screen's result panels
// at the end of a level until the menus replace them with their popups.
class LevelRunServices : public LevelEndServices {
  public:
    // The scene's presenter, set by the scene builder; without one play starts at once.
    Platform::Ref<TutorialManager> tutorialPresenter;

    // None: the player is a guest (no account record is signed in, so a win books only into
    // the key-value store).
    explicit LevelRunServices(std::shared_ptr<IAccountRecord> record = nullptr);

    void WaitForTutorial(LevelManager& controller) override;
    // The continue offer is the menus' (its popup has no stand-in yet): the loss panel opens,
    // the state stays where it is until the player retries or quits.
    void OpenPreFailed(LevelManager& controller, bool timeBomb) override;
    void ShowMenuFailed(LevelManager& controller) override;
    void ShowMenuComplete(LevelManager& controller) override;

  private:
    static std::shared_ptr<IAccountRecord> Guest();
};

}  // namespace Toffola::Scripts::Level
