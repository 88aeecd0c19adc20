#pragma once

#include <cstdint>
#include <string>

#include "level_play/BoostType.h"
#include "level_play/GameState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "progress/AdInterstitial.h"

namespace Toffola::Accounts {
class LoginUserInfo;
}
namespace Toffola::Scripts::MapScripts {
struct LevelReachedEventArgs;
}

namespace Toffola::Scripts::Core {

// What the next completed rewarded video grants.
enum class RewardsType : std::int32_t { GetLifes = 0, GetGems = 1, GetGoOn = 2 };

// The player's wallet: lives with their regeneration, gems, the boost inventory, the coin and
// score displays, rewards, the rate prompt. Lives, gems, coins, score and the frontier live in
// the account record (the guest's record on the device for a guest); the wallet mirrors them
// into its static fields, writes every change back into the record and saves it at once. Boost
// counts live in the key-value store under the boost type's name.
class InitScript : public Platform::Behaviour {
  public:
    static inline InitScript* Instance = nullptr;
    static inline std::int32_t openLevel = 0;
    static inline float RestLifeTimer = 0;
    static inline std::string DateOfExit;
    static inline std::int32_t lifes = 0;
    static inline std::int32_t Gems = 0;
    static inline std::int32_t waitedPurchaseGems = 0;

    RewardsType currentReward = RewardsType::GetLifes;
    std::int32_t CapOfLife = 5;
    float TotalTimeForRestLifeHours = 0;
    float TotalTimeForRestLifeMin = 15;
    float TotalTimeForRestLifeSec = 60;
    Platform::Ref<Platform::Text> Cash;
    Platform::Ref<Platform::Text> Num;
    Platform::Ref<Platform::Text> HighScore;
    Platform::Ref<Platform::GameObject> GotMessage;
    Platform::Ref<Platform::GameObject> AddCash;
    Platform::Ref<Platform::GameObject> NoAddCash;
    Platform::Ref<Platform::GameObject> Clouds;
    std::int32_t ShowRateEvery = 0;
    std::string RateURL;
    std::string RateURLIOS;
    // The rate prompt; made from the template "Prefabs/Rate" under `menuHolder` at start when
    // the scene did not place one.
    Platform::Ref<Platform::GameObject> rate;
    Platform::Ref<Platform::GameObject> menuHolder;
    Platform::Ref<Platform::GameObject> WaitingAds;
    std::int32_t rewardedGems = 5;
    bool losingLifeEveryGame = false;
    Platform::Ref<Platform::GameObject> DailyMenu;
    Platform::Ref<AdInterstitial> interstitial;

    // Seconds per life: hours × 3600 + minutes × 60 + seconds.
    float TotalTimeForRestLife() const {
        return TotalTimeForRestLifeHours * 3600 + TotalTimeForRestLifeMin * 60 +
               TotalTimeForRestLifeSec;
    }
    // The level controller's state; the map scene (no level) is `Map`.
    static Level::GameState State();

    std::int32_t GetLife();
    void AddLife(std::int32_t count);
    void SpendLife(std::int32_t count);
    void RestoreLifes();
    void AddGems(std::int32_t count);
    void SetGems(std::int32_t count);
    void SpendGems(std::int32_t count);
    void PurchaseSucceded();
    // `price` is not used: the shop charges the gems itself.
    static void BuyBoost(Level::BoostType boostType, std::int32_t price, std::int32_t count);
    static void SpendBoost(Level::BoostType boostType);
    static int BoostCount(Level::BoostType boostType);
    void ShowReward();
    void ShowRate();
    // The whole interstitial sequence; ShowInterstitial2 only its show step.
    void ShowInterstitial();
    void ShowInterstitial2();
    void OnLevelClicked(const MapScripts::LevelReachedEventArgs& args);
    void OpenMenuPlay(std::int32_t num);

    void Awake() override;
    // On the map scene (no level controller to enter the Map state) the rate prompt is offered
    // as the Map state offers it.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void Leave();
    void OpenLevelPopup(std::int32_t num);
    static void PlaySound(const std::string& clip);
    int levelSelected_ = -1;
};

}  // namespace Toffola::Scripts::Core
