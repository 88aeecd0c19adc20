#pragma once

#include "level_play/GameState.h"

namespace Toffola::App {

// What the simulator's `end` line says of a level, as plain values: the replay recorder keeps
// them from every frame, which must not allocate (SimGame::EndFields makes the line's fields).
struct LevelEndValues {
    bool level = false;  // false: no level ("None", every figure 0)
    Scripts::Level::GameState state{};
    int score = 0;
    int stars = 0;
    int limit = 0;
    int moveID = 0;
    bool target = false;
};

}  // namespace Toffola::App
