#pragma once

#include "level_play/LevelScreenServices.h"

namespace Toffola::Scripts::GUI {

// The level screen's and the level popup's view of the wallet and the menus: lives and gems from
// the wallet, the boost shop popup for a boost that is not owned.
class MenuScreenServices : public Level::LevelScreenServices {
  public:
    void OpenBoostShop(Level::BoostType type, std::function<void()> bought) override;
    int GetLife() override;
    int Gems() override;
};

}  // namespace Toffola::Scripts::GUI
