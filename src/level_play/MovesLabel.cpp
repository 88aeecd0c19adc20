/*
 * Picks a caption number from the loaded level's limit type and writes the localised text, driven
 * by the controller's level-loaded event.
 */
#include "level_play/MovesLabel.h"

#include "level_play/LevelManager.h"
#include "platform/storage/Localization.h"

namespace Toffola::Scripts::Level {

void MovesLabel::Awake() {
    if (!label) label = GetComponent<Platform::Text>();
    // The caption changes with the level, even while the label is hidden.
    subscription_ = LevelManager::OnLevelLoaded.Subscribe([this] { SetCaption(); });
}

void MovesLabel::OnDestroy() {
    // The event is static and its handler captures this object, so a subscription left in place
    // would call into a destroyed label.
    LevelManager::OnLevelLoaded.Unsubscribe(subscription_);
}

void MovesLabel::SetCaption() {
    const LevelManager* controller = LevelManager::THIS;
    Platform::Text* text = label.Get();
    if (!controller || !controller->levelData || !text) return;
    const int number = controller->levelData->limitType == LIMIT::TIME ? kTimeText : kMovesText;
    text->text = Platform::Localization::GetText(number, text->text);
}

}  // namespace Toffola::Scripts::Level
