/*
 * Opens the level map in a simulated world and checks which buttons are locked, which stars and
 * locks show, when the level-reached events fire, how far the camera may move and when the rate
 * prompt appears. What the map shows comes from the guest's frontier, the stars stored on the
 * device and the static cross-scene values, so these are set before the map opens. A world has to
 * exist before the record is written. The cross-scene values are static and outlive a world, which
 * is why some tests set them back at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "level_play/CrosssceneData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "progress/GuestRecord.h"
#include "progress/InitScript.h"
#include "progress/LocalMapProgressManager.h"
#include "tests/progress/support/MapWorld.h"

namespace Toffola::Scripts::MapScripts {
namespace {

using Platform::PlayerPrefs;
using ::testing::Contains;
using Testing::MapWorld;
using ::testing::Not;

// The frontier is kept in the record's Deaths field. Call this after the MapWorld is built and
// before OpenMap, as the tests below do, so that the map opens with it.
void Frontier(int level) {
    Core::GuestRecord::User().Deaths = level;
    Core::GuestRecord::Store();
}

// An empty reference counts as not shown, so a negative check also passes when the object does not
// exist.
bool Shown(const Platform::Ref<Platform::GameObject>& object) {
    return object && object->activeSelf();
}

// Records the map's events for as long as it lives. The handlers capture this, so a Watch has to
// stay where it was built; it is created before OpenMap so that events raised during opening are
// counted too.
struct Watch {
    std::vector<int> reached;
    int after = 0;
    // The subscription tokens come after the data members: members are initialised in declaration
    // order, so the list and the counter are ready before a handler can run.
    int a, b;
    Watch()
        : a(LevelsMap::LevelReached.Subscribe(
              [this](const LevelReachedEventArgs& e) { reached.push_back(e.Number); })),
          b(LevelsMap::OnLevelReached.Subscribe([this] { ++after; })) {}
    // The events are static and outlast this object; a handler left subscribed would write into a
    // destroyed Watch in a later test.
    ~Watch() {
        LevelsMap::LevelReached.Unsubscribe(a);
        LevelsMap::OnLevelReached.Unsubscribe(b);
    }
};

TEST(LevelMap, HasOneButtonPerShippedLevelOrderedByNumber) {
    MapWorld world;
    world.OpenMap();
    const auto& levels = MapWorld::Map()->MapLevels();
    // Counted straight from the resources: the builder's own count would prove nothing.
    int shipped = 0;
    // Counting stops at the first missing number, so a gap in the level files would end the count
    // there.
    while (Platform::Resources::Exists("Levels/Level_" + std::to_string(shipped + 1)))
        ++shipped;
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(shipped));
    for (int i = 0; i < shipped; ++i)
        EXPECT_EQ(levels[static_cast<std::size_t>(i)]->Number, i + 1);
}

// Without a win no event comes, even though the two seconds run well past the one-second delay a
// win has.
TEST(LevelMap, FrontierOneTeleportsQuietlyAndOpensOnlyLevelOne) {
    Level::CrosssceneData::win = false;
    MapWorld world;
    Frontier(1);
    Watch watch;
    world.OpenMap();
    world.RunFor(2);
    EXPECT_TRUE(watch.reached.empty());
    LevelsMap* map = MapWorld::Map();
    ASSERT_TRUE(map->CharacterLevel);
    EXPECT_EQ(map->CharacterLevel->Number, 1);
    EXPECT_FALSE(Shown(map->FindLevel(1)->Lock));
    for (int n = 2; n <= 40; ++n)
        EXPECT_TRUE(Shown(map->FindLevel(n)->Lock)) << n;
    // The frontier's highlight, one in the scene.
    EXPECT_NE(map->FindLevel(1)->transform()->Find("IdleEffect"), nullptr);
    // The tap itself lands, so TapLevel is true for a locked button as well; only the missing
    // popup shows that the level is closed.
    EXPECT_TRUE(world.TapLevel(2));
    EXPECT_THAT(MapWorld::Popups(), Not(Contains("MenuPlay")));
    EXPECT_TRUE(world.TapLevel(1));
    EXPECT_THAT(MapWorld::Popups(), Contains("MenuPlay"));
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 1);
    EXPECT_EQ(Core::InitScript::openLevel, 1);
    EXPECT_EQ(world.Text("MenuPlay/Image/Header/Title"), "Level 1");
}

TEST(LevelMap, ANewDeviceWithFrontier12LocksEveryButtonButShowsLocksOnlyPastTheFrontier) {
    Level::CrosssceneData::win = false;
    MapWorld world;
    Frontier(12);
    world.OpenMap();
    LevelsMap* map = MapWorld::Map();
    EXPECT_TRUE(map->IsLevelLocked(12));  // no stars for level 11 on this device
    for (int n = 1; n <= 40; ++n) {
        // IsLocked and the lock picture follow different sources: the first needs stars stored on
        // this device, the second compares the number with the frontier. Level 12 is therefore
        // locked by the flag yet shows no lock, and its tap below still opens the popup.
        MapLevel* level = map->FindLevel(n);
        EXPECT_TRUE(level->IsLocked) << n;
        EXPECT_FALSE(Shown(level->Star1)) << n;
        EXPECT_EQ(Shown(level->Lock), n > 12) << n;
    }
    EXPECT_EQ(map->CharacterLevel->Number, 12);
    EXPECT_TRUE(world.TapLevel(13));
    EXPECT_THAT(MapWorld::Popups(), Not(Contains("MenuPlay")));
    EXPECT_TRUE(world.TapLevel(12));
    EXPECT_THAT(MapWorld::Popups(), Contains("MenuPlay"));
}

TEST(LevelMap, AWinOfTheFrontierRaisesLevelReachedOneSecondLaterAndAtEveryLaterRefresh) {
    MapWorld world;
    Frontier(5);
    // Levels 1 to 4 get 2, 3, 1 and 2 stars, so level 2 shows its third star and level 1 does not.
    // Stars on level 4 are what opens level 5.
    for (int n = 1; n <= 4; ++n)
        LocalMapProgressManager().SaveLevelStarsCount(n, n % 3 + 1);
    Level::CrosssceneData::win = true;
    Watch watch;
    world.OpenMap();
    LevelsMap* map = MapWorld::Map();
    EXPECT_EQ(map->CharacterLevel->Number, 5);
    // 0.8 s and then 0.4 s more put the checks on both sides of the one-second delay.
    world.RunFor(0.8);
    EXPECT_TRUE(watch.reached.empty());
    world.RunFor(0.4);
    EXPECT_EQ(watch.reached, std::vector<int>{5});
    EXPECT_EQ(watch.after, 1);
    // The stars shown follow the store; levels 1..5 are open.
    EXPECT_TRUE(Shown(map->FindLevel(2)->Star3));
    EXPECT_FALSE(Shown(map->FindLevel(1)->Star3));
    EXPECT_FALSE(map->FindLevel(5)->IsLocked);
    // Switching the map off and on refreshes it while the win flag is still set, so level 5 is
    // reported a second time.
    map->gameObject()->SetActive(false);
    map->gameObject()->SetActive(true);
    world.RunFor(1.2);
    EXPECT_EQ(watch.reached, (std::vector<int>{5, 5}));
    Level::CrosssceneData::win = false;
}

TEST(LevelMap, ButtonStatesShowTheirStars) {
    MapWorld world;
    Frontier(3);
    world.OpenMap();
    MapLevel* level = MapWorld::Map()->FindLevel(2);
    for (int stars = 0; stars <= 3; ++stars) {
        level->UpdateState(stars, false);
        EXPECT_EQ(Shown(level->Star1), stars > 0);
        EXPECT_EQ(Shown(level->Star2), stars > 1);
        EXPECT_EQ(Shown(level->Star3), stars > 2);
        EXPECT_EQ(level->StarsCount, stars);
    }
    // Level 2 lies below the frontier of 3, so its lock stays hidden even when the button is told
    // that it is locked.
    level->UpdateState(3, true);
    EXPECT_FALSE(Shown(level->Star1));  // a locked button shows no stars
    EXPECT_FALSE(Shown(level->Lock));   // but the lock follows the frontier
    EXPECT_EQ(LocalMapProgressManager::Key(7), "Level.007.StarsCount");
}

TEST(LevelMap, TheCameraKeepsTheVisibleAreaInsideTheBounds) {
    MapWorld world;
    world.OpenMap();
    auto* camera = MapWorld::Map()->MapCamera.Get();
    const Platform::Rect bounds = camera->Bounds;
    const float halfH = Platform::Camera::main()->orthographicSize;
    // The first two positions lie far outside the bounds and must be pulled back; 10 lies inside
    // and, as checked after the loop, must be kept as asked.
    for (Platform::Vector2 asked :
         {Platform::Vector2{0, -100}, Platform::Vector2{0, 1000}, Platform::Vector2{0, 10}}) {
        camera->SetPosition(asked);
        const float y = camera->transform()->position().y;
        EXPECT_GE(y - halfH, bounds.yMin() - 1e-3f);
        EXPECT_LE(y + halfH, bounds.yMax() + 1e-3f);
    }
    camera->SetPosition({0, 10});
    EXPECT_NEAR(camera->transform()->position().y, 10, 1e-3f);
}

// The prompt needs a counter that is a multiple of three but not zero, and no rating yet: 3 and 6
// open it, 4 and 0 do not, and neither does 3 once rated.
TEST(LevelMap, TheRatePromptOpensAfterEveryThirdLevelUntilRated) {
    for (auto [started, rated, shown] :
         {std::tuple{3, 0, true}, std::tuple{6, 0, true}, std::tuple{4, 0, false},
          std::tuple{3, 1, false}, std::tuple{0, 0, false}}) {
        MapWorld world;
        Level::CrosssceneData::passLevelCounter = started;
        PlayerPrefs::SetInt("Rated", rated);
        world.OpenMap();
        EXPECT_EQ(world.Active("Menus/Rate"), shown) << started << " " << rated;
        if (shown) {
            ASSERT_TRUE(world.Click("Rate/Image/GoRate"));
            EXPECT_EQ(PlayerPrefs::GetInt("Rated"), 1);
        }
    }
    Level::CrosssceneData::passLevelCounter = 0;
}

}  // namespace
}  // namespace Toffola::Scripts::MapScripts
