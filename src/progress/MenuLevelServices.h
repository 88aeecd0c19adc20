#pragma once

#include <memory>

#include "level_play/LevelRunServices.h"

namespace Toffola::Scripts::GUI {

// The level run's services with the menus around it: the end of a level opens the menus' popups
// (the continue offer when the limit or a time bomb ran out, the failed menu, the complete menu
// with its presentation), the boosts used are spent from the wallet's inventory, and leaving the
// level keeps the server time as the wallet's exit date. Without the popups in the scene nothing
// opens and the state stays where it is.
class MenuLevelServices : public Level::LevelRunServices {
  public:
    using LevelRunServices::LevelRunServices;

    void OpenPreFailed(Level::LevelManager& controller, bool timeBomb) override;
    void ShowMenuFailed(Level::LevelManager& controller) override;
    void ShowMenuComplete(Level::LevelManager& controller) override;
    void SpendBoost(Level::BoostType type) override;
    void StoreDateOfExit() override;
};

}  // namespace Toffola::Scripts::GUI
