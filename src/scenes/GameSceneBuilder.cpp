#include "scenes/GameSceneBuilder.h"

#include "board/BlockTemplates.h"
#include "board/ItemTemplates.h"
#include "board/ObjectPooler.h"
#include "board/PoolSettings.h"
#include "level_play/BoostTemplates.h"
#include "level_play/Counter_.h"
#include "level_play/LevelManager.h"
#include "level_play/TargetRegistry.h"
#include "matching/AI.h"
#include "matching/BonusTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/draw/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/BoardArt.h"
#include "scenes/GameArt.h"
#include "scenes/GameArtFitter.h"

namespace Toffola::Scenes {

using Platform::GameObject;

GameSceneBuilder::Built GameSceneBuilder::Build(const Settings& settings) {
    using Items = Scripts::Items::ItemTemplates;
    // The templates take their pictures when registered; the lookup is not kept past that.
    if (const GameArt* art = settings.art)
        Items::SetSpriteLookup([art](const std::string& name) { return art->Get(name); });
    Scripts::Blocks::BlockTemplates::Register();
    Items::Register();
    Items::SetSpriteLookup(nullptr);
    Scripts::Items::BonusTemplates::Register();
    Scripts::Level::BoostTemplates::Register();
    Scripts::TargetScripts::TargetRegistry::Register();
    Built built;
    Platform::Engine::ConstructionScope scope;
    auto* pool = GameObject::Create("Pooler")->AddComponent<Scripts::System::ObjectPooler>();
    pool->itemsToPool = Scripts::System::PoolSettings::Load().itemsToPool;
    // The level screen's limit label also runs a time level's clock.
    GameObject::Create("Limit")->AddComponent<Scripts::Level::Counter_>();
    // The scene's move-hint scanner; the controller binds it when a level starts.
    built.ai = GameObject::Create("AI")->AddComponent<Scripts::Core::AI>();
    auto* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Platform::Camera>();
    auto* controller = camera->AddComponent<Scripts::Level::LevelManager>();
    if (settings.services) controller->services = settings.services;
    // Scene content: items fall at 6 units a second, speeding up to 12 within 0.4 s (the
    // controller's own default curve is flat at 0).
    controller->fallingCurve = {{0.0f, 6.0f}, {0.4f, 12.0f}};
    if (settings.levelSource) controller->levelSource = settings.levelSource;
    if (settings.art) {
        camera->AddComponent<GameArtFitter>();
        camera->AddComponent<BoardArt>()->art = settings.art;
    }
    built.controller = controller;
    return built;
}

void GameSceneBuilder::OpenLevel(int n) {
    Platform::PlayerPrefs::SetInt("OpenLevel", n);
    Platform::PlayerPrefs::SetInt("OpenLevelTest", 1);
}

}  // namespace Toffola::Scenes
