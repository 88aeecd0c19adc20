#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/SimGame.h"
#include "app/SimScript.h"
#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "level_play/HandTutorial.h"
#include "level_play/LevelManager.h"
#include "monetisation/WalletBanner.h"
#include "platform/core/GameObject.h"
#include "tests/app/support/ShippedGameTest.h"

namespace Toffola::Tests {
namespace {

using App::SimGame;
using Scripts::Level::GameState;
using json = nlohmann::json;

// The simulator plays the game scene the window plays, tutorial presenter included.
class SimTutorialTest : public ShippedGameTest {
  protected:
    void TearDown() override {
        game_.reset();
        ShippedGameTest::TearDown();
    }

    SimGame& Start(int level) {
        SimGame::Settings settings;
        settings.level = level;
        game_ = std::make_unique<SimGame>(settings, out_, err_);
        EXPECT_EQ(game_->Start(), SimGame::kOk) << err_.str();
        return *game_;
    }
    GameState State() const { return game_->Controller()->gameStatus(); }
    static Scripts::Level::HandTutorial* Hand() {
        auto* hand = Platform::GameObject::Find("Hand");
        return hand ? hand->GetComponent<Scripts::Level::HandTutorial>() : nullptr;
    }
    // The states the run reported, in order.
    std::vector<std::string> States() const {
        std::vector<std::string> states;
        std::istringstream lines(out_.str());
        for (std::string line; std::getline(lines, line);)
            if (auto j = json::parse(line); j["event"] == "state") states.push_back(j["state"]);
        return states;
    }

    std::ostringstream out_, err_;
    std::unique_ptr<SimGame> game_;
};

// Shipped level 1 teaches a simple match: Tutorial is kept, with only the hand's item taking a
// touch, until the player makes a move with it.
TEST_F(SimTutorialTest, Level1KeepsTheTutorialUntilTheFirstAcceptedTouch) {
    SimGame& game = Start(1);
    EXPECT_EQ(State(), GameState::Tutorial);
    ASSERT_EQ(game.Wait(4.0), SimGame::kOk);
    EXPECT_EQ(State(), GameState::Tutorial) << "no touch, no play";
    EXPECT_EQ(States().back(), "Tutorial");
    ASSERT_NE(Platform::GameObject::Find("Tutorial"), nullptr) << "the overlay is shown";
    auto* hand = Hand();
    ASSERT_TRUE(hand && hand->tipItem);
    EXPECT_TRUE(game.Controller()->tutorialTime);
    const Scripts::Blocks::Square* tip = hand->tipItem->square.Get();
    ASSERT_NE(tip, nullptr);
    // The hand slides toward the partner: one square along its direction (rows grow downward).
    const int col = tip->col + static_cast<int>(std::lround(hand->vDirection.x));
    const int row = tip->row - static_cast<int>(std::lround(hand->vDirection.y));

    // Any other item refuses the touch: nothing is spent and the tutorial stays.
    const int other = tip->col == 0 ? 8 : 0;
    ASSERT_EQ(game.Swap(other, 8, other, 7), SimGame::kOk);
    EXPECT_FALSE(game.LastSwapAccepted());
    EXPECT_EQ(game.Controller()->moveID, 0);
    EXPECT_EQ(State(), GameState::Tutorial);
    EXPECT_NE(Platform::GameObject::Find("Tutorial"), nullptr);

    // The hand's move is taken: the overlay goes and play starts.
    ASSERT_EQ(game.Swap(tip->col, tip->row, col, row), SimGame::kOk);
    EXPECT_TRUE(game.LastSwapAccepted());
    EXPECT_EQ(Platform::GameObject::Find("Tutorial"), nullptr);
    EXPECT_FALSE(game.Controller()->tutorialTime);
    EXPECT_NE(State(), GameState::Tutorial);
    const auto states = States();
    EXPECT_EQ(std::count(states.begin(), states.end(), "Playing"), 1)
        << "Playing first comes with the accepted touch";
}

// The tutorial's caption lies at the bottom of the screen where the advertising banner is: the
// banner keeps away while the tutorial shows and comes back when the level is paused. A level
// opened by itself has its banner as one reached from the map does.
TEST_F(SimTutorialTest, TheAdvertisingBannerKeepsOffTheTutorialAndComesBackOnPause) {
    SimGame& game = Start(1);
    ASSERT_EQ(game.Wait(1.0), SimGame::kOk);  // the banner has loaded
    ASSERT_EQ(State(), GameState::Tutorial);
    auto* wallet = Scripts::Monetisation::WalletBanner::Find();
    ASSERT_TRUE(wallet && wallet->banner());
    EXPECT_EQ(Platform::GameObject::Find("CanvasAds/Banner"), nullptr);
    game.Controller()->gameStatus(GameState::Pause);
    ASSERT_EQ(game.Wait(0.1), SimGame::kOk);
    EXPECT_NE(Platform::GameObject::Find("CanvasAds/Banner"), nullptr);
}

// A level without a tutorial is played at once, as before.
TEST_F(SimTutorialTest, ALevelWithoutATutorialStartsInPlay) {
    Start(7);
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(Platform::GameObject::Find("Tutorial"), nullptr);
}

}  // namespace
}  // namespace Toffola::Tests
