#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/ItemTemplates.h"
#include "board/LevelData.h"
#include "board/ObjectPooler.h"
#include "board/PoolSettings.h"
#include "board/Square.h"
#include "level_play/LevelManager.h"
#include "level_play/TargetRegistry.h"
#include "matching/BonusTemplates.h"
#include "matching/ItemTimeBomb.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "tests/board/support/BoardInvariants.h"
#include "tests/level_play/support/LevelWorld.h"

namespace Toffola::Tests {
namespace {

using Platform::Vector3;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Level::FieldBoard;
using Scripts::Level::GameState;
using Scripts::Level::LevelManager;

// Shipped level 8: 9 x 9, five colours, moves, row 4 a row of holes.
constexpr int kLevel = 8;
constexpr int kCols = 9;
constexpr int kRows = 9;
// A colour the quiet pattern never uses.
constexpr int kOddColour = 4;

bool IsStriped(const Item* it) {
    return it && (it->currentType == ItemsTypes::VERTICAL_STRIPED ||
                  it->currentType == ItemsTypes::HORIZONTAL_STRIPED);
}

// The real game on the virtual clock: the shipped level, item and bonus templates, target kinds
// and pool, and a level controller with its own board and headless services, driven by the
// pointer. The board invariants are checked after every frame.
class GameWorld {
  public:
    GameWorld()
        : invariants(
              world.engine, [this] { return controller ? controller->field() : nullptr; },
              [this] { return controller && controller->DragBlocked(); }) {
        Platform::Resources::SetRoot(std::filesystem::path(TOFFOLA_SOURCE_DIR) / "Resources");
        Platform::Random::InitState(1);
        Scripts::TargetScripts::TargetRegistry::Register();
        Scripts::Items::ItemTemplates::Register();
        Scripts::Items::BonusTemplates::Register();
        // The controller's line flash, counted.
        Platform::Templates::Register("Prefabs/Effects/StripesEffect",
                                      [count = flashes](Platform::GameObject* parent) {
                                          ++*count;
                                          return Platform::GameObject::Create("Flash", parent);
                                      });
        Platform::Engine::ConstructionScope scope;
        auto* pool =
            Platform::GameObject::Create("Pooler")->AddComponent<Scripts::System::ObjectPooler>();
        pool->itemsToPool = Scripts::System::PoolSettings::Load().itemsToPool;
        auto* camera = Platform::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Platform::Camera>();
        controller = camera->AddComponent<LevelManager>();
        controller->fallingCurve = {{0.0f, 6.0f}, {0.4f, 12.0f}};
    }

    bool Start() {
        Platform::PlayerPrefs::SetInt("OpenLevel", kLevel);
        Platform::PlayerPrefs::SetInt("OpenLevelTest", 1);
        if (!world.engine.RunUntil([this] { return controller->IsPlaying(); }, 30.0)) return false;
        invariants.Watch();
        return true;
    }

    FieldBoard* Field() const { return controller->field(); }
    Item* ItemAt(int col, int row) const {
        auto* s = Field()->GetSquare(col, row);
        return s ? s->Item() : nullptr;
    }
    Vector3 At(int col, int row) const {
        return Field()->GetSquare(col, row)->transform()->position();
    }

    // As the debug item changer: the item at (col, row) becomes `type` of `colour` at once.
    Item* Paint(int col, int row, int colour, ItemsTypes type = ItemsTypes::NONE) {
        auto* square = Field()->GetSquare(col, row);
        Item* item = square->Item();
        if (item && item->currentType == type) {
            item->SetColor(colour);
            return item;
        }
        Item* made = square->GenItem(false, type, colour);
        if (made && square->Item() != made) square->SetItem(made);
        if (item && made != item) {
            item->OnDestroyItem(*item);
            Item::ReturnToPool(item->gameObject());
        }
        return made;
    }
    // Rows 0-3 and 5-8 with no two like neighbours: colour (col + 2 row) mod 4.
    void PaintQuiet() {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                if (Item* it = ItemAt(c, r); it && it->currentType == ItemsTypes::NONE)
                    it->SetColor((c + 2 * r) % 4);
    }

    // The player drags the item at (col, row) half a square toward (toCol, toRow) and lets go,
    // then the board is left to settle.
    bool Swap(int col, int row, int toCol, int toRow) {
        const Vector3 from = At(col, row);
        const Vector3 to = At(toCol, toRow);
        Point(from);
        Platform::Input::InjectPointerDown(Screen(from));
        world.engine.RunFrame();
        Point({(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f, from.z});
        world.engine.RunFrame();
        world.engine.RunFrame();
        Platform::Input::InjectPointerUp(Platform::Input::mousePosition());
        world.engine.RunFrame();
        return RunUntilIdle();
    }

    // No cascade, nothing held, falling or being destroyed, and in play no drag block, for a
    // few frames.
    bool RunUntilIdle() {
        int quiet = 0;
        return world.engine.RunUntil(
            [&] {
                bool busy = controller->findMatchesStarted || controller->StopFall() ||
                            (controller->IsPlaying() && controller->DragBlocked());
                for (Item* it : Field()->GetItems())
                    busy = busy || it->falling || it->needFall || it->destroying;
                quiet = busy ? 0 : quiet + 1;
                return quiet > 5;
            },
            30.0);
    }

    void Wait(double seconds) {
        world.engine.RunUntil([] { return false; }, seconds);
    }

    std::optional<std::pair<int, int>> FindStriped() const {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                if (IsStriped(ItemAt(c, r))) return std::pair{c, r};
        return std::nullopt;
    }

    LevelWorld world;  // the engine, a fresh data directory and the turn-end count
    BoardInvariants invariants;
    LevelManager* controller = nullptr;
    std::shared_ptr<int> flashes = std::make_shared<int>(0);

  private:
    static Platform::Vector2 Screen(Vector3 world) {
        const auto p = Platform::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static void Point(Vector3 world) { Platform::Input::InjectPointerMove(Screen(world)); }
};

TEST(IntegrationTest, ASwapFormsAStripedItemAndTheNextSwapFiresIt) {
    GameWorld g;
    ASSERT_TRUE(g.Start());
    // Row 3 reads 0 0 1 0 under (2, 2) = 0: dragging (2, 2) down lines up four 0s.
    g.PaintQuiet();
    g.Paint(0, 3, 0);
    g.Paint(1, 3, 0);
    g.Paint(2, 3, 1);
    g.Paint(3, 3, 0);
    g.Paint(2, 2, 0);
    ASSERT_TRUE(g.Swap(2, 2, 2, 3));
    EXPECT_EQ(g.world.turnEnds, 1);
    EXPECT_EQ(g.controller->moveID, 1);
    const auto striped = g.FindStriped();
    ASSERT_TRUE(striped) << "four in a row formed no striped item";
    // A bonus just made is spared for up to 0.8 s; the player looks at it for a second.
    g.Wait(1.0);

    // Fire it: S x x lines up when the item above (or below) the second cell drops in.
    const auto [sc, sr] = *striped;
    Platform::Ref<Item> bonus = g.ItemAt(sc, sr);
    const bool horizontal = bonus->currentType == ItemsTypes::HORIZONTAL_STRIPED;
    const int d = sc + 2 < kCols ? 1 : -1;
    const int rr = sr > 0 && g.ItemAt(sc + 2 * d, sr - 1) ? sr - 1 : sr + 1;
    g.PaintQuiet();
    bonus->SetColor(kOddColour);
    g.Paint(sc + d, sr, kOddColour);
    g.Paint(sc + 2 * d, rr, kOddColour);
    int line = 0;
    for (int i = 0; i < (horizontal ? kCols : kRows); ++i)
        if (g.ItemAt(horizontal ? i : sc, horizontal ? sr : i)) ++line;
    const int score = LevelManager::Score;
    ASSERT_TRUE(g.Swap(sc + 2 * d, rr, sc + 2 * d, sr));

    EXPECT_EQ(g.world.turnEnds, 2);
    EXPECT_EQ(g.controller->moveID, 2);
    EXPECT_FALSE(bonus && bonus->gameObject()->activeInHierarchy() && bonus->square)
        << "the striped item is still on the board";
    EXPECT_EQ(*g.flashes, 1);
    // Its whole line went, each item scoring 10.
    EXPECT_GE(LevelManager::Score - score, 10 * line);
    EXPECT_FALSE(g.Field()->DestroyingItemsExist());
    EXPECT_TRUE(g.invariants.violations.empty()) << g.invariants.violations.front();
}

TEST(IntegrationTest, ATimeBombRunningOutFailsTheLevel) {
    GameWorld g;
    ASSERT_TRUE(g.Start());
    g.PaintQuiet();
    auto* bomb =
        static_cast<Scripts::Items::itemTimeBomb*>(g.Paint(8, 8, kOddColour, ItemsTypes::TimeBomb));
    ASSERT_NE(bomb, nullptr);
    g.world.engine.RunFrame();  // the bomb takes its field's timer
    bomb->timer = 1;
    // Row 0 reads 0 0 1 over (2, 1) = 0: one plain swap, one finished turn.
    g.Paint(2, 0, 1);
    g.Paint(2, 1, 0);
    g.Paint(1, 1, 3);
    g.Paint(3, 1, 3);
    g.Paint(0, 0, 0);
    g.Paint(1, 0, 0);
    ASSERT_TRUE(g.Swap(2, 0, 2, 1));
    EXPECT_EQ(g.world.turnEnds, 1);
    EXPECT_EQ(g.controller->gameStatus(), GameState::BombFailed);
}

}  // namespace
}  // namespace Toffola::Tests
