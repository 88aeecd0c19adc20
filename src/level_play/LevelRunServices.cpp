#include "level_play/LevelRunServices.h"

#include <utility>

#include "level_play/LocalAccountRecord.h"
#include "level_play/TutorialManager.h"

namespace Toffola::Scripts::Level {

std::shared_ptr<IAccountRecord> LevelRunServices::Guest() {
    auto record = std::make_shared<LocalAccountRecord>();
    record->signedIn = false;
    return record;
}

LevelRunServices::LevelRunServices(std::shared_ptr<IAccountRecord> record)
    : LevelEndServices(record ? std::move(record) : Guest()) {}

void LevelRunServices::WaitForTutorial(LevelManager& controller) {
    // The presenter heard OnWaitForTutorial and keeps Tutorial until the first accepted touch
    // when the level teaches a move.
    if (!tutorialPresenter) LevelEndServices::WaitForTutorial(controller);
}

}  // namespace Toffola::Scripts::Level
