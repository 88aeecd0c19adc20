/*
 * Assembles the scrolling level map in one pass: a world of sprites (ground, path, trees, clouds,
 * level buttons, character) and a canvas with wallet counters, map buttons and popups.
 * LevelPosition is the single source of geometry, so the buttons, path dots, character's waypoints
 * and camera bounds agree. The map, wallet, clock and popup holder are created inactive, get their
 * fields and cross-links, and are switched on only at the end of Build, in a fixed order. Taps
 * arrive long after Build returns, so the button callbacks hold a Ref and test it before calling
 * through.
 */
#include "scenes/MapSceneBuilder.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/draw/TextMesh.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "progress/AnimationEventManager.h"
#include "progress/BonusSpin.h"
#include "progress/BonusSpinButton.h"
#include "progress/GUIEvents.h"
#include "progress/GotMessage.h"
#include "progress/InitScript.h"
#include "progress/LIFESAddCounter.h"
#include "progress/LevelsMap.h"
#include "progress/LifeTimerDouble.h"
#include "progress/MenuReference.h"
#include "progress/ServerTime.h"
#include "progress/WalletLabel.h"
#include "scenes/AccountWidgets.h"
#include "scenes/GameArt.h"
#include "scenes/GameArtFitter.h"
#include "scenes/MenuPopups.h"
#include "scenes/MonetisationParts.h"
#include "scenes/PlayerSettings.h"

namespace Toffola::Scenes {

using Platform::GameObject;
using Platform::Ref;
using Platform::UIBuilder;
using Platform::Vector2;
using Platform::Vector3;
namespace Map = Scripts::MapScripts;
namespace GUI = Scripts::GUI;

namespace {

// Wider than the path's swing: level centres stay within 2.2 of the middle, and the character
// beside them reaches at most 2.82.
constexpr float kHalfWidth = 3.6f;  // the path's strip: a portrait screen's width
// Also the spacing of the tile grid in Landscape, so it has to match the size at which
// "map_ground" is drawn, or gaps and overlaps appear.
constexpr float kGround = 7.2f;     // one ground tile, world units
// Height of level 1; everything else on the map is placed relative to it.
constexpr float kFirstY = -4.2f;
// Where the character stands at a level: beside its button, clear of the number.
constexpr Vector3 kStandBeside{0.62f, 0.3f, 0};

// Levels count from 1 and climb by kStep while x follows a sine. Level 1 is at (0, -4.2), level 2
// at x = 2.2 * sin(0.75), about 1.5, and level 3 at about 2.19. Changing this moves the buttons,
// the path, the waypoints and the camera's upper bound together.
Vector3 LevelPosition(int level) {
    const float i = static_cast<float>(level - 1);
    return {2.2f * std::sin(i * 0.75f), kFirstY + i * MapSceneBuilder::kStep, 0};
}

// Makes one child sprite at a local position. The sorting orders used with it form one stack:
// ground -20, path -10, trees -5, clouds 3, idle glow 4, button face 5, number 7, lock 8 and 9,
// stars 10 and 11, character 20. A new layer needs a free slot in that order.
Platform::SpriteRenderer* Picture(const AccountWidgets& ui, const std::string& name,
                                  GameObject* parent, const std::string& sprite, Vector3 at,
                                  float scale = 1, int order = 0) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* r = go->AddComponent<Platform::SpriteRenderer>();
    r->sprite = ui.Sprite(sprite);
    // Without a sprite, for example when there is no art, the renderer gets a flat orange colour.
    if (!r->sprite) r->color = Platform::Color::FromBytes(240, 170, 40);
    r->sortingOrder = order;
    return r;
}

// The ground, the path between the buttons, trees and clouds.
void Landscape(const AccountWidgets& ui, GameObject* world, int levels, GameObject*& clouds) {
    // Six units of ground are laid beyond the first and last level, and the loop's extra kGround
    // adds a further row above. Five columns of 7.2 span 36 units, far wider than the path, for
    // wide screens.
    const float top = LevelPosition(levels).y + 6;
    for (float y = kFirstY - 6; y < top + kGround; y += kGround)
        for (int column = -2; column <= 2; ++column)
            Picture(ui, "Ground", world, "map_ground", {static_cast<float>(column) * kGround, y, 0},
                    1, -20);
    // Three dots join each pair of neighbours at 1/4, 1/2 and 3/4 of the way; the ends are left to
    // the buttons. A single level gives no path.
    for (int level = 1; level < levels; ++level) {
        const Vector3 a = LevelPosition(level), b = LevelPosition(level + 1);
        for (int k = 1; k < 4; ++k)
            Picture(ui, "Path", world, "map_path", Vector3::Lerp(a, b, static_cast<float>(k) / 4),
                    1, -10);
    }
    for (int i = 0; i < levels; ++i) {
        const float y = kFirstY + static_cast<float>(i) * MapSceneBuilder::kStep + 0.6f;
        // Even trees go left and odd ones right. The remainder scatters them without a random
        // source, so the map looks the same on every build: i = 0 to 4 gives distances 3.1, 4.9,
        // 6.7, 4.0 and 5.8, all outside the path's swing of 2.2.
        const float side = (i % 2 == 0 ? -1.0f : 1.0f);
        const float x = side * (3.1f + static_cast<float>((i * 37) % 5) * 0.9f);
        Picture(ui, "Tree", world, "map_tree", {x, y, 0}, 0.9f + static_cast<float>(i % 3) * 0.15f,
                -5);
    }
    // The parent object is created even when levels / 3 is 0 and no cloud is added, so the
    // caller's pointer is always set. Clouds stand three level steps apart, with x between -4.5
    // and 3.5.
    clouds = GameObject::Create("Clouds", world);
    for (int i = 0; i < levels / 3; ++i)
        Picture(ui, "Cloud", clouds, "map_cloud",
                {static_cast<float>((i * 53) % 9) - 4.5f,
                 kFirstY + 3 + static_cast<float>(i) * MapSceneBuilder::kStep * 3, 0},
                1.2f, 3);
}

// Builds one level's button with its lock and stars all present at once, and hands those objects
// to MapLevel through its fields. Which of them are shown is not decided here.
Map::MapLevel* LevelButton(const AccountWidgets& ui, GameObject* world, int number) {
    GameObject* go = GameObject::Create("Level_" + std::to_string(number), world);
    go->transform()->SetLocalPosition(LevelPosition(number));
    auto* face = go->AddComponent<Platform::SpriteRenderer>();
    face->sprite = ui.Sprite("map_node_open");
    face->sortingOrder = 5;
    go->AddComponent<Platform::CircleCollider2D>()->radius = 0.45f;
    auto* level = go->AddComponent<Map::MapLevel>();
    level->Number = number;
    auto* label = GameObject::Create("Number", go)->AddComponent<Platform::TextMesh>();
    label->text = std::to_string(number);
    label->characterSize = 0.42f;
    label->sortingOrder = 7;
    // The lock's disc and padlock share one parent, so they can be toggled together. Their orders,
    // 8 and 9, are above the number's 7, so a shown lock covers it.
    GameObject* lock = GameObject::Create("Lock", go);
    Picture(ui, "Disc", lock, "map_node_locked", {0, 0, 0}, 1, 8);
    Picture(ui, "Padlock", lock, "lock", {0, -0.05f, 0}, 0.75f, 9);
    level->Lock = lock;
    GameObject* stars = GameObject::Create("StarsHoster", go);
    stars->transform()->SetLocalPosition({0, 0.55f, 0});
    level->StarsHoster = stars;
    // Pointers to the three separate fields let the loop below fill Star1 to Star3 by index.
    Ref<GameObject>* slots[] = {&level->Star1, &level->Star2, &level->Star3};
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1) * 0.32f;
        // The middle star is raised a little, giving the row a slight arch. The lit star lies
        // exactly over its empty slot, one order higher, so hiding it uncovers the slot.
        const float y = i == 1 ? 0.08f : 0;
        Picture(ui, "Slot" + std::to_string(i + 1), stars, "star_off", {x, y, 0}, 0.45f, 10);
        *slots[i] =
            Picture(ui, "Star" + std::to_string(i + 1), stars, "star_on", {x, y, 0}, 0.45f, 11)
                ->gameObject();
    }
    // Uses the same offset as the character's waypoints in Build, so the pivot and the waypoint of
    // a level fall on the same point. Change both together.
    GameObject* pivot = GameObject::Create("PathPivot", go);
    pivot->transform()->SetLocalPosition(kStandBeside);
    level->PathPivot = pivot;
    return level;
}

// Builds a wallet box and returns only its value label; callers reach the box as the label's
// parent and the picture's button as its child "Icon", so that name must stay. An empty `plus`
// leaves out the plus button.
Platform::Text* Counter(const AccountWidgets& ui, GameObject* bar, const std::string& name,
                        const std::string& icon, Vector2 anchor, Vector2 offset,
                        std::function<void()> plus) {
    GameObject* box = ui.Panel(name, bar, "", {200, 76}, anchor, offset);
    auto* picture = ui.Button("Icon", box, "", "button_grey", {76, 76}, {-78, 0});
    // The button's own face is made fully transparent, leaving just the icon drawn over it.
    if (auto* face = picture->GetComponent<Platform::Image>()) face->color = {1, 1, 1, 0};
    ui.Icon("Picture", picture->gameObject(), icon, {70, 70}, {0, 3});
    auto* value = ui.Label("Value", box, "0", 32, {110, 50}, {10, 13}, AccountWidgets::kInk);
    value->bold = true;
    if (plus) {
        auto* add = ui.Button("Plus", box, "", "button_green", {54, 54}, {92, 11}, std::move(plus));
        ui.Icon("Plus", add->gameObject(), "icon_plus", {36, 36}, {0, 9});
    }
    return value;
}

// Light text with a dark rim: readable on the map's grass under the top bar.
Platform::Text* OnGrass(Platform::Text* text, float outline) {
    // Changes the label it is given and returns the same pointer, so it can wrap the call that
    // creates the label.
    text->outline = outline;
    text->outlineColor = Platform::Color::FromBytes(40, 60, 20);
    return text;
}

}  // namespace

// Counts upwards from Level_1 and stops at the first gap: with levels 1, 2 and 4 present the
// answer is 2. With no Level_1 it is 0.
int MapSceneBuilder::ShippedLevels() {
    int n = 0;
    while (Platform::Resources::Exists("Levels/Level_" + std::to_string(n + 1)))
        ++n;
    return n;
}

// `network` only decides whether the server clock fetches. `art` may be null, but a given one must
// outlive the scene, since the template registered below keeps the pointer.
MapSceneBuilder::Built MapSceneBuilder::Build(const GameArt* art, bool network) {
    AccountWidgets ui(art);
    // Lives until Build returns, so both the creation of the objects and the activation at the end
    // happen inside it.
    Platform::Engine::ConstructionScope scope;
    MonetisationParts::Services();
    PlayerSettings::Install("music_map");
    Built built;
    // At least one level is assumed, so the path, the bounds and the character's waypoints are
    // never empty, even with no level resources.
    const int levels = std::max(1, ShippedLevels());
    MenuPopups::RegisterRate(art);
    // The callback runs later, when the local `ui` is gone, so it captures `art` and makes its own
    // widgets.
    Platform::Templates::Register("Map/IdleEffect", [art](GameObject* parent) {
        AccountWidgets widgets(art);
        return Picture(widgets, "IdleEffect", parent, "map_glow", {0, 0, 0}, 1, 4)->gameObject();
    });

    // The camera, and the world it shows.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Platform::Camera>();
    camera->orthographicSize = 6.4f;
    camera->backgroundColor = Platform::Color::FromBytes(99, 196, 106);
    auto* mapCamera = cameraObject->AddComponent<Map::MapCamera>();
    // The bounds follow the level count: from -6.6, which is 2.4 below level 1, to 2.6 above the
    // last level.
    mapCamera->Bounds = Platform::Rect::MinMaxRect(-kHalfWidth, kFirstY - 2.4f, kHalfWidth,
                                                   LevelPosition(levels).y + 2.6f);
    if (art) cameraObject->AddComponent<GameArtFitter>();

    GameObject* world = GameObject::Create("Map");
    GameObject* clouds = nullptr;
    Landscape(ui, world, levels, clouds);
    GameObject* mapObject = GameObject::Create("LevelsMap");
    // Kept inactive until the end so that LevelsMap wakes with its count, mover and camera already
    // set, and with the level buttons in place.
    mapObject->SetActive(false);
    auto* map = mapObject->AddComponent<Map::LevelsMap>();
    for (int n = 1; n <= levels; ++n)
        LevelButton(ui, world, n);
    GameObject* character = GameObject::Create("Character", world);
    auto* pin = character->AddComponent<Platform::SpriteRenderer>();
    pin->sprite = ui.Sprite("map_character");
    pin->sortingOrder = 20;
    auto* mover = character->AddComponent<Map::WaypointsMover>();
    // One waypoint per level in level order, so index n - 1 belongs to level n. This loop, the
    // button loop and Count must all use the same `levels`.
    for (int n = 1; n <= levels; ++n)
        mover->Path.push_back(LevelPosition(n) + kStandBeside);
    map->IsGenerated = true;
    map->Count = levels;
    map->WaypointsMover = mover;
    map->MapCamera = mapCamera;

    // The wallet and the server time (scene settings before they wake).
    GameObject* clock = GameObject::Create("ServerTime");
    clock->SetActive(false);
    clock->AddComponent<Scripts::Core::ServerTime>()->fetches = network;

    // The screen: top bar, map buttons, popups.
    auto* canvas = UIBuilder::CreateCanvas("Canvas")->gameObject();
    GameObject* bar = UIBuilder::CreateRect("TopBar", canvas)->gameObject();
    // Stretched over the whole canvas, so the anchors of its children refer to the screen's edges:
    // {0, 1} is the top left, {1, 1} the top right.
    bar->GetComponent<Platform::RectTransform>()->Stretch(0);
    GameObject* buttons = UIBuilder::CreateRect("MapButtons", canvas)->gameObject();
    buttons->GetComponent<Platform::RectTransform>()->Stretch(0);
    auto* mapMenu = buttons->AddComponent<GUI::AnimationEventManager>();
    auto* events = buttons->AddComponent<GUI::GUIEvents>();
    Ref<GUI::AnimationEventManager> menuRef(mapMenu);
    Ref<GUI::GUIEvents> eventsRef(events);

    GameObject* walletObject = GameObject::Create("InitScript");
    // Inactive while the labels, buttons and popups below are assigned to its fields.
    walletObject->SetActive(false);
    auto* wallet = walletObject->AddComponent<Scripts::Core::InitScript>();
    wallet->ShowRateEvery = 3;
    auto* lives = Counter(ui, bar, "Lifes", "icon_heart", {0, 1}, {20, -20}, [menuRef] {
        if (menuRef) menuRef->BuyLifeShop();
    });
    // The heart itself is the free-life tap.
    lives->transform()->parent()->Find("Icon")->GetComponent<Platform::Button>()->onClick.Add(
        [menuRef] {
            if (menuRef) menuRef->OnClickLife();
        });
    // The lives label keeps WalletLabel's default for what it shows; the gems label further down
    // has to choose Gems explicitly.
    lives->gameObject()->AddComponent<Scripts::Core::WalletLabel>()->text = lives;
    // Under the panel: inside it the count and the plus button leave no room.
    auto* timer = OnGrass(ui.Label("Timer", lives->transform()->parent()->gameObject(), "", 22,
                                   {140, 30}, {10, 80}, AccountWidgets::kLight),
                          2);
    auto* timerCounter = timer->gameObject()->AddComponent<Scripts::Core::LIFESAddCounter>();
    timerCounter->text = timer;
    auto* gems = Counter(ui, bar, "Gems", "icon_gem", {0.5f, 1}, {0, -20}, [menuRef] {
        if (menuRef) menuRef->BuyGems();
    });
    auto* gemsLabel = gems->gameObject()->AddComponent<Scripts::Core::WalletLabel>();
    gemsLabel->text = gems;
    gemsLabel->shows = Scripts::Core::WalletLabel::Shows::Gems;
    // No plus action, so no plus button, and no WalletLabel either: this text is handed straight
    // to the wallet as Cash.
    auto* coins = Counter(ui, bar, "Coins", "icon_coin", {1, 1}, {-20, -20}, {});
    wallet->Cash = coins;
    // The player's total score, named by the words before it; both stay left of "Cash out".
    auto* scoreName = OnGrass(ui.Label("HighScoreName", bar, "Total score", 22, {150, 40},
                                       {-80, 118}, AccountWidgets::kLight),
                              2);
    scoreName->alignment = Platform::TextAnchor::MiddleRight;
    auto* score = OnGrass(
        ui.Label("HighScore", bar, "0", 26, {150, 40}, {80, 118}, AccountWidgets::kLight), 3);
    score->alignment = Platform::TextAnchor::MiddleLeft;
    wallet->HighScore = score;
    auto* cashOut =
        ui.Button("AddCash", bar, "Cash out", "button_green", {180, 60}, {250, 118}, {}, 24);
    wallet->AddCash = cashOut->gameObject();
    // The grey twin has the same place and size as the green button above, so the two are meant as
    // alternatives. The wallet receives both objects.
    auto* noCash = ui.Button(
        "NoAddCash", bar, "Cash out", "button_grey", {180, 60}, {250, 118},
        [menuRef] {
            if (menuRef) menuRef->NoAddCashs();
        },
        24);
    wallet->NoAddCash = noCash->gameObject();
    wallet->Clouds = clouds;

    GameObject* message = ui.Panel("GotMessage", bar, "", {520, 90}, {0.5f, 1}, {0, -190});
    auto* messageText = ui.Label("Text", message, "", 24, {380, 70}, {-50, 10});
    message->AddComponent<GUI::GotMessage>()->text = messageText;
    ui.Button(
        "Ok", message, "OK", "button_green", {100, 60}, {200, 15},
        [menuRef] {
            if (menuRef) menuRef->ok();
        },
        24);
    wallet->GotMessage = message;

    auto* settings =
        ui.Button("SettingsButton", buttons, "", "button_blue", {100, 100}, {0, 0}, [eventsRef] {
            if (eventsRef) eventsRef->Settings();
        });
    // Re-anchors the button to the bottom left corner, 30 units in from both edges; the wheel
    // button mirrors this on the right with a negative x.
    UIBuilder::Place(settings, {0, 0}, {100, 100}, {30, 30});
    ui.Icon("Gear", settings->gameObject(), "icon_gear", {64, 64}, {0, 18});
    auto* wheelButton =
        ui.Button("BonusSpinButton", buttons, "", "button_purple", {120, 120}, {0, 0});
    UIBuilder::Place(wheelButton, {1, 0}, {120, 120}, {-30, 30});
    ui.Icon("Wheel", wheelButton->gameObject(), "wheel", {96, 96}, {0, 12});
    auto* spinButton = wheelButton->gameObject()->AddComponent<GUI::BonusSpinButton>();
    Ref<GUI::BonusSpinButton> spinRef(spinButton);
    // Added after creation because the handler needs the BonusSpinButton component, which can only
    // be attached once the button exists.
    wheelButton->onClick.Add([spinRef] {
        if (spinRef) spinRef->OnClick();
    });

    GameObject* menus = UIBuilder::CreateRect("Menus", canvas)->gameObject();
    menus->GetComponent<Platform::RectTransform>()->Stretch(0);
    // The popups are built under an inactive parent, so they can be linked to the wallet and map
    // before they wake.
    menus->SetActive(false);
    auto* reference = menus->AddComponent<GUI::MenuReference>();
    MenuPopups popups(art, menus);
    // Fills in `reference`. The links below read the popups from it, so none of them can move
    // above this call.
    popups.BuildAll(*reference, cameraObject);
    wallet->DailyMenu = reference->Daily;
    // The shop's life timers take the top bar's counter as their source, so both places share one
    // countdown. Passing true includes inactive children, needed while the popups are still
    // switched off.
    if (GameObject* shop = reference->LiveShop.Get())
        for (auto* line : shop->GetComponentsInChildren<Scripts::Core::LifeTimerDouble>(true))
            line->timer = timerCounter;
    wallet->menuHolder = menus;
    // Links the two both ways: the map button gets the wheel popup to work with, and the wheel
    // reports a spin back to the button through OnSpin.
    if (GameObject* wheel = reference->BonusSpin.Get()) {
        spinButton->spin = wheel;
        auto* spin = wheel->GetComponent<GUI::BonusSpin>();
        spin->OnSpin = [spinRef] {
            if (spinRef) spinRef->OnSpin();
        };
    }
    // The map's own manager takes over the LogOut set on the settings popup, so this has to follow
    // BuildAll.
    if (GameObject* settingsPopup = reference->Settings.Get())
        if (auto* menu = settingsPopup->GetComponent<GUI::AnimationEventManager>())
            mapMenu->LogOut = menu->LogOut;

    // Runs once the wallet, events and popups are all linked, but before any of them is activated.
    MonetisationParts::Map(art, *wallet, *events, *reference);

    // Wake in order: the popups hide, the time is asked for, the wallet starts, then the map.
    menus->SetActive(true);
    clock->SetActive(true);
    walletObject->SetActive(true);
    mapObject->SetActive(true);
    // Comes after the popups have woken and hidden themselves; a daily reward opened before that
    // could be hidden again.
    reference->ShowDailyReward();
    built.map = map;
    built.wallet = wallet;
    return built;
}

}  // namespace Toffola::Scenes
