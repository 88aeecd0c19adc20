/*
 * Runs the popups of the map and the level: what each shows on opening, what follows its opening
 * animation, and what its buttons do. One component serves them all, and the name of its game
 * object selects the behaviour, so renaming an object changes what it does. OnEnable prepares the
 * popup and schedules OnFinished, and the button handlers mostly end in Hide or CloseMenu. Gems,
 * lives and the chosen level are shared through InitScript, the player record and PlayerPrefs.
 * LevelManager::THIS may be null, in which case stored values stand in for the controller's.
 */
#include "progress/AnimationEventManager.h"

#include "level_play/BoostIcon.h"
#include "level_play/CrosssceneData.h"
#include "level_play/LevelEnd.h"
#include "level_play/LevelExit.h"
#include "level_play/LevelManager.h"
#include "level_play/PrePlayBoosts.h"
#include "platform/audio/SoundBase.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/routines/YieldInstructions.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/GuestRecord.h"
#include "progress/InitScript.h"
#include "progress/LabelNumber.h"
#include "progress/LevelsMap.h"
#include "progress/MenuReference.h"
#include "progress/PreFailed.h"

namespace Toffola::Scripts::GUI {

using Core::InitScript;
using Core::PlayerRecord;
using Level::GameState;
using Level::LevelManager;
using Platform::GameObject;
using Platform::PlayerPrefs;

namespace {

// The price of continuing from "MenuPreGameOver", and BuyFailed's price when there is no level
// controller to give one.
constexpr int kContinueGems = 12;

// Takes a pointer to the member rather than the clip itself, so the clip is read only after the
// sound object is known to exist.
void Sound(std::string Platform::SoundBase::*clip) {
    if (auto* sound = Platform::SoundBase::Instance) sound->PlayOneShot(sound->*clip);
}
void Click() {
    Sound(&Platform::SoundBase::click);
}

// Does nothing without a level controller, so callers need not check for one.
void SetState(GameState state) {
    if (auto* controller = LevelManager::THIS) controller->gameStatus(state);
}

void Open(const Platform::Ref<GameObject>& popup) {
    if (auto* p = popup.Get()) p->SetActive(true);
}

MenuReference* Menus() {
    return MenuReference::THIS;
}

void OpenGemsShop() {
    if (auto* menus = Menus()) Open(menus->GemsShop);
}

// Inside a level the map is another scene; on the map the state alone changes.
void GoToMap() {
    SetState(GameState::Map);
    if (Platform::SceneManager::GetActiveScene().name == AnimationEventManager::gameScene)
        Platform::SceneManager::LoadScene(AnimationEventManager::mapScene);
}

// Null when the menus, the popup or its component is absent; callers test the result before use.
PreFailed* FailOffer() {
    auto* menus = Menus();
    GameObject* popup = menus ? menus->PreFailed.Get() : nullptr;
    return popup ? popup->GetComponent<PreFailed>() : nullptr;
}

// The running level wins over the level last chosen, which is used only when no controller exists.
int CurrentLevel() {
    if (auto* controller = LevelManager::THIS) return controller->currentLevel;
    return InitScript::openLevel;
}

// Plays `level` in a fresh "game" scene; it becomes the level chosen, as a tap on the map makes
// it.
void PlayLevel(int level) {
    InitScript::openLevel = level;
    Level::LevelExit::Open(level);
}

void OpenLifeShop() {
    if (auto* menus = Menus()) Open(menus->LiveShop);
}

}  // namespace

// The path starts below this object. A null result is normal, since the popups differ in their
// children, and callers skip what is not there.
GameObject* AnimationEventManager::Child(const std::string& path) const {
    Platform::Transform* t = transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void AnimationEventManager::Hide() {
    gameObject()->SetActive(false);
}

// The whole name must match, case included. Popups left out, such as "MenuComplete" or
// "PreFailed", give false.
bool AnimationEventManager::ClosesOnBack(const std::string& name) {
    for (const char* popup :
         {"MenuPlay", "Settings", "BoostInfo", "GemsShop", "LiveShop", "BoostShop", "Reward"})
        if (name == popup) return true;
    return false;
}

// Steps of 500 that stop short of the score, then the score itself, so the final value appears
// exactly once: 1200 gives 0, 500, 1000, 1200 and 1000 gives 0, 500, 1000. A score of 0 gives a
// single 0.
std::vector<int> AnimationEventManager::ScoreSteps(int score) {
    std::vector<int> steps;
    for (int shown = 0; shown < score; shown += 500)
        steps.push_back(shown);
    steps.push_back(score);
    return steps;
}

// --- Opening ----------------------------------------------------------------------------------

void AnimationEventManager::OnEnable() {
    const std::string& name = gameObject()->name;
    if (name == "Settings" || name == "MenuPause") SyncSwitches();
    if (name == "MenuComplete") {
        // The stars start hidden because CompletePresentation reveals them one by one after the
        // opening.
        for (int i = 1; i <= 3; ++i)
            if (GameObject* star = Child("Image/Star" + std::to_string(i))) star->SetActive(false);
        // After the last level (or one played from a file) there is no next one to play; the
        // map button then stands alone in the middle, else opposite it.
        GameObject* next = Child("Image/Next");
        GameObject* map = Child("Image/Map");
        const bool hasNext = Level::LevelExit::HasNextLevel();
        if (next) next->SetActive(hasNext);
        // The map button mirrors the next button about the centre and keeps its own height: with
        // the next button at x = 120 it goes to -120, and with no next level to 0.
        auto* nextBox = next ? next->GetComponent<Platform::RectTransform>() : nullptr;
        if (auto* mapBox = map ? map->GetComponent<Platform::RectTransform>() : nullptr;
            nextBox && mapBox)
            mapBox->SetAnchoredPosition(
                {hasNext ? -nextBox->anchoredPosition().x : 0.0f, mapBox->anchoredPosition().y});
    }
    // Hidden for as long as the popup is enabled; OnDisable turns it back on.
    if (GameObject* video = Child("Image/Video")) video->SetActive(false);
    // The fail offer's animation is its banner, which ends it.
    if (name != "PreFailed") Invoke([this] { OnFinished(); }, openSeconds, "OnFinished");
}

void AnimationEventManager::OnDisable() {
    if (GameObject* video = Child("Image/Video")) video->SetActive(true);
}

// The second half of opening, run `openSeconds` after OnEnable for popups other than "PreFailed".
// The names are tested in order and at most one branch runs.
void AnimationEventManager::OnFinished() {
    const std::string& name = gameObject()->name;
    if (name == "MenuComplete") {
        StartCoroutine(CompletePresentation());
    } else if (name == "MenuPlay") {
        // Each opening starts with no boost ticked and with fresh counts, so a choice made in an
        // earlier opening does not carry over.
        for (int i = 1; i <= 3; ++i)
            if (GameObject* icon = Child("Image/Boosters/Boost" + std::to_string(i)))
                if (auto* boost = icon->GetComponent<Level::BoostIcon>()) {
                    boost->Uncheck();
                    boost->RefreshCount();
                }
        if (auto* controller = LevelManager::THIS)
            controller->BoostColorfullBomb = controller->BoostPackage = controller->BoostStriped =
                0;
        else  // on the map the ticked boosts wait for the level's controller
            Level::PrePlayBoosts::Clear();
    } else if (name == "MenuPause") {
        // Only a running game is paused; if the level is in another state when the popup opens,
        // that state is kept.
        if (LevelManager::GetGameStatus() == GameState::Playing) SetState(GameState::Pause);
    } else if (name == "MenuFailed") {
        const auto* controller = LevelManager::THIS;
        // Without level data the threshold is 0, so a score of 0 or more counts as reached.
        const int star1 = controller && controller->levelData ? controller->levelData->star1 : 0;
        TargetCheck(LevelManager::Score >= star1, 2);
    } else if (name == "PrePlay") {
        // This popup has no buttons to wait for: the end of its animation hides it and moves the
        // level on to the tutorial state. Levels limited by time also play a sound.
        Hide();
        SetState(GameState::Tutorial);
        const auto* controller = LevelManager::THIS;
        if (controller && controller->levelData &&
            controller->levelData->limitType == Level::LIMIT::TIME)
            Sound(&Platform::SoundBase::timeOut);
    } else if (name == "PreFailed") {
        if (auto* offer = FailOffer())
            if (auto* video = offer->videoButton.Get()) video->SetActive(true);
        Hide();
    } else if (name.find("gratzWord") != std::string::npos || name == "NoMoreMatches") {
        // Names that merely contain "gratzWord" match, so numbered variants need no entry of their
        // own.
        Hide();
    }
}

// Reveals the stars and counts up the score for "MenuComplete". A `shownStars` or `shownScore` of
// 0 or more takes precedence over the level's own values; a negative one means not set.
Platform::Routine AnimationEventManager::CompletePresentation() {
    // Without a level (the map) the stars and score are those stored for the level last opened.
    const int stars =
        shownStars >= 0 ? shownStars
        : LevelManager::THIS
            ? LevelManager::THIS->stars
            : MapScripts::LevelsMap::Progress().LoadLevelStarsCount(InitScript::openLevel);
    const int score = shownScore >= 0 ? shownScore
                      : LevelManager::THIS
                          ? LevelManager::Score
                          : PlayerPrefs::GetInt(Level::LevelEnd::ScoreKey(InitScript::openLevel));
    // The score counts up while the stars come, one step about every frame.
    Platform::Ref<AnimationEventManager> self(this);
    // The lambda captures nothing on purpose: parameters are copied into the coroutine's frame,
    // while captures would stay in the lambda object, which can be gone before the coroutine
    // resumes. `me` is tested again after each wait because the popup may have been destroyed
    // meanwhile.
    auto count = [](Platform::Ref<AnimationEventManager> me, int total) -> Platform::Routine {
        for (int shown : ScoreSteps(total)) {
            if (!me) co_return;
            if (GameObject* label = me->Child("Image/Score"))
                if (auto* text = label->GetComponent<Platform::Text>())
                    text->text = std::to_string(shown);
            co_await Platform::WaitForSeconds(0.00001f);
        }
    };
    // Started as a coroutine of its own so that the count runs alongside the star loop; awaiting
    // it here would hold the stars back until the count ended.
    StartCoroutine(count(self, score));
    // The popup has three star objects, so a higher count is cut to 3. The sound index wraps
    // round: with two clips the third star plays the first one again.
    for (int i = 1; i <= std::min(stars, 3); ++i) {
        if (GameObject* star = Child("Image/Star" + std::to_string(i))) star->SetActive(true);
        if (auto* sound = Platform::SoundBase::Instance)
            sound->PlayOneShot(sound->star[static_cast<std::size_t>(i - 1) % sound->star.size()]);
        co_await Platform::WaitForSeconds(starDelay);
    }
}

// Turns on one mark and leaves its opposite as it is. `n` is the number at the end of the object's
// name: true with 2 shows "Image/TargetCheck2", false shows "Image/TargetUnCheck2".
void AnimationEventManager::TargetCheck(bool check, int n) {
    const std::string suffix = std::to_string(n);
    if (GameObject* shown =
            Child(std::string(check ? "Image/TargetCheck" : "Image/TargetUnCheck") + suffix))
        shown->SetActive(true);
}

// Ignored while the level is being played, so the offer starts waiting only outside that state.
void AnimationEventManager::WaitForGiveUp() {
    if (LevelManager::GetGameStatus() == GameState::Playing) return;
    if (auto* offer = FailOffer()) offer->WaitForGiveUp();
}

void AnimationEventManager::SwishSound() {
    Sound(&Platform::SoundBase::swish);
}

// --- Closing ----------------------------------------------------------------------------------

void AnimationEventManager::CloseMenu() {
    // The tests below are made one after another rather than as alternatives, and the Hide at the
    // end runs whichever of them matched.
    if (Named("MenuPreGameOver")) {
        Sound(&Platform::SoundBase::gameOver);
        if (GameObject* canvas = GameObject::Find("Canvas"))
            if (Platform::Transform* over = canvas->transform()->Find("MenuGameOver"))
                over->gameObject()->SetActive(true);
        Hide();
    }
    if (Named("MenuComplete")) {
        // The next level's number and the flag are stored before the scene changes, so that they
        // are in place for the map: after level 7, "OpenLevel" is 8.
        PlayerPrefs::SetInt("OpenLevel", CurrentLevel() + 1);
        Level::CrosssceneData::openNextLevel = true;
        Platform::SceneManager::LoadScene(mapScene);
    }
    if (Named("MenuFailed")) GoToMap();
    // Closing a popup over a paused level does not resume play directly; the level goes through
    // WaitAfterClose first.
    if (Platform::SceneManager::GetActiveScene().name == gameScene &&
        LevelManager::GetGameStatus() == GameState::Pause)
        SetState(GameState::WaitAfterClose);
    // Away from the map state, closing the settings leaves the level through BackToMap, which
    // costs a life. In the map state it brings up the log-out confirmation instead.
    if (Named("Settings")) {
        if (InitScript::State() != GameState::Map) {
            BackToMap();
        } else if (auto* confirm = LogOut.Get()) {
            confirm->SetActive(true);
        }
    }
    Hide();
}

// --- Buttons ----------------------------------------------------------------------------------

void AnimationEventManager::Play() {
    Click();
    if (InitScript* wallet = InitScript::Instance) wallet->ShowInterstitial();
    if (Named("MenuPreGameOver")) {
        InitScript* wallet = InitScript::Instance;
        // Too few gems opens the shop and returns before Hide, so the popup is still there for
        // another try afterwards.
        if (!wallet || InitScript::Gems < kContinueGems) {
            OpenGemsShop();
            return;
        }
        wallet->SpendGems(kContinueGems);
        SetState(GameState::WaitAfterClose);
        Hide();
    } else if (Named("MenuPlay")) {
        PlayerRecord::Save();
        // Lives are only checked here, not taken. The popup closes either way, also when the life
        // shop opens in place of the level.
        if (InitScript::lifes > 0) {
            if (auto* controller = LevelManager::THIS)
                controller->gameStatus(GameState::PrepareGame);
            else  // on the map scene the level is a scene of its own
                PlayLevel(InitScript::openLevel > 0 ? InitScript::openLevel
                                                    : PlayerPrefs::GetInt("OpenLevel", 1));
        } else {
            OpenLifeShop();
        }
        Hide();
    } else if (Named("MenuPause")) {
        // Unlike CloseMenu, this resumes play at once, without the WaitAfterClose state.
        Hide();
        SetState(GameState::Playing);
    } else if (Named("MenuFailed")) {
        GoToMap();
    }
}

void AnimationEventManager::Next() {
    Click();
    if (InitScript* wallet = InitScript::Instance) wallet->ShowInterstitial();
    // Only the completed level leads on to another one; in other popups this button just closes.
    if (!Named("MenuComplete")) {
        Hide();
        return;
    }
    // The level complete: the next level starts at once, as its play button would start it.
    if (!Level::LevelExit::HasNextLevel()) {
        CloseMenu();
        return;
    }
    // Returns without hiding, so the player can buy lives and press the button again.
    if (InitScript::lifes < 1) {
        OpenLifeShop();
        return;
    }
    Level::CrosssceneData::openNextLevel = true;
    Hide();
    // The argument is worked out before PlayLevel changes `openLevel`, so the level rises by
    // exactly one even when no controller supplies the current number.
    PlayLevel(CurrentLevel() + 1);
}

// Leaving a level this way costs a life. The time scale is set back to 1 first, since it is global
// and a slowed or stopped value would otherwise follow the player to the map. Saving comes last,
// after the life is spent.
void AnimationEventManager::BackToMap() {
    if (InitScript* wallet = InitScript::Instance) wallet->ShowInterstitial();
    Platform::Time::SetTimeScale(1);
    Hide();
    GoToMap();
    if (InitScript* wallet = InitScript::Instance) wallet->SpendLife(1);
    PlayerRecord::Save();
}

void AnimationEventManager::Again() {
    Click();
    // A retry takes a life; with none left the life shop opens instead, as for a level start.
    Accounts::LoginUserInfo& user = PlayerRecord::Get();
    // Checked before anything changes: without a life this popup stays open beneath the shop and
    // nothing is saved.
    if (user.Life < 1) {
        OpenLifeShop();
        return;
    }
    // `user` is a reference into the player record, so this changes the record itself, and the
    // Save that follows stores it before the level restarts.
    user.Life -= 1;
    PlayerRecord::Save();
    Hide();
    PlayLevel(CurrentLevel());
}

// At or above the cap the shop does not open, as there would be nothing to refill.
void AnimationEventManager::BuyLifeShop() {
    InitScript* wallet = InitScript::Instance;
    if (!wallet || InitScript::lifes >= wallet->CapOfLife) return;
    OpenLifeShop();
}

// The price is the number on the button's "Price" label, so changing that text changes what is
// charged. When no number can be read, nothing is bought and the popup stays open.
void AnimationEventManager::BuyLife(GameObject* button) {
    Click();
    InitScript* wallet = InitScript::Instance;
    Platform::Transform* label = button ? button->transform()->Find("Price") : nullptr;
    const auto price = LabelNumber::Read(
        label ? Platform::Ref<Platform::Text>(label->GetComponent<Platform::Text>())
              : Platform::Ref<Platform::Text>(),
        "Life shop");
    if (!wallet || !price) return;
    // The balance is compared before spending; on a shortfall the gem shop opens and this popup
    // remains.
    if (InitScript::Gems < *price) {
        OpenGemsShop();
        return;
    }
    wallet->SpendGems(*price);
    wallet->RestoreLifes();
    CloseMenu();
}

void AnimationEventManager::OnClickLife() {
    GrantLifeEveryThird();
}

// "numm" counts down to the next gift. With nothing stored it reads 0, grants a life and is set to
// 3; the next two calls read 3 and 2 and grant nothing, and the one after reads 1 and grants
// again. Returns whether this call granted a life.
bool AnimationEventManager::GrantLifeEveryThird() {
    const int read = PlayerPrefs::GetInt("numm", 0);
    PlayerPrefs::SetInt("numm", read - 1);
    if (read <= 1) {
        PlayerRecord::Get().Life += 1;
        PlayerRecord::Save();
        PlayerPrefs::SetInt("numm", 3);
    }
    PlayerPrefs::Save();
    return read <= 1;
}

// Runs the whole sequence, waiting panel included, where ShowInterstitial goes straight to the
// show step. Both do nothing when no interstitial is attached.
void AnimationEventManager::ShowInterstitial2() {
    if (auto* ads = interstitial.Get()) ads->RunSequence();
}

void AnimationEventManager::ShowInterstitial() {
    if (auto* ads = interstitial.Get()) ads->ShowStep();
}

void AnimationEventManager::BuyGems() {
    Click();
    OpenGemsShop();
}

// The number of gems comes from the pack's "Count" label. No gems are added here: the amount is
// left in `waitedPurchaseGems` and the purchase itself is handed to `buyPack`.
void AnimationEventManager::Buy(GameObject* pack) {
    Click();
    Platform::Transform* label = pack ? pack->transform()->Find("Count") : nullptr;
    const auto gems = LabelNumber::Read(
        label ? Platform::Ref<Platform::Text>(label->GetComponent<Platform::Text>())
              : Platform::Ref<Platform::Text>(),
        "Gem pack");
    if (gems && buyPack) {
        // Set before `buyPack` runs, so the amount is already there if the purchase is answered
        // during the call.
        InitScript::waitedPurchaseGems = *gems;
        // The pack's position among the packs (its siblings with a count).
        int position = 0;
        Platform::Transform* parent = pack->transform()->parent();
        // Siblings without a "Count" are passed over: after a title and one pack, the second pack
        // has sibling index 2 but position 1. Reordering the packs in the scene therefore changes
        // the position passed on.
        for (int i = 0; parent && i < pack->transform()->GetSiblingIndex(); ++i)
            if (parent->GetChild(i)->Find("Count")) ++position;
        buyPack(position);
    } else if (gems) {
        Platform::Log::Warning("Store: no purchase is possible here (" + pack->name + ")");
    }
    CloseMenu();
}

// `callback` runs only after a successful purchase, once the gems are spent and the boost is
// added, and before the popup closes. With too few gems it is not called, and the popup stays open
// beneath the gem shop.
void AnimationEventManager::BuyBoost(Level::BoostType boostType, int price, int count,
                                     const std::function<void()>& callback) {
    Click();
    InitScript* wallet = InitScript::Instance;
    if (!wallet || InitScript::Gems < price) {
        OpenGemsShop();
        return;
    }
    wallet->SpendGems(price);
    InitScript::BuyBoost(boostType, price, count);
    if (callback) callback();
    CloseMenu();
}

void AnimationEventManager::BuyFailed(GameObject* button) {
    Click();
    InitScript* wallet = InitScript::Instance;
    // The level sets its own price for going on; the constant is only the fallback.
    const int cost = LevelManager::THIS ? LevelManager::THIS->FailedCost : kContinueGems;
    if (!wallet || InitScript::Gems < cost) {
        OpenGemsShop();
        return;
    }
    wallet->SpendGems(cost);
    // Switched off once paid for, so that a second tap during the banner does not charge again.
    if (auto* buy = button ? button->GetComponent<Platform::Button>() : nullptr)
        buy->interactable = false;
    GoOnFailedReward();
}

void AnimationEventManager::GoOnFailed() {
    if (auto* offer = FailOffer()) offer->Continue();
}

// GoOnFailed with the offer's banner added; BuyFailed ends here once the gems are spent.
void AnimationEventManager::GoOnFailedReward() {
    if (auto* offer = FailOffer()) {
        offer->Continue();
        offer->PlayBanner();
    }
}

void AnimationEventManager::GiveUp() {
    if (auto* offer = FailOffer()) offer->Close();
}

void AnimationEventManager::ShowAds() {
    // Notes which reward belongs to the popup the request came from. From a popup with another
    // name, `currentReward` keeps its earlier value.
    if (InitScript* wallet = InitScript::Instance) {
        if (Named("GemsShop")) wallet->currentReward = Core::RewardsType::GetGems;
        if (Named("LiveShop")) wallet->currentReward = Core::RewardsType::GetLifes;
        if (Named("PreFailed")) wallet->currentReward = Core::RewardsType::GetGoOn;
    }
    // The advertising part shows nothing here (ShowRewardedAds does nothing).
    CloseMenu();
}

void AnimationEventManager::GoRate() {
    if (InitScript* wallet = InitScript::Instance; wallet && !wallet->RateURL.empty())
        Platform::Application::OpenURL(wallet->RateURL);
    // Stored whenever the button is tapped, whether or not there was an address to open.
    PlayerPrefs::SetInt("Rated", 1);
    PlayerPrefs::Save();
    CloseMenu();
}

void AnimationEventManager::Facebook() {
    if (!FacebookURL.empty()) Platform::Application::OpenURL(FacebookURL);
}

// `off` is the cross shown while the switch is off, so its being active means that this tap turns
// the switch on. The mixer value itself is saved, and its sign carries the state: SyncSwitches
// reads 1 as on and -80 as off.
void AnimationEventManager::SetSwitch(const char* parameter, const char* key, GameObject* off) {
    if (!off) return;
    const bool turnOn = off->activeSelf();
    const float value = turnOn ? 1.0f : -80.0f;
    if (auto* sound = Platform::SoundBase::Instance) sound->mixer.SetFloat(parameter, value);
    ShowSwitch(off, turnOn);
    PlayerPrefs::SetInt(key, static_cast<int>(value));
    PlayerPrefs::Save();
}

void AnimationEventManager::SoundOff(GameObject* off) {
    SetSwitch(Platform::AudioMixer::kSoundVolume, "Sound", off);
}

void AnimationEventManager::MusicOff(GameObject* off) {
    SetSwitch(Platform::AudioMixer::kMusicVolume, "Music", off);
}

// Changes only the picture: the mixer and the saved value are left to SetSwitch, which lets
// SyncSwitches call this on opening without side effects.
void AnimationEventManager::ShowSwitch(GameObject* off, bool on) {
    if (!off) return;
    off->SetActive(!on);
    // The switch's own picture shows while it is on. Off, it is see-through rather than
    // turned off: it still takes the tap that turns the switch on again (the cross over it
    // takes none).
    if (GameObject* owner = off->parent())
        if (auto* image = owner->GetComponent<Platform::Image>()) image->color.a = on ? 1.0f : 0.0f;
}

void AnimationEventManager::SyncSwitches() {
    // Sound and music are on until switched off; the full screen and the item set are off.
    const std::pair<const char*, int> switches[] = {
        {"Sound", 1}, {"Music", 1}, {"Fullscreen", 0}, {"ItemSet", 0}};
    // `fresh` applies only while a key has never been saved. Switches the popup does not have are
    // skipped, so "Settings" and "MenuPause" can share the list.
    for (const auto& [key, fresh] : switches)
        if (GameObject* off = Child(std::string("Image/") + key + "/Off"))
            ShowSwitch(off, PlayerPrefs::GetInt(key, fresh) > 0);
}

void AnimationEventManager::LogOutPres() {
    if (auto* confirm = LogOut.Get()) confirm->SetActive(true);
}

void AnimationEventManager::NoLogOut() {
    if (auto* confirm = LogOut.Get()) confirm->SetActive(false);
}

// Only these two keys are deleted; the other preferences stay as they are.
void AnimationEventManager::LogOutOk() {
    Platform::SceneManager::LoadScene("main");
    PlayerPrefs::DeleteKey("login.remember.bool");
    PlayerPrefs::DeleteKey("pass.remember.bool");
}

void AnimationEventManager::ok() {
    // Cleared in the record and saved at once, so that the value is still 0 when the record is
    // next loaded.
    PlayerRecord::Get().CheckMessage = 0;
    PlayerRecord::Save();
}

// The popup is looked up by name below "CanvasGlobal"; if either object is not found, nothing
// happens.
void AnimationEventManager::ShowInfo() {
    if (GameObject* canvas = GameObject::Find("CanvasGlobal"))
        if (Platform::Transform* info = canvas->transform()->Find("BoostInfo"))
            info->gameObject()->SetActive(true);
}

// Opens the tutorials and flips this object's own visibility, so calling it on a hidden object
// shows it again.
void AnimationEventManager::Info() {
    if (auto* menus = Menus()) Open(menus->Tutorials);
    gameObject()->SetActive(!gameObject()->activeSelf());
}

// A toggle: the same button opens the menu and closes it.
void AnimationEventManager::OpneMenu(GameObject* menu) {
    if (menu) menu->SetActive(!menu->activeSelf());
}

void AnimationEventManager::PlayTutorial() {
    SetState(GameState::Playing);
}

void AnimationEventManager::NoAddCashs() {
    if (auto* panel = NoAddCash.Get()) panel->SetActive(true);
}

void AnimationEventManager::Upate() {
    Level::CrosssceneData::openNextLevel = true;
    ++UserCoins;
}

}  // namespace Toffola::Scripts::GUI
