/*
 * Loads, saves and deletes the stars of a level in PlayerPrefs, building the key through the level
 * end's StarsKey so that both sides share one entry.
 */
#include "progress/LocalMapProgressManager.h"

#include "level_play/LevelEnd.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace Toffola::Scripts::MapScripts {

std::string LocalMapProgressManager::Key(int level) {
    return Level::LevelEnd::StarsKey(level);  // where the level end writes them
}

int LocalMapProgressManager::LoadLevelStarsCount(int level) {
    // A level with no stored entry reads as 0 stars.
    return Platform::PlayerPrefs::GetInt(Key(level), 0);
}

void LocalMapProgressManager::SaveLevelStarsCount(int level, int starsCount) {
    Platform::PlayerPrefs::SetInt(Key(level), starsCount);
    Platform::Log::Info("Saved");
}

void LocalMapProgressManager::ClearLevelProgress(int level) {
    Platform::PlayerPrefs::DeleteKey(Key(level));
}

}  // namespace Toffola::Scripts::MapScripts
