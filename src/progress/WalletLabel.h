#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::Core {

// A label showing the wallet's lives (GetLife) or gems, every frame.
class WalletLabel : public Platform::Behaviour {
  public:
    enum class Shows { Lives, Gems };
    Platform::Ref<Platform::Text> text;
    Shows shows = Shows::Lives;
    void Update() override;
};

}  // namespace Toffola::Scripts::Core
