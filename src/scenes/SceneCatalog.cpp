#include "scenes/SceneCatalog.h"

#include <algorithm>

#include "accounts/kt_AccountRecord.h"
#include "accounts/kt_DataBase.h"
#include "level_play/LevelEndServices.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Resources.h"
#include "scenes/AdminPanelSceneBuilder.h"
#include "scenes/GameSceneBuilder.h"
#include "scenes/MainSceneBuilder.h"

namespace Toffola::Scenes {

int SceneCatalog::LevelToOpen() {
    const Accounts::kt_DataBase* db = Accounts::kt_DataBase::Instance;
    int level = 1;
    if (db && db->isLogged() && !db->isGuest() && db->LocalUser)
        level = std::max(1, db->LocalUser->Deaths);
    while (level > 1 && !Platform::Resources::Exists("Levels/Level_" + std::to_string(level)))
        --level;
    return level;
}

void SceneCatalog::Register(const Settings& settings) {
    const GameArt* art = settings.art;
    const bool probe = settings.connectionProbe;
    Platform::SceneManager::Register("main", [art, probe] { MainSceneBuilder::Build(art, probe); });
    const auto services = settings.services;
    Platform::SceneManager::Register("game", [art, services] {
        auto record = std::make_shared<Accounts::kt_AccountRecord>();
        GameSceneBuilder::Settings scene;
        scene.art = art;
        scene.services = services ? services(record)
                                  : std::make_shared<Scripts::Level::LevelEndServices>(record);
        GameSceneBuilder::Build(scene);
        GameSceneBuilder::OpenLevel(LevelToOpen());
    });
    Platform::SceneManager::Register("AdminPanel", [art] { AdminPanelSceneBuilder::Build(art); });
}

void SceneCatalog::OpenMain(const Settings& settings) {
    Register(settings);
    Platform::SceneManager::LoadScene("main");
}

}  // namespace Toffola::Scenes
