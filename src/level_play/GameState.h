#pragma once

#include <cstdint>

#include "board/EnumNames.h"

namespace Toffola::Scripts::Level {

// The states of a level run; the numbers are those the menus and the ad settings store.
enum class GameState : std::int32_t {
    Map = 0,
    PrepareGame = 1,
    RegenLevel = 2,
    Tutorial = 3,
    Pause = 4,
    Playing = 5,
    PreFailed = 6,
    GameOver = 7,
    ChangeSubLevel = 8,
    PreWinAnimations = 9,
    Win = 10,
    WaitForPopup = 11,
    WaitAfterClose = 12,
    BlockedGame = 13,
    BombFailed = 14,
};

inline constexpr Core::EnumNames<GameState, 15> GameStateNames{
    {"Map", "PrepareGame", "RegenLevel", "Tutorial", "Pause", "Playing", "PreFailed", "GameOver",
     "ChangeSubLevel", "PreWinAnimations", "Win", "WaitForPopup", "WaitAfterClose", "BlockedGame",
     "BombFailed"}};

}  // namespace Toffola::Scripts::Level
