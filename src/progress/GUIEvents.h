#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "progress/AdInterstitial.h"

namespace Toffola::Scripts::GUI {

// The map screen's main buttons: play, settings, pause, the administration panel; the social
// buttons hide themselves while the level controller has them off.
class GUIEvents : public Platform::Behaviour {
  public:
    Platform::Ref<Core::AdInterstitial> interstitial;

    void Play();
    // The whole interstitial sequence; ShowInterstitial only its show step.
    void ShowInterstitial2();
    void ShowInterstitial();
    void InitializeAds();
    void Settings();
    void Pause();
    void LoadAdminPanel();
    void FaceBookLogin() {}
    void FaceBookLogout() {}
    void Share() {}

    void Update() override;
};

}  // namespace Toffola::Scripts::GUI
