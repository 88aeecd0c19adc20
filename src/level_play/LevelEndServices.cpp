/*
 * Ties a level run to an account record, the given one or else a new LocalAccountRecord, and hands
 * that same record to the end-of-level routine when a level is won.
 */
#include "level_play/LevelEndServices.h"

#include <utility>

#include "level_play/LevelEnd.h"
#include "level_play/LevelManager.h"
#include "level_play/LocalAccountRecord.h"

namespace Toffola::Scripts::Level {

LevelEndServices::LevelEndServices(std::shared_ptr<IAccountRecord> record)
    : account(record ? std::move(record) : std::make_shared<LocalAccountRecord>()) {}

std::optional<int> LevelEndServices::FrontierLevel() {
    auto* user = account ? account->LocalUser() : nullptr;
    if (!user) return std::nullopt;
    // LevelManager::Awake takes this number as its currentLevel.
    return user->Deaths;
}

void LevelEndServices::SaveAccount() {
    if (account && account->LocalUser()) account->SaveData();
}

void LevelEndServices::PreWinAnimations(LevelManager& controller) {
    controller.StartCoroutine(
        LevelEnd::PreWinAnimationsCor(&controller, account, !losingLifeEveryGame));
}

}  // namespace Toffola::Scripts::Level
