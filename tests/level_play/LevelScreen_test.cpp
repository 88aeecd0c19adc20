/*
 * Drives a level through simulated frames, pointer presses and key presses, and checks labels,
 * boost buttons, bomb effects, ignored touches, debug keys and the pause menu. The LevelScreen
 * fixture ties this together: a test starts a level in its LevelWorld, adds boost buttons, injects
 * input, runs frames and then reads the controller's state. Two service doubles record what was
 * spent and which shop was opened. They are set up before the level starts, and a button needs a
 * controller to be listed in. Related variants are tables of named cases run by one test body.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "board/LoadingManager.h"
#include "board/Square.h"
#include "board/Switching.h"
#include "level_play/BoostAnimation.h"
#include "level_play/BoostIcon.h"
#include "level_play/BoostTemplates.h"
#include "level_play/Counter_.h"
#include "level_play/DebugHotKeys.h"
#include "level_play/ItemChangerTest.h"
#include "level_play/LevelManager.h"
#include "level_play/PauseMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "tests/level_play/support/LevelWorld.h"

namespace Toffola::Tests {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::PlayerPrefs;
using Platform::Ref;
using Scripts::Items::Item;
using Scripts::Items::ItemsTypes;
using Scripts::Level::BoostIcon;
using Scripts::Level::BoostType;
using Scripts::Level::Counter_;
using Scripts::Level::GameState;
using Scripts::Level::LevelManager;
using Scripts::Level::LevelScreenServices;
using Scripts::Level::LIMIT;

// Every table case prints as its name.
template <typename Case>
requires requires(const Case& c) {
    c.name;
}
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the case structs. The constraint keeps it away from types that have no name member.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The controller's calls into the wallet, recorded; spending takes the boost from the store as
// the wallet does.
class BoostServices : public TestServices {
  public:
    // Holds one entry per call, in call order, so a test can compare both what was spent and in
    // which sequence.
    std::vector<BoostType> spent;

    // The store key is the boost's type name, the same key that Button writes, so a count label
    // refreshed afterwards shows one less: 2 owned becomes "1".
    void SpendBoost(BoostType type) override {
        spent.push_back(type);
        const std::string key(Scripts::Level::BoostTypeNames.Name(type));
        PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) - 1);
    }
};

// The wallet and shop as the level screen sees them: lives and gems set by the test, every shop
// opening recorded with its callback.
class ShopServices : public LevelScreenServices {
  public:
    // The label cases "Lifes" and "Gems" expect these defaults as "4" and "37"; change them
    // together.
    int lives = 4;
    int gems = 37;
    // The callback is kept and not called, which leaves the test to decide when, or whether, the
    // purchase completes.
    std::vector<std::pair<BoostType, std::function<void()>>> shops;

    int GetLife() override { return lives; }
    int Gems() override { return gems; }
    void OpenBoostShop(BoostType type, std::function<void()> bought) override {
        shops.emplace_back(type, std::move(bought));
    }
};

// A level in play (level 1: 5 x 5, 10 moves) with the boost effects registered, a boost button
// of every in-play kind the test asks for, and the player's pointer.
class LevelScreen : public testing::Test {
  public:
    // Public because the lambdas of the IgnoredTouch table call it from outside the class. It
    // needs a successful Start() first, as controller is null until then.
    Platform::Vector3 SquareAt(int col, int row) const {
        return controller->GetSquare(col, row)->transform()->position();
    }

  protected:
    // Runs before the test body, so the recording services and the effect templates are in place
    // before the body makes a controller or starts a level.
    void SetUp() override {
        world.services = services;
        Scripts::Level::BoostTemplates::Register();
    }

    // Returns a bool instead of asserting, so that callers can wrap it in ASSERT_TRUE and stop the
    // test body itself; on failure controller stays unset.
    bool Start(int level = 1) {
        if (!world.StartLevel(level)) return false;
        controller = world.controller;
        return true;
    }

    // A boost button of `type` with its marks, owning `count` boosts, listed in the controller.
    BoostIcon* Button(BoostType type, int count) {
        // The owned count goes into the store before the button exists, so the RefreshCount call
        // below already finds it.
        PlayerPrefs::SetInt(std::string(Scripts::Level::BoostTypeNames.Name(type)), count);
        auto* go = GameObject::Create(std::string(Scripts::Level::BoostTypeNames.Name(type)));
        auto* icon = go->AddComponent<BoostIcon>();
        icon->type = type;
        icon->services = shop;
        icon->lockMark = GameObject::Create("Lock", go);
        icon->lockMark->SetActive(false);
        icon->indicator = GameObject::Create("Indicator", go);
        icon->buyMark = GameObject::Create("Plus", go);
        icon->countText = GameObject::Create("Count", go)->AddComponent<Platform::Text>();
        icon->armedMark = GameObject::Create("Armed", go);
        icon->armedMark->SetActive(false);
        // Called last, once the marks and the count text are assigned, so that the button shows
        // its stock without waiting for a frame.
        icon->RefreshCount();
        // Goes through world.controller and not the fixture's own pointer, because the map test
        // makes a controller without calling Start().
        world.controller->InGameBoosts.emplace_back(icon);
        return icon;
    }

    // The pointer pressed at a world position and released, one frame each.
    void PressAt(Platform::Vector3 at) {
        // The world position is turned into screen coordinates, since injected input is given in
        // those. Only the press and one frame happen here; the caller ends the touch with
        // world.Release().
        const auto p = Platform::Camera::main()->WorldToScreenPoint(at);
        Platform::Input::InjectPointerDown({p.x, p.y});
        world.engine.RunFrame();
    }

    // Every item of the active field of kind `type`.
    int CountOf(ItemsTypes type) const {
        int n = 0;
        for (Item* item : controller->field()->GetItems())
            if (item->currentType == type) ++n;
        return n;
    }

    // The services are declared before the world, so they are destroyed after it. The test also
    // keeps its own shared pointers to read the recorded calls once the level has used them.
    std::shared_ptr<BoostServices> services = std::make_shared<BoostServices>();
    std::shared_ptr<ShopServices> shop = std::make_shared<ShopServices>();
    LevelWorld world;
    LevelManager* controller = nullptr;
};

// --- Labels ------------------------------------------------------------------------------------

class LabelTest : public LevelScreen {
  protected:
    // The object's name decides what the label shows. The construction scope stays open until the
    // return, so services is assigned before it closes; callers read the text right away, without
    // running a frame.
    Platform::Text* Label(const std::string& name) {
        Platform::Engine::ConstructionScope scope;
        auto* go = GameObject::Create(name);
        auto* text = go->AddComponent<Platform::Text>();
        go->AddComponent<Counter_>()->services = shop;
        return text;
    }
};

// One limit with the label it must give: the text, the fill and outline colours, and the
// horizontal scale.
struct LimitCase {
    const char* name;
    LIMIT limitType;
    int limit;
    const char* text;
    Color color;
    Color outline;
    float scale;
};

class LimitLabel : public LabelTest, public testing::WithParamInterface<LimitCase> {};

// As hex this is ff84de, the value the ColorText check below spells out with full alpha.
const Color kPink = Color::FromBytes(255, 132, 222);

// The table pins the edges of the formatting. Five moves are tinted and six are not, -2 moves
// print as "0", and 125 seconds split into 2 * 60 + 5 and print as "02:05".
TEST_P(LimitLabel, ShowsTheRemainingLimitWithItsTint) {
    const auto& c = GetParam();
    ASSERT_TRUE(Start());
    // Type and limit are replaced before the label is made, because its text is checked at once
    // with no refresh in between.
    controller->levelData->limitType = c.limitType;
    controller->levelData->limit = c.limit;
    // A paused level: the time counter leaves the limit alone.
    controller->gameStatus(GameState::Pause);
    auto* text = Label("Limit");
    EXPECT_EQ(text->text, c.text);
    EXPECT_EQ(text->color, c.color);
    // The tint as a check from outside reads it.
    EXPECT_EQ(Counter_::ColorText(*text), c.color == kPink ? "#ff84deff" : "#ffffffff");
    EXPECT_EQ(text->outlineColor, c.outline);
    EXPECT_FLOAT_EQ(text->transform()->localScale().x, c.scale);
    if (c.limitType == LIMIT::TIME) {
        EXPECT_EQ(text->fontSize, 80);
    }
}

const Color kTimeOutline = Color::FromBytes(148, 61, 95);
// Taken from a freshly made Text, so the untinted case follows the platform's default and not a
// colour written down here.
const Color kDefaultOutline = Platform::Text().outlineColor;

INSTANTIATE_TEST_SUITE_P(
    Cases, LimitLabel,
    testing::Values(
        LimitCase{"FiveMovesAreTinted", LIMIT::MOVES, 5, "5", kPink, Color::white(), 1},
        LimitCase{"SixMovesAreWhite", LIMIT::MOVES, 6, "6", Color::white(), kDefaultOutline, 1},
        LimitCase{"MovesNeverBelowZero", LIMIT::MOVES, -2, "0", kPink, Color::white(), 1},
        LimitCase{"TimeAsMinutesAndSeconds", LIMIT::TIME, 125, "02:05", Color::white(),
                  kTimeOutline, 0.68f},
        LimitCase{"TimeUnderAMinute", LIMIT::TIME, 9, "00:09", Color::white(), kTimeOutline,
                  0.68f}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

TEST_F(LabelTest, TheLimitLabelCountsTheSecondsOfATimeLevelUntilTheMap) {
    ASSERT_TRUE(Start(3));  // a time level of 30 s
    auto* text = Label("Limit");
    // Three whole seconds fit into 3.6, so the limit falls from 30 to 27. The extra 0.6 s keeps
    // the check clear of a tick and gives the half-second label refresh time to show the last
    // value.
    world.engine.RunFor(3.6);
    EXPECT_EQ(controller->levelData->limit, 27);
    EXPECT_EQ(text->text, "00:27");
    // On the map the counter ends; back in play it does not count again by itself.
    controller->GameStatus = GameState::Map;
    // A full second on the map gives the counter a tick in which to see the state and end. The 3 s
    // of play after it would bring the limit to 24 if counting went on.
    world.engine.RunFor(1.0);
    controller->GameStatus = GameState::Playing;
    world.engine.RunFor(3.0);
    EXPECT_EQ(controller->levelData->limit, 27);
}

// The name serves twice, as the test case's name and as the name of the label object, which
// selects the value shown.
struct NamedLabelCase {
    const char* name;
    const char* text;
};

class NamedLabel : public LabelTest, public testing::WithParamInterface<NamedLabelCase> {};

TEST_P(NamedLabel, ShowsWhatItsNameSays) {
    ASSERT_TRUE(Start());
    // Score and best score are set before the label is created, since its first text is what gets
    // compared. The best score of level 1 is read from the key "Score1".
    LevelManager::Score = 120;
    PlayerPrefs::SetInt("Score1", 450);
    EXPECT_EQ(Label(GetParam().name)->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedLabel,
    testing::Values(NamedLabelCase{"Score", "120"}, NamedLabelCase{"BestScore", "Best score:450"},
                    NamedLabelCase{"Lifes", "4"}, NamedLabelCase{"Gems", "37"},
                    NamedLabelCase{"FailedCount", "+5"}, NamedLabelCase{"FailedPrice", "12"},
                    NamedLabelCase{"FailedDescription", "You did not reach the score"},
                    NamedLabelCase{"TargetScore", "100"}, NamedLabelCase{"Level", "1"}),
    [](const testing::TestParamInfo<NamedLabelCase>& info) { return info.param.name; });

TEST_F(LabelTest, LabelsRefreshEveryHalfSecond) {
    ASSERT_TRUE(Start());
    LevelManager::Score = 10;
    auto* text = Label("Score");
    LevelManager::Score = 70;
    // After 0.3 s the refresh is not yet due and the old 10 still stands; after 0.6 s in total it
    // has passed and 70 appears.
    world.engine.RunFor(0.3);
    EXPECT_EQ(text->text, "10");
    world.engine.RunFor(0.3);
    EXPECT_EQ(text->text, "70");
}

// --- Armed boosts ------------------------------------------------------------------------------

TEST_F(LevelScreen, ExtraMovesAndExtraTimeAddToTheLimitAndAreSpentAtOnce) {
    ASSERT_TRUE(Start());
    auto* moves = Button(BoostType::ExtraMoves, 2);
    moves->ActivateBoost();
    EXPECT_EQ(controller->levelData->limit, 15);
    EXPECT_EQ(controller->ActivatedBoost(), nullptr);
    EXPECT_EQ(services->spent, std::vector<BoostType>{BoostType::ExtraMoves});
    EXPECT_EQ(moves->countText->text, "1");

    // The same level is turned into a time level with its limit still at 15, so the expected 45
    // means 30 more seconds.
    controller->levelData->limitType = LIMIT::TIME;
    Button(BoostType::ExtraTime, 1)->ActivateBoost();
    EXPECT_EQ(controller->levelData->limit, 45);
    EXPECT_EQ(services->spent.back(), BoostType::ExtraTime);
}

// The expected state after one valid swap from 10 moves: a plain one leaves 9 and raises moveID to
// 1, a free one leaves both as they were.
struct SwapCase {
    const char* name;
    bool freeMove;
    int limitAfter;
    int moveIDAfter;
};

class FreeMoveSwap : public LevelScreen, public testing::WithParamInterface<SwapCase> {};

// The swap routine on two items whose swap lines up three of colour 0 in row 0.
TEST_P(FreeMoveSwap, AValidSwapSpendsAMoveUnlessFreeMoveIsArmed) {
    const auto& c = GetParam();
    ASSERT_TRUE(Start());
    // Row 0 reads 0 0 4 1 2 and row 1 reads 3 1 0 2 3. Swapping column 2 between them makes row 0
    // read 0 0 0 1 2, a match of three. The 4 that moves down gets the unlike neighbours 1 and 2
    // beside it and 3 below, so it matches nothing.
    const std::vector<std::pair<std::pair<int, int>, int>> colours{
        {{0, 0}, 0}, {{1, 0}, 0}, {{2, 0}, 4}, {{3, 0}, 1}, {{4, 0}, 2}, {{1, 1}, 1},
        {{2, 1}, 0}, {{3, 1}, 2}, {{2, 2}, 3}, {{0, 1}, 3}, {{4, 1}, 3}};
    for (const auto& [at, colour] : colours)
        world.Paint(at.first, at.second, colour);
    auto* free = Button(BoostType::FreeMove, 1);
    if (c.freeMove) free->ActivateBoost();
    Item* item = world.ItemAt(2, 0);
    Item* partner = world.ItemAt(2, 1);
    // The swap routine is started directly, without a drag, so the partner, its square and the
    // direction are filled in by hand. Row 1 lies below row 0, hence the negative y.
    item->switchItem = partner;
    item->neighborSquare = partner->square;
    item->switchDirection = {0, -1, 0};
    controller->StartCoroutine(Scripts::Items::Switching::Run(item));
    // Stops as soon as the match search begins, when the move has been counted, so later cascades
    // do not matter. The 5 s bound makes a swap that never gets there fail instead of hanging.
    ASSERT_TRUE(world.engine.RunUntil([&] { return controller->findMatchesStarted; }, 5.0));
    EXPECT_EQ(controller->levelData->limit, c.limitAfter);
    EXPECT_EQ(controller->moveID, c.moveIDAfter);
    // Holds in both cases: the plain swap had nothing armed, and the free move was used up by the
    // swap.
    EXPECT_EQ(controller->ActivatedBoost(), nullptr);
    EXPECT_EQ(services->spent.size(), c.freeMove ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeMoveSwap,
                         testing::Values(SwapCase{"Plain", false, 9, 1},
                                         SwapCase{"FreeMove", true, 10, 0}),
                         [](const testing::TestParamInfo<SwapCase>& info) {
                             return info.param.name;
                         });

// Follows one boost through its full cycle with three buttons on screen: armed, the others locked,
// used on a square, and the others unlocked again.
TEST_F(LevelScreen, ArmingLocksTheOtherButtonsAndUsingItUnlocksThem) {
    ASSERT_TRUE(Start());
    auto* bomb = Button(BoostType::Bomb, 1);
    auto* area = Button(BoostType::ExplodeArea, 1);
    auto* free = Button(BoostType::FreeMove, 1);
    bomb->ActivateBoost();
    EXPECT_EQ(controller->ActivatedBoost(), bomb);
    // The marks are read only after a frame, which gives the buttons an update in which to show
    // the new state.
    world.engine.RunFrame();
    EXPECT_TRUE(bomb->armedMark->activeSelf()) << "the armed one shows it";
    EXPECT_FALSE(area->armedMark->activeSelf());
    EXPECT_FALSE(bomb->lockMark->activeSelf());
    EXPECT_TRUE(area->lockMark->activeSelf());
    EXPECT_FALSE(area->indicator->activeSelf());
    EXPECT_TRUE(free->lockMark->activeSelf());
    // A locked button arms nothing.
    area->ActivateBoost();
    EXPECT_EQ(controller->ActivatedBoost(), bomb);

    // The touch fires the armed bomb. The spend is recorded here and not at arming, so the list
    // holds exactly one entry.
    world.Press(2, 2);
    world.Release();
    EXPECT_EQ(controller->ActivatedBoost(), nullptr);
    EXPECT_EQ(services->spent, std::vector<BoostType>{BoostType::Bomb});
    world.engine.RunFrame();
    for (BoostIcon* icon : {bomb, area, free}) {
        EXPECT_FALSE(icon->armedMark->activeSelf());
        EXPECT_FALSE(icon->lockMark->activeSelf());
        EXPECT_TRUE(icon->indicator->activeSelf());
    }
    // The only bomb is gone, so its button now offers to buy; the area button still owns one and
    // does not.
    EXPECT_EQ(bomb->countText->text, "0");
    EXPECT_TRUE(bomb->buyMark->activeSelf());
    EXPECT_FALSE(area->buyMark->activeSelf());
}

// Arming by itself costs nothing, so a second tap can simply disarm: the armed boost is null again
// and no spend was recorded.
TEST_F(LevelScreen, TappingTheArmedButtonAgainPutsTheBoostBackUnspent) {
    ASSERT_TRUE(Start());
    auto* bomb = Button(BoostType::Bomb, 1);
    auto* area = Button(BoostType::ExplodeArea, 1);
    bomb->ActivateBoost();
    bomb->ActivateBoost();
    EXPECT_EQ(controller->ActivatedBoost(), nullptr);
    EXPECT_TRUE(services->spent.empty());
    EXPECT_FALSE(area->lockMark->activeSelf());
}

// With a stock of zero the tap arms nothing and opens the shop instead, handing over a callback
// that repeats the tap after a purchase.
TEST_F(LevelScreen, ArmingWithNoneOwnedOpensTheShopAndABuyArmsIt) {
    ASSERT_TRUE(Start());
    auto* bomb = Button(BoostType::Bomb, 0);
    EXPECT_TRUE(bomb->buyMark->activeSelf());
    bomb->ActivateBoost();
    EXPECT_EQ(controller->ActivatedBoost(), nullptr);
    ASSERT_EQ(shop->shops.size(), 1u);
    EXPECT_EQ(shop->shops[0].first, BoostType::Bomb);
    // The player buys three: the shop runs the tap again.
    PlayerPrefs::SetInt("Bomb", 3);
    // The new count is stored before the callback runs, because the repeated tap looks at the
    // stock again and with zero would not arm.
    shop->shops[0].second();
    EXPECT_EQ(controller->ActivatedBoost(), bomb);
}

// A state in which taps on a boost button are refused; setUp brings it about after the button has
// been made.
struct RefusedArmCase {
    const char* name;
    std::function<void(LevelManager&)> setUp;
};

class RefusedArm : public LevelScreen, public testing::WithParamInterface<RefusedArmCase> {};

TEST_P(RefusedArm, ButtonsArmNothing) {
    ASSERT_TRUE(Start());
    // One bomb is owned, so a refusal can only come from the state under test and not from an
    // empty stock.
    auto* bomb = Button(BoostType::Bomb, 1);
    GetParam().setUp(*controller);
    bomb->ActivateBoost();
    EXPECT_EQ(controller->ActivatedBoost(), nullptr);
    // The refusal is silent as well: the tap must not fall through to the shop.
    EXPECT_TRUE(shop->shops.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedArm,
    testing::Values(
        RefusedArmCase{"WhileDragIsBlocked", [](LevelManager& c) { c.DragBlocked(true); }},
        RefusedArmCase{"WhilePaused", [](LevelManager& c) { c.GameStatus = GameState::Pause; }},
        RefusedArmCase{"DuringATutorial",
                       [](LevelManager& c) { c.GameStatus = GameState::Tutorial; }}),
    [](const testing::TestParamInfo<RefusedArmCase>& info) { return info.param.name; });

// --- Pre-play boosts ---------------------------------------------------------------------------

TEST_F(LevelScreen, PrePlayButtonsTickTheCountersForTheNextLevel) {
    auto* controller = world.MakeController();
    world.engine.RunFrame();  // the map
    auto* packages = Button(BoostType::Packages, 1);
    auto* marmalade = Button(BoostType::Marmalade, 1);
    packages->ActivateBoost();
    marmalade->ActivateBoost();
    EXPECT_EQ(controller->BoostPackage, 2);
    EXPECT_EQ(controller->BoostMarmalade, 1);
    EXPECT_EQ(controller->ActivatedBoost(), nullptr);
    packages->ActivateBoost();
    EXPECT_EQ(controller->BoostPackage, 0);
    EXPECT_TRUE(services->spent.empty());  // spent only when the level places them
}

// The counters are filled before Start(), because the bonus items are placed while the level
// starts. Afterwards the field must hold as many items of each kind as its counter said.
TEST_F(LevelScreen, TickedPrePlayBoostsBecomeBonusItemsWhenTheLevelStarts) {
    auto* made = world.MakeController();
    made->BoostPackage = 2;
    made->BoostColorfullBomb = 1;
    made->BoostStriped = 2;
    made->BoostMarmalade = 1;
    ASSERT_TRUE(Start());
    EXPECT_EQ(CountOf(ItemsTypes::PACKAGE), 2);
    EXPECT_EQ(CountOf(ItemsTypes::MULTICOLOR), 1);
    // A striped item may run either way, so only the sum of the two kinds is fixed.
    EXPECT_EQ(CountOf(ItemsTypes::VERTICAL_STRIPED) + CountOf(ItemsTypes::HORIZONTAL_STRIPED), 2);
    EXPECT_EQ(CountOf(ItemsTypes::MARMALADE), 1);
    const std::vector<BoostType> order{BoostType::Packages, BoostType::MulticolorCandy,
                                       BoostType::Stripes, BoostType::Marmalade};
    // One spend is recorded per boost kind, not per item: two packages cost a single Packages
    // boost. The order of the entries is checked too.
    EXPECT_EQ(services->spent, order);
    // The counters have to be back at zero, or the next level would get the same items again.
    EXPECT_EQ(controller->BoostPackage + controller->BoostColorfullBomb + controller->BoostStriped +
                  controller->BoostMarmalade,
              0);
}

// --- Touch handling and bomb boosts ------------------------------------------------------------

TEST_F(LevelScreen, TheBombEffectGoesOffOnTheTouchedSquare) {
    ASSERT_TRUE(Start());
    Button(BoostType::Bomb, 1)->ActivateBoost();
    // A Ref can still be tested after the item is destroyed, where a plain pointer would dangle;
    // the checks below rely on that.
    Ref<Item> item = world.ItemAt(2, 2);
    world.Press(2, 2);
    world.Release();
    // The effect object plays first: the item is still there.
    GameObject* effect = GameObject::Find("simple_explosion");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetComponent<Platform::SpriteRenderer>()->sortingOrder, 4);
    EXPECT_EQ(effect->GetComponent<Scripts::Level::BoostAnimation>()->square.Get(),
              controller->GetSquare(2, 2));
    EXPECT_TRUE(item && !item->destroying);
    // Half a second is enough for the effect to finish. By then the item is destroyed or has left
    // its square, and the effect object has removed itself.
    world.engine.RunFor(0.5);
    EXPECT_FALSE(item && item->square);
    EXPECT_EQ(GameObject::Find("simple_explosion"), nullptr);
    // Matches are looked for 0.2 s later and the turn settles.
    EXPECT_TRUE(world.engine.RunUntil([&] { return world.turnEnds == 1; }, 10.0));
    // The turn ended once, yet no move was counted: using the bomb is free.
    EXPECT_EQ(controller->moveID, 0);
}

// The count follows from the 3 x 3 block around the touch, less the one multicolour. In the centre
// that is 9 - 1 = 8; at the corner only 2 x 2 squares lie on the field, so 4 - 1 = 3.
struct AreaCase {
    const char* name;
    int col, row;
    int destroyed;
};

class AreaBomb : public LevelScreen, public testing::WithParamInterface<AreaCase> {};

TEST_P(AreaBomb, DestroysTheExplodableItemsOfTheBlockButMulticolours) {
    const auto& c = GetParam();
    ASSERT_TRUE(Start());
    // A multicolour beside the touched item survives the blast.
    Ref<Item> multicolour = world.ItemAt(c.col + 1, c.row);
    // Set after the start and before the touch, on the right-hand neighbour, which lies inside the
    // block in both cases.
    multicolour->SetCurrentType(ItemsTypes::MULTICOLOR);
    // The items are noted before the blast, since the field refills and a later listing would mix
    // in new ones.
    std::vector<Ref<Item>> before;
    for (Item* item : controller->field()->GetItems())
        before.emplace_back(item);
    Button(BoostType::ExplodeArea, 1)->ActivateBoost();
    world.Press(c.col, c.row);
    world.Release();
    // The check is made part-way through the effect, while its ring and firework objects still
    // exist; a further 0.3 s lets the destruction begin.
    world.engine.RunFor(0.2);
    EXPECT_NE(GameObject::Find("CircleExpl"), nullptr);  // the area effect's ring
    EXPECT_NE(GameObject::Find("Firework"), nullptr);
    world.engine.RunFor(0.3);
    // An item counts as destroyed if its Ref is already empty or if it is still present but marked
    // as destroying.
    int destroyed = 0;
    for (const auto& item : before)
        if (!item || item->destroying) ++destroyed;
    EXPECT_EQ(destroyed, c.destroyed);
    EXPECT_TRUE(multicolour && !multicolour->destroying);
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaBomb,
                         testing::Values(AreaCase{"Centre", 2, 2, 8}, AreaCase{"Corner", 0, 0, 3}),
                         [](const testing::TestParamInfo<AreaCase>& info) {
                             return info.param.name;
                         });

// A boost paired with an item type that it does not work on.
struct RefusedBombCase {
    const char* name;
    BoostType boost;
    ItemsTypes touched;
};

class RefusedBomb : public LevelScreen, public testing::WithParamInterface<RefusedBombCase> {};

// The touch falls back to normal dragging, so the boost is neither lost nor spent and no effect
// object appears.
TEST_P(RefusedBomb, StartsAnOrdinaryDragAndStaysArmed) {
    const auto& c = GetParam();
    ASSERT_TRUE(Start());
    auto* icon = Button(c.boost, 1);
    icon->ActivateBoost();
    Item* item = world.ItemAt(2, 2);
    item->SetCurrentType(c.touched);
    // The pointer is left down, because dragThis is read while the item is still held.
    world.Press(2, 2);
    EXPECT_TRUE(item->dragThis);
    EXPECT_EQ(controller->ActivatedBoost(), icon);
    EXPECT_TRUE(services->spent.empty());
    EXPECT_EQ(GameObject::Find("simple_explosion"), nullptr);
    EXPECT_EQ(GameObject::Find("area_explosion"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedBomb,
    testing::Values(
        RefusedBombCase{"BombOnMulticolour", BoostType::Bomb, ItemsTypes::MULTICOLOR},
        RefusedBombCase{"BombOnIngredient", BoostType::Bomb, ItemsTypes::INGREDIENT},
        RefusedBombCase{"AreaOnMulticolour", BoostType::ExplodeArea, ItemsTypes::MULTICOLOR},
        RefusedBombCase{"AreaOnIngredient", BoostType::ExplodeArea, ItemsTypes::INGREDIENT}),
    [](const testing::TestParamInfo<RefusedBombCase>& info) { return info.param.name; });

// A press that must do nothing: what is set up before the level starts and once it runs, and
// where the press lands.
struct IgnoredTouchCase {
    // beforeStart gets the controller before a level is loaded, setUp the running level. setUp
    // also returns the world position to press.
    const char* name;
    std::function<void(LevelManager&)> beforeStart;
    std::function<Platform::Vector3(LevelScreen&, LevelManager&)> setUp;
};

class IgnoredTouch : public LevelScreen, public testing::WithParamInterface<IgnoredTouchCase> {};

TEST_P(IgnoredTouch, NeitherDragsNorFiresTheArmedBomb) {
    const auto& c = GetParam();
    // The controller is made ahead of Start() so that a case can swap the level source before the
    // level is read.
    c.beforeStart(*world.MakeController());
    ASSERT_TRUE(Start());
    auto* bomb = Button(BoostType::Bomb, 1);
    bomb->ActivateBoost();
    int starts = 0;
    // The event is static and the handler captures a local by reference, so it must be
    // unsubscribed before the test returns. For that reason no ASSERT, which could return early,
    // stands between the two calls.
    const int id = LevelManager::OnStartPlay.Subscribe([&] { ++starts; });
    const Platform::Vector3 at = c.setUp(*this, *controller);
    // Gives whatever setUp has just created or changed one frame before the press arrives.
    world.engine.RunFrame();
    PressAt(at);
    world.Release();
    LevelManager::OnStartPlay.Unsubscribe(id);
    EXPECT_EQ(starts, 0);
    // The bomb must still be armed: an ignored press neither uses the boost nor puts it back.
    EXPECT_EQ(controller->ActivatedBoost(), bomb);
    EXPECT_TRUE(services->spent.empty());
    EXPECT_EQ(GameObject::Find("simple_explosion"), nullptr);
    for (Item* item : controller->field()->GetItems())
        EXPECT_FALSE(item->dragThis);
}

void NoChange(LevelManager&) {}

// Level 1 with a hole in the middle of its field.
void HoleInTheMiddle(LevelManager& c) {
    // Wraps the normal loader and edits its result, so apart from the hole the level is the usual
    // one. It has to be installed before the level starts.
    c.levelSource = [](int n) {
        auto level = Scripts::System::LoadingManager::LoadForPlay(n);
        auto& field = level->fields.front();
        // Squares are stored row by row, so column 2 of row 2 has index 2 * maxCols + 2; with 5
        // columns that is 12, the middle of 25.
        field.levelSquares[static_cast<std::size_t>(2 * field.maxCols + 2)].block =
            Scripts::Level::SquareTypes::NONE;
        return level;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IgnoredTouch,
    testing::Values(IgnoredTouchCase{"OnAHole", &HoleInTheMiddle,
                                     [](LevelScreen& t, LevelManager& c) {
                                         // Confirms that the hole was made, as otherwise the case
                                         // would press an ordinary square.
                                         EXPECT_TRUE(c.GetSquare(2, 2)->IsNone());
                                         return t.SquareAt(2, 2);
                                     }},
                    IgnoredTouchCase{"OnTheBorder", &NoChange,
                                     [](LevelScreen& t, LevelManager&) {
                                         // Half a square outside the first column: the field's
                                         // edge.
                                         auto at = t.SquareAt(0, 2);
                                         at.x -= 0.65f;
                                         return at;
                                     }},
                    IgnoredTouchCase{
                        "OnAUIPanel", &NoChange,
                        [](LevelScreen& t, LevelManager&) {
                            // The press lands on a square that would normally fire the bomb; the
                            // panel, centred and 4000 units wide and high, covers it and takes the
                            // touch.
                            auto* canvas = Platform::UIBuilder::CreateCanvas("Canvas");
                            auto* panel = Platform::UIBuilder::CreateImage(
                                "Panel", canvas->gameObject(), nullptr);
                            Platform::UIBuilder::Place(panel, {0.5f, 0.5f}, {4000, 4000});
                            return t.SquareAt(2, 2);
                        }},
                    IgnoredTouchCase{"WhileDragIsBlocked", &NoChange,
                                     [](LevelScreen& t, LevelManager& c) {
                                         c.DragBlocked(true);
                                         return t.SquareAt(2, 2);
                                     }}),
    [](const testing::TestParamInfo<IgnoredTouchCase>& info) { return info.param.name; });

TEST_F(LevelScreen, TheSecondaryButtonShowsTheHeldItemToTheItemChanger) {
    ASSERT_TRUE(Start());
    auto* changer =
        Platform::Camera::main()->gameObject()->AddComponent<Scripts::Level::ItemChangerTest>();
    const auto p = Platform::Camera::main()->WorldToScreenPoint(SquareAt(3, 1));
    // The second argument is the button index, 1 for the secondary button; the same index must be
    // used for the release.
    Platform::Input::InjectPointerDown({p.x, p.y}, 1);
    world.engine.RunFrame();
    world.engine.RunFrame();  // held
    EXPECT_EQ(changer->item.Get(), world.ItemAt(3, 1));
    EXPECT_FALSE(world.ItemAt(3, 1)->dragThis);
    // Pointer state is kept in the static input class, so the button is released before the test
    // ends.
    Platform::Input::InjectPointerUp({p.x, p.y}, 1);
    world.engine.RunFrame();
}

// --- Debug keys --------------------------------------------------------------------------------

struct HotKeyCase {
    const char* name;
    Platform::KeyCode key;
    std::function<bool(LevelManager&)> happened;
};

class HotKey : public LevelScreen, public testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKey, ActsOnlyWhenEnabled) {
    const auto& c = GetParam();
    ASSERT_TRUE(Start());
    // The pause case looks for this menu under the canvas. It starts inactive so that becoming
    // active proves that the key worked.
    auto* canvas = GameObject::Create("CanvasGlobal");
    GameObject::Create("MenuPause", canvas)->SetActive(false);
    Platform::Input::InjectKeyPress(c.key);
    world.engine.RunFrame();
    EXPECT_FALSE(c.happened(*controller)) << "with the hot keys off";
    // The flag is switched on in the running level and the same key pressed again, so the flag is
    // the only thing that differs between the two presses.
    controller->DebugSettings.enableHotkeys = true;
    Platform::Input::InjectKeyPress(c.key);
    world.engine.RunFrame();
    EXPECT_TRUE(c.happened(*controller));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HotKey,
    testing::Values(
        HotKeyCase{"Lose", Platform::KeyCode::L,
                   [](LevelManager& c) { return c.levelData->limit == 1; }},
        HotKeyCase{"Win", Platform::KeyCode::W,
                   [](LevelManager& c) {
                       // Both states are accepted, because the win may or may not have moved past
                       // its animations when the frame ends.
                       return c.stars >= 1 && (c.gameStatus() == GameState::PreWinAnimations ||
                                               c.gameStatus() == GameState::Win);
                   }},
        HotKeyCase{"Regen", Platform::KeyCode::G, [](LevelManager& c) { return c.DragBlocked(); }},
        HotKeyCase{"SubSwitch", Platform::KeyCode::S,
                   [](LevelManager& c) {
                       // One field only: the state is entered and nothing moves on.
                       return c.gameStatus() == GameState::ChangeSubLevel && c.currentSubLevel == 1;
                   }},
        HotKeyCase{"BackPauses", Platform::KeyCode::B,
                   [](LevelManager&) {
                       auto* menu =
                           GameObject::Find("CanvasGlobal")->transform()->Find("MenuPause");
                       return menu && menu->gameObject()->activeSelf();
                   }}),
    [](const testing::TestParamInfo<HotKeyCase>& info) { return info.param.name; });

TEST_F(LevelScreen, RestartLeavesAMarkerAndReloadsTheScene) {
    ASSERT_TRUE(Start());
    controller->DebugSettings.enableHotkeys = true;
    int built = 0;
    // Registers a builder under the active scene's own name, so the reload runs this counter and
    // builds no real level.
    Platform::SceneManager::Register(Platform::SceneManager::GetActiveScene().name,
                                     [&] { ++built; });
    Platform::Input::InjectKeyPress(Platform::KeyCode::R);
    world.engine.RunFrame();
    // The reload has destroyed the level, so the fixture's controller pointer must not be used
    // from here on; the checks go through statics instead.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(LevelManager::THIS, nullptr);  // the old level is gone with its scene
    // The marker has to outlive the scene change, as it is what tells the reloaded scene about the
    // restart.
    EXPECT_NE(GameObject::Find(Scripts::Level::DebugHotKeys::kRestartMarker), nullptr);
}

}  // namespace
}  // namespace Toffola::Tests

namespace Toffola::Tests {
namespace {

// Escape asks for the pause; while a move is being played out the panel waits for the board to
// rest (a pause in the middle would skip the turn's end), then opens and the state is Pause.
// Escape again closes it and play goes on.
TEST_F(LevelScreen, EscapePausesOnceTheBoardRestsAndAgainResumes) {
    ASSERT_TRUE(Start());
    auto* canvas = GameObject::Create("CanvasGlobal");
    auto* menu = canvas->AddComponent<Scripts::Level::PauseMenu>();
    // The panel is created and assigned by hand, closed at first, so that IsOpen can only turn
    // true through the menu itself.
    menu->panel = GameObject::Create(Scripts::Level::PauseMenu::kPanel, canvas);
    menu->panel->SetActive(false);
    world.Paint(0, 0, 1), world.Paint(1, 0, 1), world.Paint(2, 0, 1);
    // A move over three items of one colour starts the turn that Escape then falls into.
    world.Move({{0, 0}, {1, 0}, {2, 0}});
    Platform::Input::InjectKeyPress(Platform::KeyCode::Escape);
    world.engine.RunFrame();
    EXPECT_FALSE(menu->IsOpen()) << "not in the middle of a move";
    // The request made during the move is remembered: no second key press follows, and the panel
    // opens in the 0.1 s after the board has settled.
    ASSERT_TRUE(world.RunUntilSettled());
    world.engine.RunFor(0.1);
    EXPECT_EQ(world.turnEnds, 1) << "the turn ended as any other";
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(controller->gameStatus(), GameState::Pause);

    // With the panel open the same key closes it, this time within a single frame, since no move
    // is under way to wait for.
    Platform::Input::InjectKeyPress(Platform::KeyCode::Escape);
    world.engine.RunFrame();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(controller->gameStatus(), GameState::Playing);
}

}  // namespace
}  // namespace Toffola::Tests
