#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Toffola::Scripts::GUI {

// The map's wheel button: shown unless every priced spin of the current 24-hour window is used;
// decides once the server time is known.
class BonusSpinButton : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::GameObject> spin;
    // The button's picture (hidden with the button); the object itself stays to hear the time.
    Platform::Ref<Platform::GameObject> face;

    void OnClick();
    void CheckSpin();
    void OnSpin();
    bool shown() const;

    void Start() override;
    void OnDestroy() override;

  private:
    int PriceCount() const;
    int dateSubscription_ = -1;
};

}  // namespace Toffola::Scripts::GUI
