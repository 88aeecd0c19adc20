#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "level_play/HandTutorial.h"
#include "level_play/TutorialManager.h"
#include "matching/AI.h"
#include "matching/CombineManager.h"
#include "matching/ItemCombineBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Text.h"
#include "tests/level_play/support/LevelWorld.h"

namespace Toffola::Tests {
namespace {

namespace fs = std::filesystem;
using Scripts::Core::AI;
using Scripts::Items::Item;
using Scripts::Level::GameState;
using Scripts::Level::HandTutorial;
using Scripts::Level::TutorialManager;
using Scripts::System::Combiner::CombineManager;
using Scripts::System::Combiner::ItemCombineBehaviour;
using Board = std::vector<std::string>;

// Every cell holds an authored item of the digit's colour. The background (colours 1-5) has no
// move; the zeros add the move each board is named after.
const Board kSimple{"12345", "34512", "51234", "00451", "45023"};   // a plain line only
const Board kStriped{"12345", "34512", "00204", "23051", "45123"};  // a line of four
const Board kPackage{"02345", "04512", "50034", "03451", "45123"};  // an L of five
const char* const kOwnCaption = "Match three candies";

// The presenter decides when play starts: the controller's own tutorial step does nothing, and
// starting the hint scanner reaches the scene's scanner.
class TutorialServices : public TestServices {
  public:
    void WaitForTutorial(Scripts::Level::LevelManager&) override {}
    void StartHintScanner() override {
        TestServices::StartHintScanner();
        LevelServices::StartHintScanner();
    }
};

class TutorialTest : public testing::Test {
  protected:
    LevelWorld world;
    fs::path resources = world.dataDir / "resources";
    TutorialManager* presenter = nullptr;
    Platform::GameObject* overlay = nullptr;
    Platform::Text* caption = nullptr;
    HandTutorial* hand = nullptr;

    TutorialTest() {
        fs::create_directories(resources / "Levels");
        fs::create_directories(resources / "Settings");
        const fs::path fixtures =
            fs::path(TOFFOLA_SOURCE_DIR) / "tests/level_play/fixtures/resources";
        fs::copy_file(fixtures / "Levels/TargetEditorScriptable.json",
                      resources / "Levels/TargetEditorScriptable.json");
        fs::copy_file(fixtures / "Settings/DebugSettings.json",
                      resources / "Settings/DebugSettings.json");
        world.services = std::make_shared<TutorialServices>();
    }

    // Level `n` with one field per board and the given tutorial kind.
    void WriteLevel(int n, int selectedTutorial, const std::vector<Board>& boards) {
        nlohmann::json fields = nlohmann::json::array();
        for (const Board& rows : boards) {
            nlohmann::json cells = nlohmann::json::array();
            for (const auto& row : rows)
                for (char ch : row) {
                    const int colour = ch - '0';
                    cells.push_back({{"block", "EmptySquare"},
                                     {"item",
                                      {{"type", "NONE"},
                                       {"color", colour},
                                       {"sprite", "item_" + std::to_string(colour)}}}});
                }
            fields.push_back(
                {{"maxRows", rows.size()}, {"maxCols", rows.front().size()}, {"cells", cells}});
        }
        nlohmann::json level{{"levelNum", n},     {"limitType", "MOVES"},
                             {"limit", 20},       {"colorLimit", 5},
                             {"star1", 100},      {"star2", 200},
                             {"star3", 300},      {"selectedTutorial", selectedTutorial},
                             {"target", "Stars"}, {"fields", fields}};
        std::ofstream(resources / "Levels" / ("Level_" + std::to_string(n) + ".json")) << level;
    }

    // The scene's parts: the scanner, the presenter with its overlay (caption and hand, hidden)
    // and `entries` tutorial entries, and the controller with the shipped bonus patterns.
    void MakeScene(int entries) {
        Platform::Resources::SetRoot(fs::path(TOFFOLA_SOURCE_DIR) / "Resources");
        auto patterns = ItemCombineBehaviour::LoadAll();
        Platform::Resources::SetRoot(resources);

        Platform::GameObject::Create("AI")->AddComponent<AI>();
        overlay = Platform::GameObject::Create("Tutorial");
        caption = Platform::GameObject::Create("Text", overlay)->AddComponent<Platform::Text>();
        caption->text = kOwnCaption;
        hand = Platform::GameObject::Create("Hand", overlay)->AddComponent<HandTutorial>();
        overlay->SetActive(false);
        auto* go = Platform::GameObject::Create("TutorialManager");
        go->SetActive(false);
        presenter = go->AddComponent<TutorialManager>();
        presenter->tutorial = overlay;
        presenter->text = caption->gameObject();
        for (int i = 0; i < entries; ++i)
            presenter->tutorials.emplace_back(Platform::GameObject::Create("Entry"));
        hand->tutorialManager = presenter;
        go->SetActive(true);

        auto* controller = world.MakeController();
        controller->combineManager = std::make_unique<CombineManager>(std::move(patterns));
        Platform::Ref<Scripts::Level::LevelManager> self(controller);
        controller->combineManager->hooks.activeField = [self] {
            return self ? self->field() : nullptr;
        };
    }

    // Opens level `n` as the test-play key does; once the pre-play popup has closed the
    // presenter has 3 s.
    void Start(int n, int entries = 10, double settle = 3.0) {
        MakeScene(entries);
        Platform::PlayerPrefs::SetInt("OpenLevel", n);
        Platform::PlayerPrefs::SetInt("OpenLevelTest", 1);
        world.engine.RunFrame();
        ASSERT_TRUE(world.engine.RunUntil(
            [this] {
                auto* f = world.controller->field();
                return f && !f->GetItems().empty();
            },
            30.0));
        MakeTouchable();
        ASSERT_TRUE(world.engine.RunUntil(
            [this] {
                auto s = world.controller->gameStatus();
                return s == GameState::Tutorial || s == GameState::Playing;
            },
            30.0));
        world.engine.RunFor(settle);
    }

    // The test items get what the touch handling and the sorting look for.
    void MakeTouchable() const {
        for (const auto& f : world.controller->fieldBoards)
            for (Item* item : f->GetItems()) {
                auto* go = item->gameObject();
                if (go->GetComponent<Platform::CircleCollider2D>()) continue;
                go->layer = Platform::LayerMask::NameToLayer("Item");
                go->AddComponent<Platform::CircleCollider2D>()->radius = 0.5f;
                Platform::GameObject::Create("Sprite", go)
                    ->AddComponent<Platform::SpriteRenderer>();
            }
    }

    void Touch(const Item& item) {
        auto p = Platform::Camera::main()->WorldToScreenPoint(item.transform()->position());
        Platform::Input::InjectPointerDown({p.x, p.y});
        world.engine.RunFrame();
        Platform::Input::InjectPointerUp({p.x, p.y});
        world.engine.RunFrame();
    }

    // The settled end of a move (the board was changed by the test).
    void EndTurn() {
        world.Move({});
        ASSERT_TRUE(world.RunUntilSettled());
        world.engine.RunFor(0.5);
    }

    GameState State() const { return world.controller->gameStatus(); }
    bool Shown() const { return overlay->activeSelf(); }
    static std::string Layer(const Item& item) {
        return item.gameObject()
            ->GetComponentInChildren<Platform::SpriteRenderer>(true)
            ->sortingLayerName();
    }
};

struct KindCase {
    const char* name;
    int selectedTutorial;
    Board board;
    bool shown;
    const char* caption;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class TutorialKindTest : public TutorialTest, public testing::WithParamInterface<KindCase> {};

TEST_P(TutorialKindTest, ShowsTheLevelsMove) {
    const KindCase& k = GetParam();
    WriteLevel(3, k.selectedTutorial, {k.board});
    Start(3);
    EXPECT_EQ(Shown(), k.shown);
    EXPECT_EQ(caption->text, k.caption);
    if (!k.shown) {
        // No tutorial: play starts as soon as the pre-play popup has closed.
        EXPECT_EQ(State(), GameState::Playing);
        EXPECT_FALSE(world.controller->tutorialTime);
        return;
    }
    EXPECT_EQ(State(), GameState::Tutorial);
    EXPECT_TRUE(presenter->showed);
    Item* tip = hand->tipItem.Get();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->tutorialUsableItem);
    EXPECT_TRUE(world.controller->tutorialTime);
    ASSERT_FALSE(presenter->items.empty());
    for (const auto& ref : presenter->items) {
        EXPECT_EQ(Layer(*ref), "UI");
        EXPECT_EQ(
            ref->gameObject()->GetComponentInChildren<Platform::SpriteRenderer>(true)->sortingOrder,
            8);
    }
    // The hand slides from the item toward its partner, a unit a second.
    const auto from = tip->transform()->position() + HandTutorial::kOffset;
    const auto to = from + hand->vDirection;
    const auto at = hand->transform()->position();
    EXPECT_LE(Platform::Vector3::Distance(at, from) + Platform::Vector3::Distance(at, to),
              1.0f + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TutorialKindTest,
    testing::Values(KindCase{"None", 0, kSimple, false, kOwnCaption},
                    KindCase{"Simple", 1, kSimple, true, kOwnCaption},
                    KindCase{"Striped", 2, kStriped, true, TutorialManager::kBonusCaption},
                    KindCase{"Package", 3, kPackage, true, TutorialManager::kBonusCaption},
                    KindCase{"Unused4", 4, kSimple, false, kOwnCaption},
                    KindCase{"TimeBomb", 5, kSimple, true, TutorialManager::kTimeBombCaption}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, OnlyTheHandsItemEndsTheTutorial) {
    WriteLevel(3, 1, {kSimple});
    Start(3);
    ASSERT_TRUE(Shown());
    Item* tip = hand->tipItem.Get();
    ASSERT_NE(tip, nullptr);
    Item* other = world.ItemAt(0, 0);
    ASSERT_NE(other, tip);

    Touch(*other);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(State(), GameState::Tutorial);
    EXPECT_FALSE(other->dragThis);

    Touch(*tip);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_FALSE(world.controller->tutorialTime);
    for (const auto& ref : presenter->items)
        EXPECT_EQ(Layer(*ref), "Default");
}

TEST_F(TutorialTest, ATouchBeforeTheMoveIsFoundStartsPlayForGood) {
    WriteLevel(3, 1, {kSimple});
    Start(3, 10, 0.0);
    // The scanner has not searched yet (it waits a second first).
    Touch(*world.ItemAt(0, 0));
    ASSERT_EQ(State(), GameState::Playing);
    world.engine.RunFor(3.0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_FALSE(world.controller->tutorialTime);
}

TEST_F(TutorialTest, BonusTutorialWithoutItsMoveIsShownLater) {
    WriteLevel(3, 3, {kSimple});
    Start(3);
    // No package-forming swap: nothing shown, and Tutorial holds until the first touch.
    EXPECT_FALSE(Shown());
    EXPECT_EQ(State(), GameState::Tutorial);
    Touch(*world.ItemAt(0, 0));
    EXPECT_EQ(State(), GameState::Playing);

    // A settled move without such a swap changes nothing.
    EndTurn();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(State(), GameState::Playing);

    // After a move that leaves one, the presenter returns to Tutorial and shows it.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            world.Paint(c, r, kPackage[r][c] - '0');
    EndTurn();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(State(), GameState::Tutorial);
    EXPECT_EQ(caption->text, TutorialManager::kBonusCaption);
    ASSERT_TRUE(hand->tipItem);
    Touch(*hand->tipItem);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(TutorialTest, BonusTutorialBeyondItsEntriesIsNeverShown) {
    // Level 3 with three entries: the bonus tutorial is for levels 0-2 only.
    WriteLevel(3, 2, {kStriped});
    Start(3, 3);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(State(), GameState::Tutorial);
    EXPECT_FALSE(world.controller->tutorialTime);
    Touch(*world.ItemAt(4, 4));
    EXPECT_EQ(State(), GameState::Playing);
    // The swap still exists after the next settled move: Tutorial again, still no overlay.
    EndTurn();
    EXPECT_EQ(State(), GameState::Tutorial);
    EXPECT_FALSE(Shown());
    Touch(*world.ItemAt(4, 4));
    EXPECT_EQ(State(), GameState::Playing);
}

TEST_F(TutorialTest, WaitsOutAFieldChangeBeforeLookingAgain) {
    WriteLevel(3, 3, {kSimple, kPackage});
    Start(3);
    EXPECT_FALSE(Shown());
    Touch(*world.ItemAt(0, 0));
    ASSERT_EQ(State(), GameState::Playing);

    // The first field's target is reached by this move: the camera flies to the second.
    SwitchTarget::sublevelReached = true;
    world.Move({});
    ASSERT_TRUE(
        world.engine.RunUntil([this] { return State() == GameState::ChangeSubLevel; }, 5.0));
    SwitchTarget::sublevelReached = false;
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(world.engine.RunUntil([this] { return Shown(); }, 30.0));
    EXPECT_EQ(world.controller->currentSubLevel, 2);
    EXPECT_EQ(State(), GameState::Tutorial);
    ASSERT_TRUE(hand->tipItem);
    EXPECT_EQ(hand->tipItem->field.Get(), world.controller->field());
}

struct ShippedCase {
    const char* name;
    int level;
    const char* caption;
    // Where the hand starts for a plain move (the authored mover); (-1, -1): any item.
    std::pair<int, int> tip;
};

void PrintTo(const ShippedCase& c, std::ostream* os) {
    *os << c.name;
}

class ShippedTutorialTest : public TutorialTest, public testing::WithParamInterface<ShippedCase> {};

// The shipped tutorial levels bring the move they teach.
TEST_P(ShippedTutorialTest, ShowsItsMove) {
    const ShippedCase& k = GetParam();
    resources = fs::path(TOFFOLA_SOURCE_DIR) / "Resources";
    Start(k.level);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(State(), GameState::Tutorial);
    EXPECT_EQ(caption->text, k.caption);
    ASSERT_TRUE(hand->tipItem);
    if (k.tip.first < 0) return;
    EXPECT_TRUE(hand->tipItem->tutorialItem);
    EXPECT_EQ(hand->tipItem.Get(), world.ItemAt(k.tip.first, k.tip.second));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ShippedTutorialTest,
    testing::Values(ShippedCase{"Simple", 1, kOwnCaption, {4, 5}},
                    ShippedCase{"Striped", 2, TutorialManager::kBonusCaption, {-1, -1}},
                    ShippedCase{"Package", 3, TutorialManager::kBonusCaption, {-1, -1}},
                    ShippedCase{"TimeBomb", 4, TutorialManager::kTimeBombCaption, {5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Toffola::Tests
