/*
 * Splits pausing into a request and its fulfilment: Request raises a flag, and Update opens the
 * panel and enters Pause once the controller allows it.
 */
#include "level_play/PauseMenu.h"

#include "level_play/LevelManager.h"
#include "platform/input/Input.h"

namespace Toffola::Scripts::Level {

namespace {

bool Playing(const LevelManager* c) {
    return c && c->gameStatus() == GameState::Playing;
}

}  // namespace

void PauseMenu::Request() {
    if (!IsOpen() && Playing(LevelManager::THIS)) requested_ = true;
}

void PauseMenu::Resume() {
    requested_ = false;
    if (panel) panel->SetActive(false);
    LevelManager* c = LevelManager::THIS;
    // Checked so that closing the panel cannot pull the level back to Playing from some other
    // state.
    if (c && c->gameStatus() == GameState::Pause) c->gameStatus(GameState::Playing);
}

void PauseMenu::Update() {
    if (listensForEscape && Platform::Input::GetKeyDown(Platform::KeyCode::Escape)) {
        if (IsOpen())
            Resume();
        else
            Request();
    }
    if (!requested_) return;
    LevelManager* c = LevelManager::THIS;
    if (!Playing(c)) {
        // The level moved on (it ended, or a tutorial step began): nothing to pause.
        requested_ = false;
        return;
    }
    // The flag stays set here, so the request is tried again next frame.
    if (c->findMatchesStarted || c->DragBlocked()) return;
    requested_ = false;
    if (panel) panel->SetActive(true);
    c->gameStatus(GameState::Pause);
}

}  // namespace Toffola::Scripts::Level
