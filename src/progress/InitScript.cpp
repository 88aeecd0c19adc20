/*
 * Holds the player's wallet and connects it to the map: lives, gems, boosts, rewards, the rate
 * prompt and the popup of a tapped level. Gems and lifes mirror Score and Life of the player
 * record; FixedUpdate copies the record into them, so a change of balance has to write both. Boost
 * counts live in the key-value store instead. Awake loads the state, and OnDisable and Leave write
 * it back together with the exit time.
 */
#include "progress/InitScript.h"

#include "accounts/kt_DataBase.h"
#include "level_play/CrosssceneData.h"
#include "level_play/LevelManager.h"
#include "platform/audio/SoundBase.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "progress/GuestRecord.h"
#include "progress/LevelsMap.h"
#include "progress/MenuReference.h"
#include "progress/PreFailed.h"
#include "progress/RewardIcon.h"
#include "progress/ServerTime.h"

namespace Toffola::Scripts::Core {

using Level::BoostType;
using Level::GameState;
using Platform::GameObject;
using Platform::PlayerPrefs;

namespace {

void SetText(const Platform::Ref<Platform::Text>& label, int value) {
    if (auto* text = label.Get()) text->text = std::to_string(value);
}

// Skips the call when the state already fits, since FixedUpdate comes through here at every step.
void Show(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    if (auto* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

// The enum name is the store key, so renaming a boost type would lose the units already stored.
std::string BoostKey(BoostType type) {
    return std::string(Level::BoostTypeNames.Name(type));
}

std::string TimeNowText() {
    return ServerTime::THIS ? ServerTime::THIS->Text() : ServerTime::DefaultDateText();
}

}  // namespace

GameState InitScript::State() {
    return Level::LevelManager::THIS ? Level::LevelManager::THIS->gameStatus() : GameState::Map;
}

void InitScript::PlaySound(const std::string& clip) {
    if (auto* sound = Platform::SoundBase::Instance) sound->PlayOneShot(clip);
}

void InitScript::Awake() {
    // Dropped before the first Get, so a new scene reads the guest's values from the store again.
    GuestRecord::Reload();
    Accounts::LoginUserInfo& user = PlayerRecord::Get();
    if (user.Deaths > 124) Show(Clouds, false);
    SetText(Cash, user.Coins);
    SetText(HighScore, user.Kills);
    PlayerPrefs::SetInt("numm", 3);
    PlayerRecord::Save();
    Platform::Application::SetTargetFrameRate(60);
    Instance = this;
    RestLifeTimer = PlayerPrefs::GetFloat("RestLifeTimer", 0);
    DateOfExit = PlayerPrefs::GetString("DateOfExit");
    if (ServerTime::IsUnset(DateOfExit)) DateOfExit = TimeNowText();
    Gems = user.Score;
    lifes = user.Life;
    // First start only: music and sound are set to 1. The key's spelling must stay, or existing
    // devices would count as new and have both settings overwritten.
    if (PlayerPrefs::GetInt("Lauched") == 0) {
        PlayerPrefs::SetInt("Music", 1);
        PlayerPrefs::SetInt("Sound", 1);
        PlayerPrefs::SetInt("Lauched", 1);
        PlayerPrefs::Save();
    }
    // An assigned prompt is kept; otherwise one is built under menuHolder and stays hidden until
    // ShowRate.
    if (!rate && menuHolder && Platform::Templates::Has("Prefabs/Rate")) {
        GameObject* prompt = Platform::Templates::Instantiate("Prefabs/Rate", menuHolder.Get());
        if (auto* box = prompt->GetComponent<Platform::RectTransform>()) box->Stretch(5);
        prompt->SetActive(false);
        rate = prompt;
    }
    // Levels are counted up to the first gap: with Level_1 to Level_3 and no Level_4 the total is
    // 3. A total already known is kept.
    if (Level::CrosssceneData::totalLevels == 0) {
        int last = 0;
        while (Platform::Resources::Exists("Levels/Level_" + std::to_string(last + 1)))
            ++last;
        Level::CrosssceneData::totalLevels = last;
    }
}

void InitScript::Start() {
    if (Level::LevelManager::THIS) return;
    const int passed = Level::CrosssceneData::passLevelCounter;
    // With ShowRateEvery 5 the prompt comes at 5, 10, 15 passed levels until "Rated" is set; the
    // test for above 0 also guards the remainder against a division by zero.
    if (passed > 0 && ShowRateEvery > 0 && passed % ShowRateEvery == 0 &&
        PlayerPrefs::GetInt("Rated") == 0)
        ShowRate();
}

void InitScript::OnDestroy() {
    // Another InitScript may have taken Instance by now, and its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

void InitScript::OnEnable() {
    // The handler captures this, so OnDisable has to unsubscribe it with the id kept here.
    levelSelected_ = MapScripts::LevelsMap::LevelSelected.Subscribe(
        [this](const MapScripts::LevelReachedEventArgs& args) { OnLevelClicked(args); });
    PlayerRecord::Save();
}

void InitScript::OnDisable() {
    MapScripts::LevelsMap::LevelSelected.Unsubscribe(levelSelected_);
    levelSelected_ = -1;
    if (RestLifeTimer > 0) PlayerPrefs::SetFloat("RestLifeTimer", RestLifeTimer);
    PlayerPrefs::SetString("DateOfExit", TimeNowText());
    PlayerRecord::Save();
}

// --- Every physics step ---------------------------------------------------------------------

void InitScript::FixedUpdate() {
    // The record wins at every step: a value written only to Gems or lifes is overwritten here.
    Accounts::LoginUserInfo& user = PlayerRecord::Get();
    SetText(Cash, user.Coins);
    SetText(HighScore, user.Kills);
    Gems = user.Score;
    lifes = user.Life;
    SetText(Num, PlayerPrefs::GetInt("numm"));
    // Ten coins per level passed, up to the frontier 250 (a record without a frontier yet has
    // passed none).
    if (user.Deaths <= 250) user.Coins = PlayerRecord::Frontier() * 10 - 10;
    Show(GotMessage, user.CheckMessage == 1);
    // Coins are recomputed up to the frontier 250, where 250 gives 250 * 10 - 10 = 2490; above it
    // the record's own value counts.
    const bool cashOut = user.Coins >= 2500 && user.Deaths >= 250;
    Show(AddCash, cashOut);
    Show(NoAddCash, !cashOut);
}

// --- Leaving and returning ------------------------------------------------------------------

void InitScript::Leave() {
    if (RestLifeTimer > 0) PlayerPrefs::SetFloat("RestLifeTimer", RestLifeTimer);
    PlayerRecord::Get().Life = lifes;
    PlayerPrefs::SetString("DateOfExit", TimeNowText());
    PlayerPrefs::Flush();
    PlayerRecord::Save();
    if (PlayerRecord::SignedIn()) Accounts::kt_DataBase::Instance->StopAndSaveTime();
}

void InitScript::OnApplicationPause(bool paused) {
    // Leave comes first: it copies lifes into the record and would overwrite a life taken off
    // before it.
    if (paused) Leave();
    // Leaving a level being played costs a life, and so does coming back into it.
    if (State() == GameState::Playing) PlayerRecord::Get().Life -= 1;
}

void InitScript::OnApplicationQuit() {
    Leave();
    if (State() == GameState::Playing) PlayerRecord::Get().Life -= 1;
}

// --- Lives and gems ---------------------------------------------------------------------------

std::int32_t InitScript::GetLife() {
    // The excess is trimmed in the record too, or the next FixedUpdate would bring it back.
    if (lifes > CapOfLife) {
        lifes = CapOfLife;
        PlayerRecord::Get().Life = lifes;
    }
    return lifes;
}

void InitScript::AddLife(std::int32_t count) {
    // With a cap of 5, 4 lives plus 3 make 5; the rest is dropped.
    lifes = std::min(lifes + count, CapOfLife);
    PlayerRecord::Get().Life = lifes;
    PlayerRecord::Save();
}

void InitScript::SpendLife(std::int32_t count) {
    if (lifes <= 0) return;
    lifes -= count;
    PlayerRecord::Get().Life = lifes;
    PlayerRecord::Save();
}

void InitScript::RestoreLifes() {
    lifes = CapOfLife;
    PlayerRecord::Get().Life = lifes;
    PlayerRecord::Save();
}

// The record keeps gems in Score. Both sides get the same change, so readers of Gems need not wait
// for FixedUpdate.
void InitScript::AddGems(std::int32_t count) {
    Gems += count;
    PlayerRecord::Get().Score += count;
    PlayerRecord::Save();
}

void InitScript::SetGems(std::int32_t count) {
    Gems = count;
    PlayerRecord::Get().Score = count;
    PlayerRecord::Save();
}

// Takes the gems without looking at the balance, so callers compare the price with Gems first, as
// BuyStartSpin does. It also starts the ad sequence.
void InitScript::SpendGems(std::int32_t count) {
    ShowInterstitial();
    PlaySound(Platform::SoundBase::Instance ? Platform::SoundBase::Instance->coin : "coin");
    Gems -= count;
    PlayerRecord::Get().Score -= count;
    PlayerRecord::Save();
}

// The names run opposite to those in GUIEvents: here ShowInterstitial is the whole sequence and
// ShowInterstitial2 the show step.
void InitScript::ShowInterstitial() {
    if (auto* ads = interstitial.Get()) ads->RunSequence();
}

void InitScript::ShowInterstitial2() {
    if (auto* ads = interstitial.Get()) ads->ShowStep();
}

void InitScript::PurchaseSucceded() {
    PlaySound(Platform::SoundBase::Instance ? Platform::SoundBase::Instance->coin : "coin");
    AddGems(waitedPurchaseGems);
    waitedPurchaseGems = 0;
}

// Adds units and charges nothing; a price has to be taken by the caller. None has no stored count
// and is ignored.
void InitScript::BuyBoost(BoostType boostType, std::int32_t price, std::int32_t count) {
    (void)price;
    if (boostType == BoostType::None) return;
    PlayerPrefs::SetInt(BoostKey(boostType), PlayerPrefs::GetInt(BoostKey(boostType)) + count);
    PlayerPrefs::Save();
}

void InitScript::SpendBoost(BoostType boostType) {
    if (boostType == BoostType::None) return;
    PlayerPrefs::SetInt(BoostKey(boostType), PlayerPrefs::GetInt(BoostKey(boostType)) - 1);
    PlayerPrefs::Save();
}

int InitScript::BoostCount(BoostType boostType) {
    return boostType == BoostType::None ? 0 : PlayerPrefs::GetInt(BoostKey(boostType));
}

// --- Rewards, rate prompt, level popup --------------------------------------------------------

void InitScript::ShowReward() {
    auto* menus = GUI::MenuReference::THIS;
    if (!menus) return;
    auto showReward = [menus](int icon) {
        if (GameObject* reward = menus->Reward.Get()) {
            reward->SetActive(true);
            if (auto* contents = reward->GetComponent<GUI::RewardIcon>())
                contents->SetIconSprite(icon);
        }
    };
    switch (currentReward) {
        case RewardsType::GetLifes:
            showReward(1);
            RestoreLifes();
            Show(menus->LiveShop, false);
            break;
        case RewardsType::GetGems:
            showReward(0);
            AddGems(rewardedGems);
            Show(menus->GemsShop, false);
            break;
        // Going on adds nothing to the wallet and opens no reward window; it is passed to the
        // PreFailed popup's offer.
        case RewardsType::GetGoOn:
            if (GameObject* failed = menus->PreFailed.Get())
                if (auto* offer = failed->GetComponent<GUI::PreFailed>()) offer->Continue();
            break;
    }
}

void InitScript::ShowRate() {
    Show(rate, true);
}

void InitScript::OnLevelClicked(const MapScripts::LevelReachedEventArgs& args) {
    // A tap on the interface must not also pick the level beneath it, and an open play or shop
    // popup blocks the choice.
    if (Platform::EventSystem::IsPointerOverUI()) return;
    if (auto* menus = GUI::MenuReference::THIS) {
        using GUI::MenuReference;
        if (MenuReference::IsOpen(menus->MenuPlay) || MenuReference::IsOpen(menus->GemsShop) ||
            MenuReference::IsOpen(menus->LiveShop))
            return;
    }
    PlaySound(Platform::SoundBase::Instance ? Platform::SoundBase::Instance->click : "click");
    OpenLevelPopup(args.Number);
}

void InitScript::OpenMenuPlay(std::int32_t num) {
    OpenLevelPopup(num);
}

void InitScript::OpenLevelPopup(std::int32_t num) {
    // Stored before OnMenuPlay and LoadLevel, so both find the new number under "OpenLevel";
    // openLevel itself changes only after them.
    PlayerPrefs::SetInt("OpenLevel", num);
    PlayerPrefs::Save();
    Level::LevelManager::OnMenuPlay.Invoke();
    if (auto* controller = Level::LevelManager::THIS) controller->LoadLevel();
    openLevel = num;
    Level::CrosssceneData::openNextLevel = false;
    if (auto* menus = GUI::MenuReference::THIS) Show(menus->MenuPlay, true);
}

}  // namespace Toffola::Scripts::Core
