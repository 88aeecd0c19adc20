#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/draw/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Toffola::Scripts::GUI {

// The offer shown when a level's moves or time ran out (or a time bomb went off): continue for
// gems or a video, or give up. Its banner animation stops halfway (WaitForGiveUp) until the
// player chooses, then plays to its end; the choice takes effect when it has finished.
class PreFailed : public Platform::Behaviour {
  public:
    Platform::SpritePtr spriteTime;
    // 0: the banner for a level failed by its limit, 1: failed by a time bomb.
    std::vector<Platform::Ref<Platform::GameObject>> objects;
    Platform::Ref<Platform::Image> limitIcon;
    Platform::Ref<Platform::GameObject> videoButton;  // "Banner/Buttons/Video"
    Platform::Ref<Platform::Button> buyButton;        // "Banner/Buttons/Buy"
    // The banner's two halves, in seconds.
    float bannerIn = 0.5f;
    float bannerOut = 0.4f;

    void SetFailed();
    void SetBombFailed();
    void Continue();
    // Gives up: the time bombs that ran out explode one after another, then GameOver.
    void Close();
    // The banner animation: restarted after a purchase or a video.
    void PlayBanner();
    bool bannerPlaying() const { return playing_; }
    // The animation event halfway through the banner.
    void WaitForGiveUp();

    void OnEnable() override;
    void OnDisable() override;

  private:
    Platform::Routine BannerRoutine(bool fromStart);
    Platform::Routine AfterBanner(bool gameOver);
    void ExplodeFrom(std::size_t index);
    bool playing_ = false;
    bool stopped_ = false;
    Platform::RoutineHandle banner_;
    std::vector<Platform::Ref<Platform::GameObject>> bombs_;
    Platform::Ref<Platform::GameObject> chosenBomb_;
};

}  // namespace Toffola::Scripts::GUI
