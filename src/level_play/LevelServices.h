#pragma once

#include <optional>

#include "level_play/BoostType.h"
#include "level_play/GameState.h"

namespace Toffola::Platform {
class GameObject;
}
namespace Toffola::Scripts::Blocks {
class Square;
}

namespace Toffola::Scripts::Level {

class LevelManager;

// The level controller's calls into the parts around a level run: the ad scheduler, the account
// record, the wallet, the menus and popups, the tutorial presenter and the move-hint scanner.
// Each default is what a headless run needs; the scene gives the controller a subclass that
// reaches the real parts.
class LevelServices {
  public:
    virtual ~LevelServices() = default;

    // The ad scheduler sees every state entered (it may show an advertisement for it).
    virtual void CheckAdsEvents(GameState /*state*/) {}
    // The account record's frontier level, when an account is loaded.
    virtual std::optional<int> FrontierLevel() { return std::nullopt; }
    // Saves the account record to the backend.
    virtual void SaveAccount() {}
    // The wallet's rate-prompt period (0: never) and the prompt itself.
    virtual int ShowRateEvery() { return 0; }
    virtual void OpenRatePrompt() {}
    // Leaving the map: the wallet keeps the server time's text as its exit date.
    virtual void StoreDateOfExit() {}
    // Attaches the in-app purchase component to the controller.
    virtual void AttachPurchases(LevelManager& /*controller*/) {}
    // Starts the move-hint scanner of the scene (AI.THIS, bound to LevelManager.THIS), and lets
    // it show a hint or not; nothing without a scanner.
    virtual void StartHintScanner();
    virtual void AllowShowTip(bool allow);
    // The score bar of the level screen, at the start of a run.
    virtual void InitScoreBar(LevelManager& /*controller*/) {}
    // The pre-play boosts placed on the field (the level screen's).
    virtual void SetPreBoosts(LevelManager& controller);
    // The swap routine accepted a swap (the move is spent; matches are asked for next).
    virtual void SwapAccepted(LevelManager& /*controller*/) {}
    // An armed in-play boost was used: the wallet spends one of its kind.
    virtual void SpendBoost(BoostType /*type*/) {}
    // A bomb boost's effect object was made on `square`; the boost code binds it.
    virtual void BindBoostEffect(Platform::GameObject& /*effect*/, Blocks::Square& /*square*/) {}

    // The pre-play popup on the first field. Headless it closes itself at once, as a player
    // closing it would: the state becomes Tutorial.
    virtual void OpenPrePlay(LevelManager& controller);
    // The tutorial presenter's turn on entering Tutorial. Headless no level has a tutorial: play
    // starts at once.
    virtual void WaitForTutorial(LevelManager& controller);
    // The continue offer after a failure (timeBomb: a time bomb ran out) and the menus of the end
    // of a level. Headless nothing opens; the state stays where it is.
    virtual void OpenPreFailed(LevelManager& /*controller*/, bool /*timeBomb*/) {}
    virtual void ShowMenuFailed(LevelManager& /*controller*/) {}
    virtual void ShowMenuComplete(LevelManager& /*controller*/) {}
    // The end-of-level sequence entered with PreWinAnimations. Headless it waits for the cascade
    // to settle and then enters Win.
    virtual void PreWinAnimations(LevelManager& controller);
};

}  // namespace Toffola::Scripts::Level
