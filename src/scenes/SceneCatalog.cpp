/*
 * Ties each scene name to a callback that builds the scene, and picks the level that "game" starts
 * on. The callbacks hold copies of the settings they need, so the Settings object may go once
 * Register returns; the art is held as a bare pointer and must outlive them. The level is worked
 * out when "game" is built, not when it is registered.
 */
#include "scenes/SceneCatalog.h"

#include <algorithm>

#include "accounts/kt_AccountRecord.h"
#include "monetisation/AdsLevelServices.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Resources.h"
#include "progress/GuestRecord.h"
#include "progress/InitScript.h"
#include "progress/MenuLevelServices.h"
#include "scenes/AdminPanelSceneBuilder.h"
#include "scenes/GameSceneBuilder.h"
#include "scenes/MainSceneBuilder.h"
#include "scenes/MapSceneBuilder.h"

namespace Toffola::Scenes {

int SceneCatalog::LevelToOpen() {
    // The signed-in record's frontier, or the guest's on this device.
    int level = std::max(1, Scripts::Core::PlayerRecord::Get().Deaths);
    // A level chosen on the map, up to the frontier.
    if (const int chosen = Scripts::Core::InitScript::openLevel; chosen > 0)
        level = std::min(level, chosen);
    // Steps down to the nearest level that has a resource, stopping at 1 without checking that
    // one.
    while (level > 1 && !Platform::Resources::Exists("Levels/Level_" + std::to_string(level)))
        --level;
    return level;
}

void SceneCatalog::Register(const Settings& settings) {
    const GameArt* art = settings.art;
    const bool probe = settings.connectionProbe;
    Platform::SceneManager::Register("main", [art, probe] { MainSceneBuilder::Build(art, probe); });
    const auto services = settings.services;
    const bool network = settings.network;
    Platform::SceneManager::Register("game", [art, services, network] {
        // Each build of the scene makes a fresh record over a fresh guest record, and the services
        // chosen below share it.
        auto record = std::make_shared<Accounts::kt_AccountRecord>(
            std::make_shared<Scripts::Core::GuestRecord>());
        GameSceneBuilder::Settings scene;
        scene.art = art;
        scene.network = network;
        scene.services = services
                             ? services(record)
                             : std::make_shared<Scripts::Monetisation::AdsLevelServices>(record);
        GameSceneBuilder::Build(scene);
        GameSceneBuilder::OpenLevel(LevelToOpen());
    });
    Platform::SceneManager::Register("map",
                                     [art, network] { MapSceneBuilder::Build(art, network); });
    Platform::SceneManager::Register("AdminPanel", [art] { AdminPanelSceneBuilder::Build(art); });
}

void SceneCatalog::OpenMain(const Settings& settings) {
    Register(settings);
    Platform::SceneManager::LoadScene("main");
}

}  // namespace Toffola::Scenes
