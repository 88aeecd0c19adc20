#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::Level {

// The praise of a long combo: when a settled turn set off more than two groups (the
// controller's OnCombo) the banner shows a word that grows with the combo. The word follows the
// combo rather than a draw, so the game's shared random source is left alone.
class PraiseWord : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::GameObject> banner;
    Platform::Ref<Platform::Text> label;

    static std::string WordFor(int combo);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Show();

    int subscription_ = -1;
};

}  // namespace Toffola::Scripts::Level
