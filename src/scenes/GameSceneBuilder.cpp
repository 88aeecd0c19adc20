#include "scenes/GameSceneBuilder.h"

#include <vector>

#include "board/BlockTemplates.h"
#include "board/ItemTemplates.h"
#include "board/ObjectPooler.h"
#include "board/PoolSettings.h"
#include "level_play/BoostTemplates.h"
#include "level_play/LevelManager.h"
#include "level_play/LevelRunServices.h"
#include "level_play/PrePlayBoosts.h"
#include "level_play/TargetRegistry.h"
#include "matching/AI.h"
#include "matching/BonusTemplates.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/draw/TextMesh.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"
#include "progress/InitScript.h"
#include "progress/MenuLevelServices.h"
#include "progress/MenuReference.h"
#include "progress/ServerTime.h"
#include "scenes/AutoPlayer.h"
#include "scenes/BoardArt.h"
#include "scenes/GameArt.h"
#include "scenes/GameArtFitter.h"
#include "scenes/LevelScreenBuilder.h"
#include "scenes/LevelScreenFitter.h"
#include "scenes/MapSceneBuilder.h"
#include "scenes/MenuPopups.h"
#include "scenes/MonetisationParts.h"
#include "scenes/PlayerSettings.h"
#include "scenes/SceneKeys.h"

namespace Toffola::Scenes {

using Platform::GameObject;

namespace {

// The score won by a destroyed item, shown where it was for a moment (the controller colours it
// and removes it).
void RegisterScorePopup() {
    Platform::Templates::Register("Prefabs/PopupScore", [](GameObject* parent) {
        auto* go = GameObject::Create("PopupScore", parent);
        auto* label = go->AddComponent<Platform::TextMesh>();
        label->characterSize = 0.6f;
        label->outline = 0.05f;
        label->SetSortingLayerName("UI");
        label->sortingOrder = 20;
        return go;
    });
}

// The spark that carries a left-over move to an item at the end of a won level.
void RegisterWinTrail(const GameArt& art) {
    Platform::Templates::Register("Prefabs/Effects/WinTrail", [&art](GameObject* parent) {
        auto* go = GameObject::Create("WinTrail", parent);
        auto* spark = go->AddComponent<Platform::SpriteRenderer>();
        spark->sprite = art.Get("win_trail");
        spark->SetSortingLayerName("UI");
        spark->sortingOrder = 15;
        return go;
    });
}

// The wallet with its server time, and the menus' popups of a level over the level screen.
// Built inactive; they wake in this order once the scene stands. The canvases of the popups and
// of the advertising cards are added to `canvases`.
std::vector<GameObject*> WalletAndMenus(const GameSceneBuilder::Settings& settings,
                                        std::vector<Platform::Ref<Platform::Canvas>>& canvases) {
    GameObject* menus =
        Platform::UIBuilder::CreateRect(
            "Menus", Platform::UIBuilder::CreateCanvas("CanvasMenus", 20)->gameObject())
            ->gameObject();
    menus->SetActive(false);
    auto* reference = menus->AddComponent<Scripts::GUI::MenuReference>();
    MenuPopups(settings.art, menus).BuildLevel(*reference);
    GameObject* clock = GameObject::Create("ServerTime");
    clock->SetActive(false);
    clock->AddComponent<Scripts::Core::ServerTime>()->fetches = settings.network;
    // Made before the wallet: objects wake in creation order, and the wallet's banner is made
    // by the advertising service when the wallet wakes.
    MonetisationParts::Services();
    GameObject* wallet = GameObject::Create("InitScript");
    wallet->SetActive(false);
    auto* walletScript = wallet->AddComponent<Scripts::Core::InitScript>();
    // The advertising side as on the map: its cards, the wallet's waiting panel and banner, the
    // popups' interstitials and videos (the continue offer's among them).
    GameObject* waiting = MonetisationParts::Cards(settings.art);
    MonetisationParts::Wallet(*walletScript, waiting);
    for (GameObject* part : {menus, waiting})
        canvases.emplace_back(part->parent()->GetComponent<Platform::Canvas>());
    MonetisationParts::Popups(settings.art, *reference);
    return {menus, clock, wallet};
}

}  // namespace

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
    RegisterScorePopup();
    if (settings.art) RegisterWinTrail(*settings.art);
    // A level opened by itself (`--level`) is reloaded as it was built, and leaves for the
    // guest's map as a level of the game does; the game's own scenes stay as registered.
    if (!Platform::SceneManager::Has(kScene))
        Platform::SceneManager::Register(kScene, [settings] { Build(settings); });
    if (!Platform::SceneManager::Has("map"))
        Platform::SceneManager::Register(
            "map", [art = settings.art] { MapSceneBuilder::Build(art, false); });

    Built built;
    Platform::Engine::ConstructionScope scope;
    // The floating scores' world-space canvas, the first root: the controller looks it up by its
    // name for every score shown.
    auto* scores = Platform::UIBuilder::CreateCanvas("CanvasScore");
    scores->renderMode = Platform::Canvas::RenderMode::WorldSpace;
    scores->GetComponent<Platform::RectTransform>()->sizeDelta = {0, 0};
    std::vector<Platform::Ref<Platform::Canvas>> popupCanvases;
    const std::vector<GameObject*> around = WalletAndMenus(settings, popupCanvases);
    auto* pool = GameObject::Create("Pooler")->AddComponent<Scripts::System::ObjectPooler>();
    pool->itemsToPool = Scripts::System::PoolSettings::Load().itemsToPool;
    // The level screen's "Limit" label also runs a time level's clock.
    LevelScreenBuilder::Built screen = LevelScreenBuilder::Build(settings.art);
    // The popups and cards are sized as the level screen is: at a wide screen's reference they
    // are drawn as large as the window's height allows.
    screen.canvases.insert(screen.canvases.end(), popupCanvases.begin(), popupCanvases.end());
    PlayerSettings::Install("music_game")->SetPause(screen.pause.Get());
    // The scene's move-hint scanner; the controller binds it when a level starts.
    built.ai = GameObject::Create("AI")->AddComponent<Scripts::Core::AI>();
    auto* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Platform::Camera>();
    auto* controller = camera->AddComponent<Scripts::Level::LevelManager>();
    auto services = settings.services;
    if (!services) services = std::make_shared<Scripts::GUI::MenuLevelServices>();
    if (auto* run = dynamic_cast<Scripts::Level::LevelRunServices*>(services.get()))
        run->tutorialPresenter = screen.presenter;
    controller->services = services;
    // Scene content: items fall at 6 units a second, speeding up to 12 within 0.4 s (the
    // controller's own default curve is flat at 0).
    controller->fallingCurve = {{0.0f, 6.0f}, {0.4f, 12.0f}};
    if (settings.levelSource) controller->levelSource = settings.levelSource;
    LevelScreenBuilder::Connect(screen, *controller);
    camera->AddComponent<LevelScreenFitter>()->screen = screen;
    if (settings.art) {
        camera->AddComponent<GameArtFitter>();
        camera->AddComponent<BoardArt>()->art = settings.art;
    }
    if (settings.autoplay) camera->AddComponent<AutoPlayer>();
    // The boosts ticked on the level popup before this scene was loaded.
    Scripts::Level::PrePlayBoosts::HandTo(*controller);
    for (GameObject* part : around)
        part->SetActive(true);
    built.controller = controller;
    return built;
}

void GameSceneBuilder::OpenLevel(int n) {
    Platform::PlayerPrefs::SetInt("OpenLevel", n);
    Platform::PlayerPrefs::SetInt("OpenLevelTest", 1);
}

}  // namespace Toffola::Scenes
