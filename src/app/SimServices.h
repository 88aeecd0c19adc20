#pragma once

#include <functional>
#include <memory>

#include "level_play/LevelEndServices.h"
#include "level_play/LocalAccountRecord.h"

namespace Toffola::App {

// The level controller's parts around a run as the simulator has them: the headless defaults
// with the real end of a level (a won level runs its end sequence and books the result), plus a
// report of every state set and of every accepted swap. The player is a guest: no account
// record is signed in, so a win books only into the key-value store and every level is open.
class SimServices : public Scripts::Level::LevelEndServices {
  public:
    std::function<void(Scripts::Level::GameState)> onState;
    std::function<void()> onSwapAccepted;

    SimServices() : LevelEndServices(Guest()) {}

    void CheckAdsEvents(Scripts::Level::GameState state) override {
        if (onState) onState(state);
    }
    void SwapAccepted(Scripts::Level::LevelManager&) override {
        if (onSwapAccepted) onSwapAccepted();
    }

  private:
    static std::shared_ptr<Scripts::Level::IAccountRecord> Guest() {
        auto record = std::make_shared<Scripts::Level::LocalAccountRecord>();
        record->signedIn = false;
        return record;
    }
};

}  // namespace Toffola::App
