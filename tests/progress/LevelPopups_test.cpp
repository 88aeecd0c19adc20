#include <gtest/gtest.h>

#include "level_play/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBuilder.h"
#include "progress/AnimationEventManager.h"
#include "progress/GuestRecord.h"
#include "progress/MenuReference.h"
#include "progress/PreFailed.h"
#include "scenes/MenuPopups.h"
#include "scenes/SceneCatalog.h"
#include "tests/progress/support/WalletWorld.h"

namespace Toffola::Scripts::GUI {
namespace {

using Level::GameState;
using Level::LevelManager;
using Testing::WalletWorld;

// Level 1 running in the "game" scene with the wallet and the menus' popups beside it, as the
// level screen will hold them.
struct LevelWithMenus {
    WalletWorld world;
    Platform::Ref<LevelManager> controller;
    MenuReference* menus = nullptr;

    LevelWithMenus() {
        auto& user = Core::GuestRecord::User();
        user.Life = 5;
        user.Score = 30;
        Core::GuestRecord::Store();
        Scenes::SceneCatalog::Settings catalog;
        catalog.network = false;
        Scenes::SceneCatalog::Register(catalog);
        Platform::SceneManager::LoadScene("game");
        world.Frames(1);
        world.RunUntil([] { return LevelManager::THIS != nullptr; });
        controller = LevelManager::THIS;
        world.Build("2026-12-25 10:00:00");
        auto* canvas = Platform::UIBuilder::CreateCanvas("CanvasGlobal")->gameObject();
        Platform::GameObject* holder =
            Platform::UIBuilder::CreateRect("Menus", canvas)->gameObject();
        holder->SetActive(false);
        menus = holder->AddComponent<MenuReference>();
        Scenes::MenuPopups popups(nullptr, holder);
        menus->PreFailed = popups.PreFailed();
        menus->Settings = popups.Settings(popups.LogOut());
        menus->GemsShop = popups.GemsShop();
        holder->SetActive(true);
        world.RunUntil([this] {
            const auto s = controller->gameStatus();
            return s == GameState::Playing || s == GameState::Tutorial;
        });
        controller->gameStatus(GameState::Playing);
    }
};

TEST(LevelPopups, ClosingTheSettingsInALevelGoesBackToTheMapAndCostsALife) {
    LevelWithMenus run;
    run.menus->Settings->SetActive(true);
    run.world.Frames(1);
    ASSERT_TRUE(run.world.Click("Settings/Image/Done"));
    EXPECT_EQ(Core::GuestRecord::User().Life, 4);
    run.world.Frames(3);
    EXPECT_EQ(Platform::SceneManager::GetActiveScene().name, "map");
}

TEST(LevelPopups, TheFailOfferContinuesWithFiveMoreMovesForTwelveGems) {
    LevelWithMenus run;
    const int limit = run.controller->levelData->limit;
    run.controller->gameStatus(GameState::PreFailed);
    ASSERT_TRUE(run.menus->Open("PreFailed"));
    run.world.RunFor(1);  // the banner stops halfway and waits
    EXPECT_TRUE(run.world.Active("PreFailed/Image/Banner/Buttons/Video"));
    ASSERT_TRUE(run.world.Click("PreFailed/Image/Banner/Buttons/Buy"));
    EXPECT_EQ(Core::GuestRecord::User().Score, 18);
    EXPECT_EQ(run.controller->levelData->limit, limit + 5);
    run.world.RunFor(1);
    EXPECT_EQ(run.controller->gameStatus(), GameState::Playing);
    EXPECT_FALSE(run.menus->PreFailed->activeSelf());
}

TEST(LevelPopups, GivingUpEndsTheLevelWhenTheBannerHasFinished) {
    LevelWithMenus run;
    run.controller->gameStatus(GameState::PreFailed);
    ASSERT_TRUE(run.menus->Open("PreFailed"));
    run.world.RunFor(1);
    ASSERT_TRUE(run.world.Click("PreFailed/Image/Banner/Buttons/GiveUp"));
    run.world.RunFor(1);
    EXPECT_EQ(run.controller->gameStatus(), GameState::GameOver);
    EXPECT_EQ(Core::GuestRecord::User().Score, 30);  // nothing spent
}

}  // namespace
}  // namespace Toffola::Scripts::GUI
