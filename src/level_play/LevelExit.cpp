/*
 * Leaves a level by storing the wanted number in PlayerPrefs and loading the game scene again,
 * where LevelManager reads it: OpenLevelTest takes EnterMap straight past the map, and OpenLevel
 * names the level to load.
 */
#include "level_play/LevelExit.h"

#include "board/LoadingManager.h"
#include "level_play/CrosssceneData.h"
#include "level_play/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"

namespace Toffola::Scripts::Level {

namespace {

int CurrentLevel() {
    const LevelManager* c = LevelManager::THIS;
    return c ? c->currentLevel : Platform::PlayerPrefs::GetInt("OpenLevel", 1);
}

}  // namespace

void LevelExit::Open(int level) {
    Platform::PlayerPrefs::SetInt("OpenLevel", level);
    Platform::PlayerPrefs::SetInt("OpenLevelTest", 1);
    Platform::PlayerPrefs::Save();
    Platform::SceneManager::LoadScene(kScene);
}

void LevelExit::Retry() {
    Open(CurrentLevel());
}

bool LevelExit::HasNextLevel() {
    const LevelManager* c = LevelManager::THIS;
    // A level played from a file has no level after it.
    if (c && c->levelSource) return false;
    // With 50 as the last level number, level 49 has a next level and level 50 has none.
    return CurrentLevel() < System::LoadingManager::GetLastLevelNum();
}

void LevelExit::NextLevel() {
    if (!HasNextLevel()) return;
    CrosssceneData::openNextLevel = true;
    Open(CurrentLevel() + 1);
}

void LevelExit::Quit() {
    Platform::Application::Quit();
}

}  // namespace Toffola::Scripts::Level
