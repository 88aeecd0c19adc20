/*
 * Answers the score target's questions: the count is the first star threshold, while completion is
 * judged against the third. Without a level the count is 0 and the target is not reached.
 */
#include "level_play/Stars.h"

#include "board/LevelData.h"
#include "level_play/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Toffola::Scripts::TargetScripts {

int Stars::Star1() {
    const auto* level = Level();
    return level ? level->star1 : 0;
}

bool Stars::ScoreReached() {
    const auto* level = Level();
    return level && Level::LevelManager::Score >= level->star3;
}

void Stars::DestroyEvent(Platform::GameObject* obj) {
    if (obj) Platform::Log::Info("Stars target: " + obj->name + " destroyed");
}

}  // namespace Toffola::Scripts::TargetScripts
