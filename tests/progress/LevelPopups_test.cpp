#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "app/Bot.h"
#include "app/ScenePath.h"
#include "app/SimGame.h"
#include "board/FieldBoard.h"
#include "board/Item.h"
#include "level_play/LevelEnd.h"
#include "level_play/LevelManager.h"
#include "level_play/TargetRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Text.h"
#include "progress/GuestRecord.h"
#include "tests/accounts/support/BackendServer.h"
#include "tests/scenes/support/FixtureLevels.h"

namespace Toffola::Scripts::GUI {
namespace {

using App::ScenePath;
using App::SimGame;
using Core::GuestRecord;
using Level::GameState;
using Level::LevelManager;

// A guest plays the fixture levels from the map on the virtual clock, with no network: level 1
// is won by its one move (three stars), level 2 is lost by it, level 3 is lost by it but can
// be won with more moves. The end of each level opens the menus' popups.
class LevelPopups : public testing::Test {
  protected:
    void SetUp() override {
        console_ = Platform::Log::consoleOutput();
        Platform::Log::SetConsoleOutput(false);
        Platform::PlayerPrefs::SetDataDirectory(device_.path() / "data");
        Testing::UseFixtureLevels(device_.path() / "resources",
                                  {"quick_win.json", "quick_loss.json", "quick_continue.json"});
        TargetScripts::TargetRegistry::Register();
        GuestRecord::Reload();
    }
    void TearDown() override {
        game_.reset();
        GuestRecord::Reload();
        Platform::PlayerPrefs::SetDataDirectory({});
        Platform::Resources::SetRoot({});
        Platform::Log::SetConsoleOutput(console_);
    }

    // The guest's record on this device before the game starts.
    static void Guest(int frontier, int lives, int gems) {
        auto& user = GuestRecord::User();
        user.Deaths = frontier;
        user.Life = lives;
        user.Score = gems;
        GuestRecord::Store();
    }

    // Opens the map, taps level `n`, runs `onPopup` on its level popup, then plays.
    void OpenLevel(int n, const std::function<void()>& onPopup = {}) {
        SimGame::Settings settings;
        settings.scene = "map";
        settings.maxSeconds = 60;
        game_.emplace(settings, out_, err_);
        ASSERT_EQ(game_->Start(), SimGame::kOk) << err_.str();
        ASSERT_EQ(game_->Click("Level_" + std::to_string(n)), SimGame::kOk) << err_.str();
        ASSERT_EQ(game_->Wait(0.5), SimGame::kOk);  // the popup has opened
        if (onPopup) onPopup();
        ASSERT_EQ(game_->Click("MenuPlay/Image/Play"), SimGame::kOk) << err_.str();
        // The interstitial the play button asked for shows over the board; the player closes it.
        CloseTheAd();
        ASSERT_TRUE(Controller());
        ASSERT_EQ(Controller()->gameStatus(), GameState::Playing);
        ASSERT_EQ(Controller()->currentLevel, n);
    }
    // The fixtures' one move: the item at (2, 4) up into (2, 3) lines up three on row 3.
    void PlayTheMove() { ASSERT_EQ(game_->Swap(2, 4, 2, 3), SimGame::kOk) << err_.str(); }
    void CloseTheAd() {
        WaitFor("CanvasAds/HouseAd/Card/Close");
        Click("CanvasAds/HouseAd/Card/Close");
    }
    void WaitFor(const std::string& path) {
        ASSERT_EQ(game_->WaitFor(path), SimGame::kOk) << path << "\n" << out_.str();
    }
    void Click(const std::string& path) {
        ASSERT_EQ(game_->Click(path), SimGame::kOk) << path << "\n" << err_.str();
    }
    LevelManager* Controller() const { return game_->Controller(); }
    static bool Shown(const std::string& path) { return ScenePath::Find(path) != nullptr; }
    static std::string Label(const std::string& path) {
        auto* at = ScenePath::Find(path);
        auto* text = at ? at->GetComponent<Platform::Text>() : nullptr;
        return text ? text->text : std::string();
    }
    static std::string SceneName() { return Platform::SceneManager::GetActiveScene().name; }

    Testing::TempFolder device_;
    std::ostringstream out_, err_;
    std::optional<SimGame> game_;
    bool console_ = true;
};

TEST_F(LevelPopups, AWinPresentsItsStarsBooksTheFrontierAndNextPlaysTheNextLevel) {
    Guest(1, 5, 0);
    OpenLevel(1);
    PlayTheMove();
    WaitFor("MenuComplete/Image/Next");
    EXPECT_EQ(Controller()->gameStatus(), GameState::Win);
    ASSERT_EQ(game_->Wait(2), SimGame::kOk);  // the stars come 0.5 s apart, the score counts
    for (const char* star : {"Star1", "Star2", "Star3"})
        EXPECT_TRUE(Shown(std::string("MenuComplete/Image/") + star)) << star;
    EXPECT_EQ(Label("MenuComplete/Image/Score"), std::to_string(LevelManager::Score));
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(Level::LevelEnd::StarsKey(1)), 3);
    const auto& user = GuestRecord::User();
    EXPECT_EQ(user.Deaths, 2);
    EXPECT_EQ(user.Score, 5);   // the frontier win's gems
    EXPECT_EQ(user.Coins, 10);  // coins follow the frontier
    EXPECT_EQ(user.Life, 5);    // a win spends no life

    Click("MenuComplete/Image/Next");
    ASSERT_TRUE(Controller());
    EXPECT_EQ(Controller()->currentLevel, 2);
    EXPECT_EQ(Controller()->gameStatus(), GameState::Playing);
    EXPECT_FALSE(Shown("MenuComplete"));
}

// Out of moves: the offer continues for 12 gems with 5 more moves, or opens the gem shop when
// fewer are owned (nothing is spent, the level waits). Level 3 is the last one.
TEST_F(LevelPopups, TheFailOfferContinuesForTwelveGemsAndTheLevelCanStillBeWon) {
    struct Case {
        int gems;
        bool continues;
    };
    for (const Case c : {Case{12, true}, Case{11, false}}) {
        SCOPED_TRACE(c.gems);
        game_.reset();
        Guest(3, 5, c.gems);
        OpenLevel(3);
        PlayTheMove();
        EXPECT_EQ(Controller()->gameStatus(), GameState::PreFailed);
        WaitFor("PreFailed/Image/Banner/Buttons/Buy");
        ASSERT_EQ(game_->Wait(1), SimGame::kOk);  // the banner stops halfway and waits
        EXPECT_TRUE(Shown("PreFailed/Image/Banner/Buttons/Video"));
        Click("PreFailed/Image/Banner/Buttons/Buy");
        ASSERT_EQ(game_->Wait(1), SimGame::kOk);
        if (!c.continues) {
            EXPECT_TRUE(Shown("GemsShop"));
            EXPECT_EQ(GuestRecord::User().Score, 11);
            EXPECT_EQ(Controller()->gameStatus(), GameState::PreFailed);
            EXPECT_EQ(Controller()->levelData->limit, 0);
            continue;
        }
        EXPECT_EQ(GuestRecord::User().Score, 0);
        EXPECT_EQ(Controller()->gameStatus(), GameState::Playing);
        EXPECT_EQ(Controller()->levelData->limit, 5);
        EXPECT_FALSE(Shown("PreFailed"));
        // Spending gems is followed by an interstitial over the board; the player closes it.
        WaitFor("CanvasAds/HouseAd/Card/Close");
        Click("CanvasAds/HouseAd/Card/Close");
        App::Bot bot(*game_);
        ASSERT_EQ(bot.Play(), SimGame::kOk) << out_.str();
        EXPECT_EQ(Controller()->gameStatus(), GameState::Win);
        // The last level: its complete menu offers the map only.
        WaitFor("MenuComplete/Image/Map");
        EXPECT_FALSE(Shown("MenuComplete/Image/Next"));
        EXPECT_EQ(GuestRecord::User().Deaths, 4);
        Click("MenuComplete/Image/Map");
        EXPECT_EQ(SceneName(), "map");
    }
}

// Given up, the failed menu: retry plays the level again for a life (the life shop when none is
// left), the map button goes back to the map and costs nothing.
TEST_F(LevelPopups, TheFailedMenuRetriesForALifeOrGoesBackToTheMap) {
    struct Case {
        const char* button;
        int lives;
        const char* scene;  // after the tap
        int livesAfter;
        bool lifeShop;
    };
    for (const Case c : {Case{"Retry", 5, "game", 4, false}, Case{"Map", 5, "map", 5, false},
                         Case{"Retry", 0, "game", 0, true}}) {
        SCOPED_TRACE(std::string(c.button) + " with lives " + std::to_string(c.lives));
        game_.reset();
        Guest(2, std::max(c.lives, 1), 0);
        OpenLevel(2);
        // Lives lost elsewhere while the level runs (the life timer, a pause).
        GuestRecord::User().Life = c.lives;
        PlayTheMove();
        WaitFor("PreFailed/Image/Banner/Buttons/GiveUp");
        Click("PreFailed/Image/Banner/Buttons/GiveUp");
        WaitFor("MenuFailed/Image/" + std::string(c.button));
        EXPECT_EQ(Controller()->gameStatus(), GameState::GameOver);
        ASSERT_EQ(game_->Wait(0.5), SimGame::kOk);  // its opening has ended
        EXPECT_EQ(Label("MenuFailed/Image/FailedDescription"), "You did not reach the score");
        EXPECT_TRUE(Shown("MenuFailed/Image/TargetUnCheck2"));
        Click("MenuFailed/Image/" + std::string(c.button));
        EXPECT_EQ(SceneName(), c.scene);
        EXPECT_EQ(GuestRecord::User().Life, c.livesAfter);
        EXPECT_EQ(Shown("LiveShop"), c.lifeShop);
        if (std::string(c.scene) == "game" && !c.lifeShop) {
            ASSERT_TRUE(Controller());
            EXPECT_EQ(Controller()->currentLevel, 2);
            EXPECT_EQ(Controller()->gameStatus(), GameState::Playing);
            EXPECT_EQ(Controller()->moveID, 0);
        }
    }
}

TEST_F(LevelPopups, ClosingTheSettingsInALevelGoesBackToTheMapAndCostsALife) {
    Guest(1, 5, 0);
    OpenLevel(1);
    Click("PauseButton");
    EXPECT_EQ(Controller()->gameStatus(), GameState::Pause);
    Click("MenuPause/Panel/Settings");
    EXPECT_FALSE(Shown("MenuPause"));
    Click("Settings/Image/Done");
    EXPECT_EQ(SceneName(), "map");
    EXPECT_EQ(GuestRecord::User().Life, 4);
    EXPECT_FALSE(Shown("LogOut"));  // on the map it would ask to log out
}

// Boosts ticked on the level popup are placed when the level starts and spent then; one ticked
// and unticked again stays in the inventory.
TEST_F(LevelPopups, ABoostTickedOnTheLevelPopupIsPlacedInTheLevelAndSpent) {
    Guest(1, 5, 0);
    Platform::PlayerPrefs::SetInt("MulticolorCandy", 1);
    Platform::PlayerPrefs::SetInt("Stripes", 2);
    OpenLevel(1, [this] {
        Click("MenuPlay/Image/Boosters/Boost1");  // the colour bomb
        EXPECT_TRUE(Shown("MenuPlay/Image/Boosters/Boost1/Check"));
        Click("MenuPlay/Image/Boosters/Boost3");  // striped, ticked and unticked
        Click("MenuPlay/Image/Boosters/Boost3");
        EXPECT_FALSE(Shown("MenuPlay/Image/Boosters/Boost3/Check"));
    });
    int bombs = 0, striped = 0;
    for (Items::Item* item : Controller()->field()->GetItems()) {
        bombs += item->currentType == Items::ItemsTypes::MULTICOLOR;
        striped += item->currentType == Items::ItemsTypes::HORIZONTAL_STRIPED ||
                   item->currentType == Items::ItemsTypes::VERTICAL_STRIPED;
    }
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(striped, 0);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("MulticolorCandy"), 0);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("Stripes"), 2);
    EXPECT_FALSE(Platform::GameObject::Find("PrePlayBoosts"));  // handed over, not kept
}

}  // namespace
}  // namespace Toffola::Scripts::GUI
