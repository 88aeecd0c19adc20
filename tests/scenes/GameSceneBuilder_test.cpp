#include "scenes/GameSceneBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "level_play/GameState.h"
#include "level_play/LevelManager.h"
#include "matching/AI.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/VirtualClock.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "scenes/GameArt.h"
#include "tests/scenes/support/ShippedSceneTest.h"

namespace Toffola::Scenes {
namespace {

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
