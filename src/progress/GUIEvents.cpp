/*
 * Turns taps on the map screen into scene changes, ad steps and opened popups. Menus and ads are
 * looked up at the time of the tap, and a missing one is passed over without an error.
 */
#include "progress/GUIEvents.h"

#include "level_play/LevelManager.h"
#include "platform/audio/SoundBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "progress/AnimationEventManager.h"
#include "progress/GuestRecord.h"
#include "progress/MenuReference.h"

namespace Toffola::Scripts::GUI {

namespace {
void Click() {
    if (auto* sound = Platform::SoundBase::Instance) sound->PlayOneShot(sound->click);
}
}  // namespace

void GUIEvents::Play() {
    Click();
    // The ad sequence is started first; the scene loads after a delay of one second.
    ShowInterstitial2();
    Invoke([] { Platform::SceneManager::LoadScene(AnimationEventManager::gameScene); }, 1.0f,
           "Play");
}

void GUIEvents::ShowInterstitial2() {
    if (auto* ads = interstitial.Get()) ads->RunSequence();
}

void GUIEvents::ShowInterstitial() {
    if (auto* ads = interstitial.Get()) ads->ShowStep();
}

void GUIEvents::InitializeAds() {
    if (auto* ads = interstitial.Get()) ads->InitializeAds();
}

void GUIEvents::Settings() {
    Click();
    if (auto* menus = MenuReference::THIS)
        if (auto* settings = menus->Settings.Get()) settings->SetActive(true);
}

void GUIEvents::Pause() {
    Click();
    // The click sounds in any state, but the menu opens only while a level is being played.
    if (Level::LevelManager::GetGameStatus() != Level::GameState::Playing) return;
    if (auto* canvas = Platform::GameObject::Find("CanvasGlobal"))
        if (auto* pause = canvas->transform()->Find("MenuPause"))
            pause->gameObject()->SetActive(true);
}

void GUIEvents::LoadAdminPanel() {
    // Get falls back to the guest record, so the sign-in is checked before the staff flag.
    if (Core::PlayerRecord::SignedIn() && Core::PlayerRecord::Get().IsStaff())
        Platform::SceneManager::LoadScene("AdminPanel");
}

void GUIEvents::Update() {
    const std::string& name = gameObject()->name;
    if (name != "FaceBook" && name != "Share" && name != "FaceBookLogout") return;
    const auto* controller = Level::LevelManager::THIS;
    // No controller counts as switched off; nothing here shows the object again.
    if (!(controller && controller->FacebookEnable)) gameObject()->SetActive(false);
}

}  // namespace Toffola::Scripts::GUI
