/*
 * Plays the level by itself through injected pointer input, so its moves take the same path as a
 * player's touches. One endless coroutine waits, checks that the board accepts a move, picks an
 * item and a direction, then spreads press, drag and release over several frames.
 */
#include "scenes/AutoPlayer.h"

#include "board/Item.h"
#include "level_play/HandTutorial.h"
#include "level_play/LevelManager.h"
#include "matching/AI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/routines/YieldInstructions.h"

namespace Toffola::Scenes {

using Platform::Input;
using Scripts::Level::GameState;

namespace {

constexpr float kDrag = 0.6f;  // of a square, toward the partner

// All conditions must hold at once; otherwise the round is dropped and tried again after the next
// rest.
bool CanMove(const Scripts::Level::LevelManager& c) {
    const GameState s = c.gameStatus();
    return (s == GameState::Playing || s == GameState::Tutorial) && !c.findMatchesStarted &&
           !c.DragBlocked() && !c.StopFall();
}

Platform::Vector2 OnScreen(const Platform::Vector3& world) {
    const auto p = Platform::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
}

}  // namespace

void AutoPlayer::Start() {
    StartCoroutine(Play());
}

Platform::Routine AutoPlayer::Play() {
    while (true) {
        // Waiting comes first so that every continue below still yields; without it a board that
        // is not ready would spin the loop forever.
        co_await Platform::WaitForSeconds(restSeconds);
        // Looked up anew each round, since either may be missing or replaced between moves.
        Scripts::Level::LevelManager* c = Scripts::Level::LevelManager::THIS;
        Scripts::Core::AI* ai = Scripts::Core::AI::THIS;
        if (!c || !ai || !Platform::Camera::main() || !CanMove(*c)) continue;
        Platform::Ref<Scripts::Items::Item> tip;
        Platform::Vector3 direction;
        if (c->tutorialTime) {
            // Only the hand's item takes a touch: its move is the one to make.
            Platform::GameObject* go = Platform::GameObject::Find("Hand");
            auto* hand = go ? go->GetComponent<Scripts::Level::HandTutorial>() : nullptr;
            if (!hand) continue;
            tip = hand->tipItem;
            direction = hand->vDirection;
        } else if (ai->FindMove()) {
            tip = ai->tipItem;
            direction = ai->vDirection;
        }
        if (!tip) continue;
        // Both points are copied before the first wait, so the later steps no longer need the
        // item. With a squareWidth of 1.2 and a direction of {1, 0, 0}, the drag ends 0.72 to the
        // right.
        const Platform::Vector3 from = tip->transform()->position();
        const Platform::Vector3 to = from + direction * (kDrag * c->squareWidth);
        Input::InjectPointerDown(OnScreen(from));
        co_await Platform::NextFrame{};
        Input::InjectPointerMove(OnScreen(to));
        co_await Platform::NextFrame{};
        co_await Platform::NextFrame{};
        Input::InjectPointerUp(OnScreen(to));
    }
}

}  // namespace Toffola::Scenes
