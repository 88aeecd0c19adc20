#pragma once

#include <functional>
#include <string>

#include "level_play/BoostType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "progress/AdInterstitial.h"

namespace Toffola::Scripts::GUI {

// The one component on every popup: what opening, closing, the end of the opening animation and
// each button do is decided by the name of the popup it sits on ("MenuPlay", "MenuComplete",
// "Settings", "LiveShop", ...). Popups open and close by being activated and deactivated.
class AnimationEventManager : public Platform::Behaviour {
  public:
    Platform::Ref<Platform::GameObject> NoAddCash;
    Platform::Ref<Platform::GameObject> LogOut;
    bool readyad = false;
    static inline int UserCoins = 0;
    // Seconds from opening to the end of the opening animation (OnFinished).
    float openSeconds = 0.3f;
    // Seconds between the stars of the level-complete presentation.
    float starDelay = 0.5f;
    // The result the level-complete presentation shows; below 0: the level controller's.
    int shownStars = -1;
    int shownScore = -1;
    // The social-network page (a setting).
    std::string FacebookURL;
    // Where the level screen's services take the player after `Again` (the active scene).
    static inline std::string gameScene = "game";
    static inline std::string mapScene = "map";
    Platform::Ref<Core::AdInterstitial> interstitial;
    // The gem shop's purchase of the pack at that position (the store's side); none: nothing
    // can be bought.
    std::function<void(int pack)> buyPack;

    void CloseMenu();
    void Play();
    void Next();
    void BackToMap();
    void Again();
    void BuyLifeShop();
    void BuyLife(Platform::GameObject* button);
    void OnClickLife();
    // The counter "numm" shared by the free-life tap and the life video: the first time and then
    // every third time a life is added to the record. True when one was.
    static bool GrantLifeEveryThird();
    // The whole interstitial sequence; ShowInterstitial only its show step.
    void ShowInterstitial2();
    void ShowInterstitial();
    void BuyGems();
    void Buy(Platform::GameObject* pack);
    void BuyBoost(Level::BoostType boostType, int price, int count,
                  const std::function<void()>& callback);
    void BuyFailed(Platform::GameObject* button);
    void GoOnFailed();
    void GoOnFailedReward();
    void GiveUp();
    void ShowAds();
    void GoRate();
    void Facebook();
    void SoundOff(Platform::GameObject* off);
    void MusicOff(Platform::GameObject* off);
    void LogOutPres();
    void NoLogOut();
    void LogOutOk();
    void ok();
    void ShowInfo();
    void Info();
    void OpneMenu(Platform::GameObject* menu);
    void PlayTutorial();
    void NoAddCashs();
    void StopAddCash() {}
    void Upate();
    // Animation events.
    void WaitForGiveUp();
    void OnFinished();
    void SwishSound();
    void TargetCheck(bool check, int n);

    // The score count of the level-complete presentation: 0, 500, 1000, ... then `score`.
    static std::vector<int> ScoreSteps(int score);
    // The back key closes these popups (the scene's key handler sends it to the one on top).
    static bool ClosesOnBack(const std::string& name);
    // The settings' switches ("Sound", "Music", "Fullscreen", "ItemSet", each with its "Off"
    // marker) as the key-value store has them.
    void SyncSwitches();
    // Shows a switch on or off: its marker hidden and its picture lit while on.
    static void ShowSwitch(Platform::GameObject* off, bool on);

    void OnEnable() override;
    void OnDisable() override;

  private:
    Platform::GameObject* Child(const std::string& path) const;
    bool Named(const char* name) const { return gameObject()->name == name; }
    void SetSwitch(const char* parameter, const char* key, Platform::GameObject* off);
    Platform::Routine CompletePresentation();
    void Hide();
};

}  // namespace Toffola::Scripts::GUI
