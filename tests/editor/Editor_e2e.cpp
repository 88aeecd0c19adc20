#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "board/BlockKinds.h"
#include "board/LevelChecker.h"
#include "editor/EditorSceneBuilder.h"
#include "editor/EditorSession.h"
#include "editor/LevelEditor.h"
#include "level_play/GameState.h"
#include "level_play/LevelManager.h"
#include "level_play/TargetRegistry.h"
#include "monetisation/AdCardView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/GameArt.h"
#include "tests/platform/support/OwnDisplay.h"
#include "tests/scenes/support/ScreenTempDir.h"
#include "tests/scenes/support/SdlEvents.h"
#include "tests/server/support/ChildProcess.h"

namespace Toffola::Editor {
namespace {

constexpr const char* kAdvertClose = Scripts::Monetisation::AdCardView::kClosePath;

namespace fs = std::filesystem;
using Platform::GameObject;
using Scripts::Items::ItemsTypes;
using Scripts::Level::GameState;
using Scripts::Level::IntVector2;
using Scripts::Level::LevelManager;
using Scripts::Level::SquareTypes;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The editor in the real window on a display (Xvfb in the test run), on the virtual clock: the
// mouse and the keys go through SDL's own event queue. The bot's games and the simulator are the
// toffola program itself.
class EditorWindow : public testing::Test {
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
        options.window.width = 1280;
        options.window.height = 800;
        ASSERT_TRUE(Platform::WindowRunner::Attach(engine_, options));
        renderer_ = dynamic_cast<Platform::SdlRenderer*>(&engine_.renderer());
        ASSERT_NE(renderer_, nullptr);
        ASSERT_FALSE(renderer_->window().offscreen()) << "a window opens on the display";
        player_.emplace(engine_, *renderer_);
        art_.emplace();

        auto catalogue = Scripts::Level::TargetEditorScriptable::Load();
        session_.emplace(LevelDocument(catalogue));
        session_->targets = catalogue->targets;
        ASSERT_TRUE(session_->document.Open(saved_.string(), 1)) << "a new file";
        session_->palette = ItemPalette::Load();
        session_->art = &*art_;
        session_->program = TOFFOLA_BINARY;
        session_->programArgs = {"--resources", root_.string()};
        session_->botFile = dir_.File("bot.json");
        session_->botGames = 6;
        session_->botJobs = 3;
        EditorSceneBuilder::Register(*session_);
        EditorSceneBuilder::Build(*session_);
        engine_.RunFrame();
        ASSERT_NE(LevelEditor::THIS, nullptr);
    }
    void TearDown() override {
        if (session_) session_->bot.Stop();
        Platform::Log::SetConsoleOutput(console_);
        Platform::PlayerPrefs::SetDataDirectory({});
        Platform::Resources::SetRoot({});
    }

    // The shipped resources in a folder of the test's own, with no level but the catalogue.
    void MakeResources() {
        const fs::path shipped = fs::path(TOFFOLA_SOURCE_DIR) / "Resources";
        fs::create_directories(root_ / "Levels");
        for (const char* folder : {"Blocks", "Items", "Settings", "Localization"})
            fs::copy(shipped / folder, root_ / folder, fs::copy_options::recursive);
        fs::copy_file(shipped / "Levels/TargetEditorScriptable.json",
                      root_ / "Levels/TargetEditorScriptable.json");
        Platform::Resources::SetRoot(root_);
        ASSERT_TRUE(Scripts::Blocks::BlockKinds::Load().empty());
        Scripts::TargetScripts::TargetRegistry::Register();
    }

    LevelDocument& Doc() { return session_->document; }
    const Scripts::Level::FieldData& Field() { return Doc().level().fields[0]; }

    // Clicks the panel's button `name`, as the player does.
    void Press(const std::string& name, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Platform::Button* found = nullptr;
            if (auto* canvas = GameObject::Find("EditorCanvas"))
                for (auto* b : canvas->GetComponentsInChildren<Platform::Button>())
                    if (b->gameObject()->name == name) found = b;
            ASSERT_NE(found, nullptr) << "no button " << name;
            player_->Click(found);
        }
    }
    // `key` pressed while Ctrl is held.
    void Chord(int key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(renderer_->window().window());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_LCTRL;
        SDL_PushEvent(&e);
        engine_.RunFrame();
        player_->Key(key);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        engine_.RunFrame();
    }
    void ClickCell(int col, int row) { player_->Click(LevelEditor::THIS->CellOnScreen(col, row)); }
    bool Until(const std::function<bool()>& done, double seconds = 30.0) {
        return engine_.RunUntil(done, seconds);
    }
    // The editor's scene is built again, its panel drawn.
    bool BackInTheEditor() {
        return Until([] {
            return LevelEditor::THIS != nullptr && GameObject::Find("EditorCanvas/Panel/Save");
        });
    }
    static GameState State() {
        return LevelManager::THIS ? LevelManager::THIS->gameStatus() : GameState::Map;
    }

    // The window shows a picture, not a blank frame.
    void Shoot(const std::string& name) {
        const std::string path = dir_.File(name);
        ASSERT_TRUE(Platform::Screenshot::Write(engine_, path));
        const Platform::Bitmap shot = Platform::PngFile::Read(path);
        ASSERT_EQ(shot.width(), 1280);
        EXPECT_GT(shot.CountColors(500), 100);
    }

    Testing::OwnDisplay display_;
    Testing::ScreenTempDir dir_;
    fs::path root_ = dir_.File("resources");
    fs::path saved_ = dir_.File("made.json");
    Platform::Engine engine_;
    Platform::SdlRenderer* renderer_ = nullptr;
    std::optional<Testing::SdlEvents> player_;
    std::optional<Scenes::GameArt> art_;
    std::optional<EditorSession> session_;
    bool console_ = true;
};

TEST_F(EditorWindow, ALevelBuiltWithTheMouseIsSavedLoadsPassesTheCheckerAndPlays) {
    // A 5 x 5 field with a corner cut away, a rock that items pass through a teleport, an
    // enter square where the cut leaves the column open, and a striped item.
    Press("RowsLess", 4);
    Press("ColsLess", 4);
    ASSERT_EQ(Field().maxRows, 5);
    ASSERT_EQ(Field().maxCols, 5);
    Press("Square/NONE");
    ClickCell(4, 0);
    Press("Enter");
    ClickCell(4, 1);
    Press("Obstacle/SolidBlock");
    ClickCell(2, 2);
    Press("Teleport");
    ClickCell(2, 1);
    ClickCell(2, 3);
    Press("Color/3");
    Press("Item/HORIZONTAL_STRIPED");
    ClickCell(0, 3);
    Press("LimitMore", 2);

    EXPECT_EQ(Field().GetCell(0, 4)->block, SquareTypes::NONE);
    EXPECT_TRUE(Field().GetCell(1, 4)->enterSquare);
    EXPECT_EQ(Field().GetCell(2, 2)->obstacle, SquareTypes::SolidBlock);
    EXPECT_EQ(Field().GetCell(1, 2)->teleportCoordinatesLinked, (IntVector2{2, 3}));
    ASSERT_TRUE(Field().GetCell(3, 0)->item);
    EXPECT_EQ(Field().GetCell(3, 0)->item->ItemType, ItemsTypes::HORIZONTAL_STRIPED);
    EXPECT_EQ(Field().GetCell(3, 0)->item->Color, 3);
    EXPECT_EQ(Doc().level().limit, 27);
    EXPECT_TRUE(Doc().problems().empty()) << Doc().problems().front().Describe();
    Shoot("built.png");

    // Undo takes the last step back, redo puts it again.
    Press("Undo");
    EXPECT_EQ(Doc().level().limit, 26);
    Press("Redo");
    EXPECT_EQ(Doc().level().limit, 27);

    Press("Save");
    ASSERT_TRUE(fs::exists(saved_)) << session_->message;
    EXPECT_EQ(Read(saved_), Doc().text());
    EXPECT_FALSE(Doc().dirty());

    // The saved record loads and the level checker passes it.
    const auto catalogue = Scripts::Level::TargetEditorScriptable::Load();
    const auto problems = Scripts::Level::LevelChecker::CheckText(Read(saved_), 1, &*catalogue);
    EXPECT_TRUE(problems.empty()) << problems.front().Describe();

    // The simulator plays it: a board dump, then the bot's own game on it.
    const auto script = dir_.File("script.txt");
    std::ofstream(script) << "dump\n";
    {
        Server::Testing::ChildProcess sim({TOFFOLA_BINARY, "sim", "--resources", root_.string(),
                                           "--level-file", saved_.string(), "--script", script},
                                          dir_.File("sim-err.txt"));
        std::string board, end;
        while (auto line = sim.ReadLine(60000)) {
            if (line->find("\"event\":\"board\"") != std::string::npos) board = *line;
            if (line->find("\"event\":\"end\"") != std::string::npos) end = *line;
        }
        EXPECT_EQ(sim.WaitExit(60000), 0) << Read(dir_.File("sim-err.txt"));
        EXPECT_NE(board.find("\"cols\":5,\"rows\":5"), std::string::npos) << board;
        EXPECT_NE(board.find("\"c\":4,\"r\":0,\"square\":\"NONE\""), std::string::npos) << board;
        EXPECT_FALSE(end.empty());
    }

    // Three plain items of one colour side by side (two painted with one drag) match before the
    // first move: the checker marks it, and the save waits for a second one meanwhile.
    const std::string good = Read(saved_);
    Press("Item/NONE");
    player_->Drag(LevelEditor::THIS->CellOnScreen(1, 4), LevelEditor::THIS->CellOnScreen(2, 4));
    ClickCell(3, 4);
    for (int col = 1; col <= 3; ++col)
        ASSERT_TRUE(Field().GetCell(4, col)->item) << "column " << col;
    ASSERT_FALSE(Doc().problems().empty());
    EXPECT_EQ(Doc().problems().front().row, 4);
    Press("Undo");
    EXPECT_FALSE(Field().GetCell(4, 3)->item) << "the click was a step of its own";
    EXPECT_TRUE(Field().GetCell(4, 2)->item) << "the drag was one step";
    Press("Redo");
    Press("Save");
    EXPECT_EQ(Read(saved_), good) << session_->message;
    auto* save = GameObject::Find("EditorCanvas/Panel/Save/Text");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->GetComponent<Platform::Text>()->text, "Save anyway");
    Press("Save");
    EXPECT_EQ(Read(saved_), Doc().text());
}

TEST_F(EditorWindow, APlayTestReturnsToTheEditorWhereItWasAndTheBotRunsBesideIt) {
    Press("ColsLess", 2);
    // The keys: Ctrl+Z, Ctrl+Y, Ctrl+S.
    Chord(SDLK_z);
    EXPECT_EQ(Field().maxCols, 8);
    Chord(SDLK_y);
    EXPECT_EQ(Field().maxCols, 7);
    Chord(SDLK_s);
    EXPECT_EQ(Read(saved_), Doc().text()) << session_->message;
    Press("Fall/Up");
    const std::string text = Doc().text();

    // P plays the level as it is now in the same window; Tab comes back.
    player_->Key(SDLK_p);
    ASSERT_TRUE(Until([] { return State() == GameState::Playing; }));
    EXPECT_EQ(LevelManager::THIS->field()->fieldData.maxCols, 7);
    player_->Key(SDLK_TAB);
    ASSERT_TRUE(BackInTheEditor());
    EXPECT_EQ(Doc().text(), text);
    EXPECT_EQ(session_->tool.kind, EditTool::Kind::Fall) << "the tool chosen is kept";
    EXPECT_TRUE(Doc().CanUndo()) << "so is the history";

    // The level screen's Quit ends the play-test, not the program.
    Press("Play");
    ASSERT_TRUE(Until([] { return State() == GameState::Playing; }));
    player_->Key(SDLK_ESCAPE);
    auto* quit = GameObject::Find("CanvasGlobal/MenuPause/Panel/Quit");
    ASSERT_NE(quit, nullptr);
    player_->Click(quit->GetComponent<Platform::Button>());
    ASSERT_TRUE(BackInTheEditor());
    EXPECT_FALSE(engine_.quitRequested());
    // Quitting a level asks for an interstitial, which may come over the editor once loaded;
    // it is closed as a player would before the editor is used again.
    if (Until([] { return GameObject::Find(kAdvertClose) != nullptr; }, 3.0))
        player_->Click(GameObject::Find(kAdvertClose)->GetComponent<Platform::Button>());

    // The bot's games run while the editor goes on taking clicks.
    Press("Bot");
    ASSERT_TRUE(session_->bot.running());
    Press("TutorialMore");
    EXPECT_EQ(Doc().level().selectedTutorial, 1);
    ASSERT_TRUE(Until([this] { return !session_->bot.running(); }, 100000));
    const auto& r = session_->bot.summary();
    EXPECT_EQ(r.done, 6);
    EXPECT_EQ(r.crashes, 0) << r.lastCrash;
    EXPECT_EQ(r.wins + r.losses + r.stalled, 6);
    engine_.RunFrame();
    auto* result = GameObject::Find("EditorCanvas/StatusPanel/BotResult");
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->GetComponent<Platform::Text>()->text.find("Bot: 6/6 games"),
              std::string::npos)
        << result->GetComponent<Platform::Text>()->text;
    Shoot("bot.png");
}

}  // namespace
}  // namespace Toffola::Editor
