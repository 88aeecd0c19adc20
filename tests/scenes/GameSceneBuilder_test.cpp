#include "scenes/GameSceneBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "level_play/GameState.h"
#include "level_play/LevelManager.h"
#include "matching/AI.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/VirtualClock.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/MenuReference.h"
#include "scenes/GameArt.h"
#include "tests/scenes/support/ShippedSceneTest.h"

namespace Toffola::Scenes {
namespace {

using Platform::GameObject;
using Scripts::Level::GameState;

// The game scene of level 7 (no tutorial: play starts at once) on the virtual clock, with or
// without a window and its art.
class GameSceneTest : public Testing::ShippedSceneTest<> {
  protected:
    // Builds the scene in `engine` and plays until the player may swap.
    GameSceneBuilder::Built Open(Platform::Engine& engine, const GameArt* art) {
        GameSceneBuilder::Settings settings;
        settings.art = art;
        auto built = GameSceneBuilder::Build(settings);
        GameSceneBuilder::OpenLevel(7);
        EXPECT_TRUE(engine.RunUntil(
            [&] { return built.controller->gameStatus() == GameState::Playing; }, 30.0));
        return built;
    }

    // An engine drawing into an offscreen window of 360x640; false when SDL cannot draw here.
    static bool AttachWindow(Platform::Engine& engine) {
        Platform::WindowRunner::Options options;
        options.window.offscreen = true;
        options.window.width = 360;
        options.window.height = 640;
        options.sound = false;
        return Platform::WindowRunner::Attach(engine, options);
    }

    static std::unique_ptr<Platform::Engine> MakeEngine() {
        return std::make_unique<Platform::Engine>(
            std::make_unique<Platform::VirtualClock>(1.0 / 60.0));
    }
};

TEST_F(GameSceneTest, TheWindowDrawsTheBoardWithGameArtAndColourChangesStayPainted) {
    auto engine = MakeEngine();
    if (!AttachWindow(*engine)) GTEST_SKIP() << "SDL has no offscreen video driver here";
    GameArt art(60, 0.5f);
    auto controller = Open(*engine, &art).controller;
    ASSERT_TRUE(controller && controller->field());
    auto* field = controller->field();

    int items = 0;
    for (Scripts::Items::Item* item : field->GetItems()) {
        if (item->currentType != Scripts::Items::ItemsTypes::NONE) continue;
        auto* renderer = item->GetSpriteRenderer();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->sprite, art.Get("item_" + std::to_string(item->color)));
        ++items;
    }
    ASSERT_GT(items, 0);
    Scripts::Items::Item* first = field->GetItems().front();
    const int other = (first->color + 1) % GameArt::kColors;
    first->SetColor(other);
    EXPECT_EQ(first->GetSpriteRenderer()->sprite, art.Get("item_" + std::to_string(other)));

    auto* square = field->GetSquare(0, 0);
    ASSERT_NE(square, nullptr);
    engine->RunFrame();
    auto* tile = square->gameObject()->GetComponent<Platform::SpriteRenderer>();
    ASSERT_NE(tile, nullptr) << "each square has its tile";
    EXPECT_EQ(tile->sprite, art.Get("square_0"));

    Platform::Bitmap shot = Platform::Screenshot::Capture(*engine);
    ASSERT_EQ(shot.width(), 360);
    EXPECT_GT(shot.CountColors(500), 100) << "tiles and painted items show, not a blank frame";
}

// The window's pointer goes through the engine's input: a drag from an item towards its
// neighbour swaps them and spends a move, as the hint scanner's move promises.
TEST_F(GameSceneTest, APlayerSwapsByDraggingWithTheMouse) {
    auto engine = MakeEngine();
    if (!AttachWindow(*engine)) GTEST_SKIP() << "SDL has no offscreen video driver here";
    GameArt art(60, 0.5f);
    auto built = Open(*engine, &art);
    ASSERT_TRUE(built.ai && built.ai->FindMove());
    Scripts::Items::Item* tip = built.ai->tipItem.Get();
    ASSERT_NE(tip, nullptr);
    const int moves = built.controller->moveID;
    const Platform::Vector3 from = tip->transform()->position();
    const Platform::Vector3 to{from.x + built.ai->vDirection.x * 0.7f,
                               from.y + built.ai->vDirection.y * 0.7f, from.z};
    auto* camera = Platform::Camera::main();
    const auto press = camera->WorldToScreenPoint(from);
    const auto drag = camera->WorldToScreenPoint(to);
    Platform::Input::InjectPointerMove({press.x, press.y});
    Platform::Input::InjectPointerDown({press.x, press.y});
    engine->RunFrame();
    Platform::Input::InjectPointerMove({drag.x, drag.y});
    engine->RunFrame();
    engine->RunFrame();
    Platform::Input::InjectPointerUp({drag.x, drag.y});
    EXPECT_TRUE(engine->RunUntil([&] { return built.controller->moveID > moves; }, 5.0))
        << "the drag was taken as a swap";
}

int DifferentPixels(const Platform::Bitmap& a, const Platform::Bitmap& b) {
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            different += a.At(x, y) == b.At(x, y) ? 0 : 1;
    return different;
}

// The settings' colour-blind switch repaints the items on the board at once (the same sprite
// objects, new pictures) and stores the choice; switched back, the frame is the one before.
TEST_F(GameSceneTest, TheItemSetSwitchChangesTheBoardAtOnceAndBack) {
    auto engine = MakeEngine();
    if (!AttachWindow(*engine)) GTEST_SKIP() << "SDL has no offscreen video driver here";
    GameArt art(60, 0.5f);
    auto controller = Open(*engine, &art).controller;
    ASSERT_TRUE(controller && controller->field());
    auto* menus = Scripts::GUI::MenuReference::THIS;
    ASSERT_TRUE(menus && menus->Settings);
    menus->Settings->SetActive(true);
    engine->RunFrame();
    auto* flip = menus->Settings->transform()->Find("Image/ItemSet");
    ASSERT_NE(flip, nullptr);
    GameObject* off = flip->Find("Off")->gameObject();
    EXPECT_TRUE(off->activeSelf()) << "the standard set at first";
    const auto sprite = art.Get("item_0");

    const Platform::Bitmap standard = Platform::Screenshot::Capture(*engine);
    flip->gameObject()->GetComponent<Platform::Button>()->onClick.Call();
    const Platform::Bitmap colourBlind = Platform::Screenshot::Capture(*engine);
    EXPECT_EQ(art.itemSet(), GameArt::ItemSet::ColourBlind);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("ItemSet"), 1);
    EXPECT_FALSE(off->activeSelf()) << "the switch shows it is on";
    EXPECT_EQ(art.Get("item_0"), sprite) << "the board keeps its sprites";
    // The board's items take a good part of the frame, the popup over it stays as it was.
    EXPECT_GT(DifferentPixels(standard, colourBlind), standard.width() * standard.height() / 50);

    flip->gameObject()->GetComponent<Platform::Button>()->onClick.Call();
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("ItemSet"), 0);
    EXPECT_EQ(DifferentPixels(standard, Platform::Screenshot::Capture(*engine)), 0);
}

// The settings' switches take a player's tap (press and release on the switch) both ways: a
// switch turned off shows only its cross, and the tap there must still reach it. (The full
// screen is left out: an offscreen window may not change to it.)
TEST_F(GameSceneTest, TheSettingsSwitchesTakeATapWhenOffAsWhenOn) {
    auto engine = MakeEngine();
    if (!AttachWindow(*engine)) GTEST_SKIP() << "SDL has no offscreen video driver here";
    GameArt art(60, 0.5f);
    ASSERT_TRUE(Open(*engine, &art).controller);
    auto* menus = Scripts::GUI::MenuReference::THIS;
    ASSERT_TRUE(menus && menus->Settings);
    menus->Settings->SetActive(true);
    engine->RunFor(1.0);  // the popup's opening
    const auto tap = [&](Platform::RectTransform* target) {
        const Platform::Vector2 at = target->screenCenter();
        Platform::Input::InjectPointerMove(at);
        Platform::Input::InjectPointerDown(at);
        engine->RunFrame();
        Platform::Input::InjectPointerUp(at);
        engine->RunFrame();
    };
    for (const char* name : {"Sound", "Music", "ItemSet"}) {
        SCOPED_TRACE(name);
        auto* flip = menus->Settings->transform()->Find(std::string("Image/") + name);
        ASSERT_NE(flip, nullptr);
        auto* box = flip->gameObject()->GetComponent<Platform::RectTransform>();
        GameObject* off = flip->Find("Off")->gameObject();
        const bool wasOff = off->activeSelf();
        tap(box);
        EXPECT_NE(off->activeSelf(), wasOff) << "the first tap flips the switch";
        tap(box);
        EXPECT_EQ(off->activeSelf(), wasOff) << "the second tap flips it back";
    }
}

// Every laid-out box of the scene has a finite place; false names the first that has not.
testing::AssertionResult LaidOutFinite() {
    for (GameObject* root : Platform::SceneManager::GetActiveScene().GetRootGameObjects())
        for (auto* box : root->GetComponentsInChildren<Platform::RectTransform>()) {
            const Platform::Rect r = box->screenRect();
            if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
                !std::isfinite(r.height))
                return testing::AssertionFailure() << box->gameObject()->name << " is not placed";
        }
    const Platform::Vector3 eye = Platform::Camera::main()->transform()->position();
    if (!std::isfinite(eye.x) || !std::isfinite(eye.y) ||
        !std::isfinite(Platform::Camera::main()->orthographicSize))
        return testing::AssertionFailure() << "the camera is not placed";
    return testing::AssertionSuccess();
}

// A window dragged to a sliver, wide or tall, and back: the level keeps running, nothing is
// placed at an infinite or undefined point, and once the window is large again the back key
// opens the pause panel with its buttons on the screen and answering the pointer.
TEST_F(GameSceneTest, ASliverWindowKeepsTheLevelWorkingAndItsPopupsReachable) {
    auto engine = MakeEngine();
    if (!AttachWindow(*engine)) GTEST_SKIP() << "SDL has no offscreen video driver here";
    GameArt art(60, 0.5f);
    auto controller = Open(*engine, &art).controller;
    ASSERT_TRUE(controller);
    auto& window = dynamic_cast<Platform::SdlRenderer&>(engine->renderer()).window();
    for (const auto& [w, h] : {std::pair{120, 800}, {800, 120}, {1, 1}, {540, 960}}) {
        window.Resize(w, h);
        engine->RunFor(0.5);
        EXPECT_TRUE(LaidOutFinite()) << w << "x" << h;
        EXPECT_EQ(controller->gameStatus(), GameState::Playing) << w << "x" << h;
    }
    Platform::Input::InjectKeyPress(Platform::KeyCode::Escape);
    ASSERT_TRUE(engine->RunUntil([&] { return controller->gameStatus() == GameState::Pause; }, 5));
    auto* resume = GameObject::Find("CanvasGlobal")->transform()->Find("MenuPause/Panel/Resume");
    ASSERT_NE(resume, nullptr);
    engine->RunFrame();
    const Platform::Vector2 at = resume->GetComponent<Platform::RectTransform>()->screenCenter();
    EXPECT_TRUE(Platform::Rect(0, 0, 540, 960).Contains(at)) << at.x << "," << at.y;
    Platform::Input::InjectPointerDown(at);
    engine->RunFrame();
    Platform::Input::InjectPointerUp(at);
    EXPECT_TRUE(
        engine->RunUntil([&] { return controller->gameStatus() == GameState::Playing; }, 5));
}

TEST_F(GameSceneTest, AHeadlessSceneBuiltAfterAWindowedOneKeepsThePlaceholders) {
    GameArt art(60, 0.5f);
    {
        auto windowed = MakeEngine();
        GameSceneBuilder::Settings settings;
        settings.art = &art;
        GameSceneBuilder::Build(settings);
    }
    auto engine = MakeEngine();
    auto controller = Open(*engine, nullptr).controller;
    ASSERT_TRUE(controller && controller->field());
    Scripts::Items::Item* item = controller->field()->GetItems().front();
    const auto& sprite = item->GetSpriteRenderer()->sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name(), "item_" + std::to_string(item->color));
    EXPECT_NE(sprite, art.Get(sprite->name())) << "the art lookup does not outlive the build";
    EXPECT_EQ(controller->field()
                  ->GetSquare(0, 0)
                  ->gameObject()
                  ->GetComponent<Platform::SpriteRenderer>(),
              nullptr);
}

}  // namespace
}  // namespace Toffola::Scenes
