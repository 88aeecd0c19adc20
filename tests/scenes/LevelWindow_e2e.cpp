#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "level_play/GameState.h"
#include "level_play/LevelEnd.h"
#include "level_play/LevelManager.h"
#include "monetisation/AdCardView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/GameArt.h"
#include "scenes/GameSceneBuilder.h"
#include "tests/platform/support/OwnDisplay.h"
#include "tests/scenes/support/FixtureLevels.h"
#include "tests/scenes/support/ScreenTempDir.h"
#include "tests/scenes/support/SdlEvents.h"

namespace Toffola::Scenes {
namespace {

constexpr const char* kAdvertClose = Scripts::Monetisation::AdCardView::kClosePath;

using Platform::GameObject;
using Scripts::Level::GameState;
using Scripts::Level::LevelManager;

// A level played to its end in the real window on a display (Xvfb in the test run), on the
// virtual clock: the mouse and the keys go through SDL's own event queue. The levels are the
// quick fixtures: level 1 is won by its one move (three stars at 30 points), level 2 is lost by
// it (one move, a score it cannot reach).
class LevelWindow : public testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "no DISPLAY: the window test needs Xvfb";
        MakeResources();
        Platform::PlayerPrefs::SetDataDirectory(dir_.File("data"));
        console_ = Platform::Log::consoleOutput();
        Platform::Log::SetConsoleOutput(false);
        Platform::WindowRunner::Options options;
        options.sound = false;
        options.window.width = 540;
        options.window.height = 960;
        ASSERT_TRUE(Platform::WindowRunner::Attach(engine_, options));
        renderer_ = dynamic_cast<Platform::SdlRenderer*>(&engine_.renderer());
        ASSERT_NE(renderer_, nullptr);
        ASSERT_FALSE(renderer_->window().offscreen()) << "a window opens on the display";
        player_.emplace(engine_, *renderer_);
        art_.emplace(60.0f, 0.75f);
        GameSceneBuilder::Settings settings;
        settings.art = &*art_;
        GameSceneBuilder::Build(settings);
    }
    void TearDown() override {
        Platform::Log::SetConsoleOutput(console_);
        Platform::PlayerPrefs::SetDataDirectory({});
        Platform::Resources::SetRoot({});
    }

    // The shipped resources with the fixture levels as the only levels.
    void MakeResources() {
        Testing::UseFixtureLevels(dir_.File("resources"), {"quick_win.json", "quick_loss.json"});
    }

    LevelManager* Controller() const { return LevelManager::THIS; }
    GameState State() const { return Controller() ? Controller()->gameStatus() : GameState::Map; }

    // Opens level `n` and runs until it can be played.
    void Open(int n) {
        GameSceneBuilder::OpenLevel(n);
        ASSERT_TRUE(Until([this] { return State() == GameState::Playing; }));
    }
    bool Until(const std::function<bool()>& done, double seconds = 30.0) {
        return engine_.RunUntil(done, seconds);
    }

    // Where the camera shows the square (col, row) of the active field.
    Platform::Vector2 SquareOnScreen(int col, int row) const {
        auto* square = Controller()->field()->GetSquare(col, row);
        const auto p =
            Platform::Camera::main()->WorldToScreenPoint(square->transform()->position());
        return {p.x, p.y};
    }

    // The fixtures' one move: the item at (2, 4) up into (2, 3) lines up three on row 3.
    void PlayTheMove() {
        const int moves = Controller()->moveID;
        const auto from = SquareOnScreen(2, 4);
        const auto to = SquareOnScreen(2, 3);
        player_->Drag(from, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        ASSERT_TRUE(Until([&] { return Controller()->moveID > moves; }, 5.0))
            << "the drag was taken as a swap";
    }

    // The popup `name` of the menus, or the pause panel under "CanvasGlobal", shown.
    static GameObject* Popup(const std::string& name) {
        if (GameObject* popup = GameObject::Find("CanvasMenus/Menus/" + name)) return popup;
        return GameObject::Find("CanvasGlobal/" + name);
    }
    // The shown control `name` on the popup's panel ("Image" for the menus' popups).
    static GameObject* Part(GameObject* popup, const std::string& name) {
        for (const char* panel : {"Image/", "Panel/", "Image/Banner/Buttons/"})
            if (auto* t = popup->transform()->Find(panel + name);
                t && t->gameObject()->activeInHierarchy())
                return t->gameObject();
        return nullptr;
    }
    static Platform::Button* ButtonOf(GameObject* popup, const std::string& name) {
        GameObject* part = Part(popup, name);
        return part ? part->GetComponent<Platform::Button>() : nullptr;
    }
    static std::string Label(GameObject* popup, const std::string& name) {
        GameObject* part = Part(popup, name);
        auto* text = part ? part->GetComponent<Platform::Text>() : nullptr;
        return text ? text->text : std::string{};
    }

    // The window shows a picture, not a blank frame.
    void Shoot(const std::string& name) {
        const std::string path = dir_.File(name);
        ASSERT_TRUE(Platform::Screenshot::Write(engine_, path));
        const Platform::Bitmap shot = Platform::PngFile::Read(path);
        ASSERT_EQ(shot.width(), 540);
        EXPECT_GT(shot.CountColors(500), 100);
    }

    Testing::OwnDisplay display_;
    Testing::ScreenTempDir dir_;
    Platform::Engine engine_;
    Platform::SdlRenderer* renderer_ = nullptr;
    std::optional<Testing::SdlEvents> player_;
    std::optional<GameArt> art_;
    bool console_ = true;
};

TEST_F(LevelWindow, AWonLevelShowsItsResultAndNextPlaysTheNextOneToALossAndARetry) {
    Open(1);
    PlayTheMove();
    // The end sequence runs (the moves left become striped items and go off), then the
    // complete menu presents the stars and counts the score up.
    ASSERT_TRUE(Until([] { return Popup("MenuComplete") != nullptr; }));
    EXPECT_EQ(State(), GameState::Win);
    GameObject* won = Popup("MenuComplete");
    EXPECT_EQ(Controller()->stars, 3);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt(Scripts::Level::LevelEnd::StarsKey(1)), 3);
    engine_.RunFor(2.0);
    for (const char* star : {"Star1", "Star2", "Star3"})
        EXPECT_NE(Part(won, star), nullptr) << star;
    EXPECT_EQ(Label(won, "Score"), std::to_string(LevelManager::Score));
    Shoot("won.png");

    auto* next = ButtonOf(won, "Next");
    ASSERT_TRUE(next && next->gameObject()->activeInHierarchy());
    player_->Click(next);
    ASSERT_TRUE(Until([this] { return State() == GameState::Playing; }));
    EXPECT_EQ(Controller()->currentLevel, 2);
    EXPECT_EQ(Popup("MenuComplete"), nullptr) << "a fresh scene";
    // The interstitial the next button asked for shows over the board; the player closes it.
    ASSERT_TRUE(Until([] { return GameObject::Find(kAdvertClose) != nullptr; }));
    player_->Click(GameObject::Find(kAdvertClose)->GetComponent<Platform::Button>());

    // Out of moves: the continue offer; given up, the failed menu says why.
    PlayTheMove();
    ASSERT_TRUE(Until([] { return Popup("PreFailed") != nullptr; }));
    EXPECT_EQ(State(), GameState::PreFailed);
    engine_.RunFor(1.0);
    Shoot("offer.png");
    player_->Click(ButtonOf(Popup("PreFailed"), "GiveUp"));
    ASSERT_TRUE(Until([] { return Popup("MenuFailed") != nullptr; }));
    EXPECT_EQ(State(), GameState::GameOver);
    GameObject* lost = Popup("MenuFailed");
    engine_.RunFor(1.0);
    EXPECT_EQ(Label(lost, "FailedDescription"), "You did not reach the score");
    EXPECT_EQ(ButtonOf(lost, "Next"), nullptr);
    Shoot("lost.png");

    player_->Click(ButtonOf(lost, "Retry"));
    ASSERT_TRUE(Until([this] { return State() == GameState::Playing; }));
    EXPECT_EQ(Controller()->currentLevel, 2);
    EXPECT_EQ(Controller()->moveID, 0);
    EXPECT_EQ(LevelManager::Score, 0);
}

TEST_F(LevelWindow, EscapePausesAndThePanelResumesRetriesAndQuits) {
    Open(1);
    player_->Key(SDLK_ESCAPE);
    ASSERT_NE(Popup("MenuPause"), nullptr);
    EXPECT_EQ(State(), GameState::Pause);
    Shoot("paused.png");
    // While paused the board takes no touch.
    const auto from = SquareOnScreen(2, 4);
    const auto to = SquareOnScreen(2, 3);
    player_->Drag(from, {from.x, (from.y + to.y) / 2});
    engine_.RunFor(0.5);
    EXPECT_EQ(Controller()->moveID, 0);

    player_->Click(ButtonOf(Popup("MenuPause"), "Resume"));
    EXPECT_EQ(Popup("MenuPause"), nullptr);
    EXPECT_EQ(State(), GameState::Playing);
    // Escape again closes the panel as its button does.
    player_->Key(SDLK_ESCAPE);
    ASSERT_NE(Popup("MenuPause"), nullptr);
    player_->Key(SDLK_ESCAPE);
    EXPECT_EQ(Popup("MenuPause"), nullptr);
    EXPECT_EQ(State(), GameState::Playing);

    // Retry plays the level again in a fresh scene.
    Platform::Ref<LevelManager> first(Controller());
    player_->Key(SDLK_ESCAPE);
    player_->Click(ButtonOf(Popup("MenuPause"), "Retry"));
    ASSERT_TRUE(Until([this] { return State() == GameState::Playing; }));
    EXPECT_FALSE(first);
    EXPECT_EQ(Controller()->currentLevel, 1);
    player_->Key(SDLK_ESCAPE);
    ASSERT_NE(Popup("MenuPause"), nullptr);
    player_->Click(ButtonOf(Popup("MenuPause"), "Quit"));
    EXPECT_TRUE(engine_.quitRequested());
}

}  // namespace
}  // namespace Toffola::Scenes
