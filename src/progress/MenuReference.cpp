/*
 * Registers the scene's menus, hides the popups at start, opens them by name and decides whether
 * the daily reward is due. ShowDailyReward checks at once when the server date is known; otherwise
 * it subscribes to the date's arrival and runs the same check then. The subscription id, -1 when
 * there is none, keeps that wait single and is released on destruction.
 */
#include "progress/MenuReference.h"

#include <chrono>

#include "platform/core/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/InitScript.h"
#include "progress/PreFailed.h"
#include "progress/ServerTime.h"

namespace Toffola::Scripts::GUI {

using Core::ServerTime;
using Platform::GameObject;

void MenuReference::Awake() {
    THIS = this;
    GameObject* menus = gameObject();
    for (int i = 0; i < menus->childCount(); ++i) {
        GameObject* child = menus->GetChild(i);
        const std::string& n = child->name;
        // The first four names must match exactly, but any name containing "Rate" is spared, so
        // renaming a child can change whether it starts hidden.
        if (n == "SettingsButton" || n == "Tutorials" || n == "Orientations" ||
            n == "TutorialManager" || n.find("Rate") != std::string::npos)
            continue;
        child->SetActive(false);
    }
}

bool MenuReference::Open(const std::string& name) {
    Platform::Transform* found = transform()->Find(name);
    if (!found) return false;
    GameObject* popup = found->gameObject();
    if (auto* offer = popup->GetComponent<Scripts::GUI::PreFailed>()) offer->SetFailed();
    popup->SetActive(true);
    return true;
}

void MenuReference::OnDestroy() {
    if (dateSubscription_ >= 0) ServerTime::OnDateReceived.Unsubscribe(dateSubscription_);
    dateSubscription_ = -1;
    // Clears the pointer only if it is still this object's; another instance may have registered
    // since.
    if (THIS == this) THIS = nullptr;
}

void MenuReference::ShowDailyReward() {
    ServerTime* time = ServerTime::THIS;
    if (time && time->dateReceived) {
        CheckDailyReward();
        return;
    }
    // Until the date is known the check waits for it, once.
    if (dateSubscription_ >= 0) return;
    Platform::Ref<MenuReference> self(this);
    // The callback holds a Ref rather than a bare pointer, so it can tell when the menus have gone
    // before the date comes.
    dateSubscription_ = ServerTime::OnDateReceived.Subscribe([self] {
        MenuReference* menus = self.Get();
        if (!menus) return;
        ServerTime::OnDateReceived.Unsubscribe(menus->dateSubscription_);
        // Resetting the id lets a later ShowDailyReward wait again.
        menus->dateSubscription_ = -1;
        menus->CheckDailyReward();
    });
}

void MenuReference::CheckDailyReward() {
    Core::InitScript* wallet = Core::InitScript::Instance;
    ServerTime* time = ServerTime::THIS;
    if (!wallet || !time || !time->dateReceived) return;
    // Checked on arrival of the date, not on the request, since the player may have left the map
    // in between.
    if (Core::InitScript::State() != Level::GameState::Map) return;
    const std::string stored = Platform::PlayerPrefs::GetString("DateReward");
    bool due = ServerTime::IsUnset(stored);
    if (!due) {
        const auto last = ServerTime::ParseDate(stored);
        // A stored date that does not read is no claim at all (logged by the popup).
        due = !last || time->Current() - *last >= std::chrono::hours(24);
    }
    if (due && wallet->DailyMenu) wallet->DailyMenu->SetActive(true);
}

}  // namespace Toffola::Scripts::GUI
