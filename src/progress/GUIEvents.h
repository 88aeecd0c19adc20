#pragma once

#include "platform/core/Behaviour.h"

namespace Toffola::Scripts::GUI {

// The map screen's main buttons: play, settings, pause, the administration panel; the social
// buttons hide themselves while the level controller has them off.
class GUIEvents : public Platform::Behaviour {
  public:
    void Play();
    void Settings();
    void Pause();
    void LoadAdminPanel();
    void FaceBookLogin() {}
    void FaceBookLogout() {}
    void Share() {}

    void Update() override;
};

}  // namespace Toffola::Scripts::GUI
