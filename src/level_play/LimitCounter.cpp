/*
 * Writes the loaded level's limit into the label every frame and calls SpendSecond on a one-second
 * repeat; Tick checks no limit type, leaving that to the controller.
 */
#include "level_play/LimitCounter.h"

#include "level_play/LevelManager.h"

namespace Toffola::Scripts::Level {

void LimitCounter::Start() {
    if (!label) label = GetComponent<Platform::Text>();
    InvokeRepeating([this] { Tick(); }, 1.0f, 1.0f, "Tick");
}

void LimitCounter::Update() {
    auto* controller = LevelManager::THIS;
    if (label && controller && controller->levelData)
        label->text = std::to_string(controller->levelData->limit);
}

void LimitCounter::Tick() {
    if (auto* controller = LevelManager::THIS) controller->SpendSecond();
}

}  // namespace Toffola::Scripts::Level
