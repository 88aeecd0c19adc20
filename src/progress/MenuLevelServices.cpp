/*
 * Connects the level run to the menus and the wallet. Popups are reached through
 * MenuReference::THIS, and a request is dropped quietly when the menus or the popup are absent.
 */
#include "progress/MenuLevelServices.h"

#include "progress/InitScript.h"
#include "progress/MenuReference.h"
#include "progress/PreFailed.h"
#include "progress/ServerTime.h"

namespace Toffola::Scripts::GUI {

namespace {

// Takes a pointer to a MenuReference member, so the popup is looked up on the current instance at
// call time.
void Open(Platform::Ref<Platform::GameObject> MenuReference::*popup) {
    MenuReference* menus = MenuReference::THIS;
    if (Platform::GameObject* shown = menus ? (menus->*popup).Get() : nullptr)
        shown->SetActive(true);
}

}  // namespace

void MenuLevelServices::OpenPreFailed(Level::LevelManager&, bool timeBomb) {
    MenuReference* menus = MenuReference::THIS;
    Platform::GameObject* popup = menus ? menus->PreFailed.Get() : nullptr;
    if (!popup) return;
    // The banner is picked before activation, because PreFailed's OnEnable starts the animation
    // without choosing one.
    if (auto* offer = popup->GetComponent<PreFailed>()) {
        if (timeBomb)
            offer->SetBombFailed();
        else
            offer->SetFailed();
    }
    popup->SetActive(true);
}

void MenuLevelServices::ShowMenuFailed(Level::LevelManager&) {
    Open(&MenuReference::MenuFailed);
}

void MenuLevelServices::ShowMenuComplete(Level::LevelManager&) {
    Open(&MenuReference::MenuComplete);
}

void MenuLevelServices::SpendBoost(Level::BoostType type) {
    Core::InitScript::SpendBoost(type);
}

void MenuLevelServices::StoreDateOfExit() {
    // Until the server date has arrived the previous exit date is kept.
    if (Core::ServerTime* time = Core::ServerTime::THIS; time && time->dateReceived)
        Core::InitScript::DateOfExit = time->Text();
}

}  // namespace Toffola::Scripts::GUI
