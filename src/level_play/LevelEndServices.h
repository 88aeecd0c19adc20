#pragma once

#include <memory>

#include "level_play/IAccountRecord.h"
#include "level_play/LevelServices.h"

namespace Toffola::Scripts::Level {

// The level run's services with the real end of a level: a won level runs the end-of-level
// sequence and books into `account` (a local record until the online one is given). The scene
// gives the controller this, or a subclass of it.
class LevelEndServices : public LevelServices {
  public:
    std::shared_ptr<IAccountRecord> account;
    // The wallet's "losingLifeEveryGame": the complete banner is not shown.
    bool losingLifeEveryGame = false;

    explicit LevelEndServices(std::shared_ptr<IAccountRecord> record = nullptr);

    std::optional<int> FrontierLevel() override;
    void SaveAccount() override;
    void PreWinAnimations(LevelManager& controller) override;
};

}  // namespace Toffola::Scripts::Level
