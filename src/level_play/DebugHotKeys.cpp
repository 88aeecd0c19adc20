/*
 * Polls the debug keys and turns each press into a state change, a limit of 1 or a scene reload on
 * the level controller it is given. Nothing is read unless enableHotkeys is set. The checks are
 * independent and run in code order, so the status the back key tests is the one left by the
 * checks before it.
 */
#include "level_play/DebugHotKeys.h"

#include <algorithm>

#include "level_play/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace Toffola::Scripts::Level {

using Platform::Input;

void DebugHotKeys::Update(LevelManager& controller) {
    const auto& keys = controller.DebugSettings;
    if (!keys.enableHotkeys) return;
    if (Input::GetKeyDown(keys.Regen)) controller.NoMatches();
    if (Input::GetKeyDown(keys.Win)) {
        // Raised before the state changes, so a forced win carries at least one star; a count
        // already above 1 stays.
        controller.stars = std::max(controller.stars, 1);
        controller.gameStatus(GameState::PreWinAnimations);
    }
    if (Input::GetKeyDown(keys.Lose) && controller.levelData) controller.levelData->limit = 1;
    if (Input::GetKeyDown(keys.Restart)) {
        auto* marker = Platform::GameObject::Create(kRestartMarker);
        // Must come before LoadScene, which would otherwise destroy the marker along with the
        // active scene.
        Platform::Object::DontDestroyOnLoad(marker);
        Platform::SceneManager::LoadScene(Platform::SceneManager::GetActiveScene().name);
    }
    if (Input::GetKeyDown(keys.SubSwitch)) controller.gameStatus(GameState::ChangeSubLevel);
    if (Input::GetKeyUp(keys.Back)) {
        if (controller.gameStatus() == GameState::Playing) {
            // The pause menu is an inactive popup: it is found under its canvas, by path.
            auto* canvas = Platform::GameObject::Find("CanvasGlobal");
            auto* menu = canvas ? canvas->transform()->Find("MenuPause") : nullptr;
            if (menu) menu->gameObject()->SetActive(true);
        } else if (controller.gameStatus() == GameState::Map) {
            Platform::Application::Quit();
        }
    }
}

}  // namespace Toffola::Scripts::Level
