/*
 * Polls the keyboard and the window focus once a frame and turns them into pause, popup and
 * full-screen actions. Escape is split in two: the press deals only with the pause, the release
 * only with closing menus, and each asks TopPopup afresh what is in front.
 */
#include "scenes/SceneKeys.h"

#include <tuple>

#include "level_play/PauseMenu.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "progress/AnimationEventManager.h"
#include "scenes/PlayerSettings.h"

namespace Toffola::Scenes {

using Platform::GameObject;
using Platform::Input;
using Platform::KeyCode;
using Scripts::GUI::AnimationEventManager;

void SceneKeys::SetPause(Scripts::Level::PauseMenu* menu) {
    pause_ = menu;
    // Stops the menu from answering Escape itself, or one press would be handled twice.
    if (menu) menu->listensForEscape = false;
}

GameObject* SceneKeys::TopPopup() const {
    const GameObject* pausePanel = pause_ ? pause_->panel.Get() : nullptr;
    GameObject* top = nullptr;
    // Canvases draw in their sorting order, their children in hierarchy order.
    std::tuple<int, int, int> topRank{};
    const auto roots = Platform::SceneManager::GetActiveScene().GetRootGameObjects();
    for (int r = 0; r < static_cast<int>(roots.size()); ++r) {
        const auto* canvas = roots[r]->GetComponent<Platform::Canvas>();
        if (!canvas || !roots[r]->activeInHierarchy()) continue;
        const auto all = roots[r]->GetComponentsInChildren<Platform::Transform>();
        for (int i = 0; i < static_cast<int>(all.size()); ++i) {
            GameObject* go = all[i]->gameObject();
            // The pause panel is matched by identity, so it counts without the tag; with no pause
            // set, only tagged objects do.
            if (!go->CompareTag("Popup") && go != pausePanel) continue;
            // Compared left to right: sorting order, then root index, then place among the root's
            // transforms. So (10, 0, 5) lies above (5, 3, 40).
            const std::tuple<int, int, int> rank{canvas->sortingOrder, r, i};
            if (!top || rank > topRank) top = go, topRank = rank;
        }
    }
    return top;
}

void SceneKeys::BackPressed() {
    if (!pause_) return;
    GameObject* top = TopPopup();
    // With some other popup on top, the press does nothing, so the level is neither paused nor
    // resumed beneath it.
    if (!top)
        pause_->Request();
    else if (top == pause_->panel.Get())
        pause_->Resume();
}

void SceneKeys::BackReleased() {
    GameObject* top = TopPopup();
    // Popups that ask for a choice (the level's end, the fail offer, the daily reward) stay.
    auto* menu = top ? top->GetComponent<AnimationEventManager>() : nullptr;
    if (!menu) return;
    if (AnimationEventManager::ClosesOnBack(top->name))
        menu->CloseMenu();
    else if (top->name == "LogOut")
        menu->NoLogOut();
}

void SceneKeys::Update() {
    const bool alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    if (Input::GetKeyDown(KeyCode::F11) || (alt && Input::GetKeyDown(KeyCode::Return)))
        PlayerSettings::ToggleFullscreen();
    if (Input::GetKeyDown(KeyCode::Escape)) BackPressed();
    if (Input::GetKeyUp(KeyCode::Escape)) BackReleased();
    // Asks for the pause whatever popup is open, unlike the back key.
    if (Input::focusLost() && pause_) pause_->Request();
}

}  // namespace Toffola::Scenes
