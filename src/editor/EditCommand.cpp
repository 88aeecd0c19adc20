/*
 * Declares the options of the edit subcommand and runs it in one of two modes. Given a bot game's
 * seed, it plays that one game on a level file and prints the result line. Otherwise it works out
 * the level's path, fills an EditorSession, attaches a window to an Engine and runs until the
 * engine stops or a screenshot has been tried. The modes belong together: the session carries this
 * program's own path and shared arguments, with which the bot's games are started as child
 * processes in the first mode.
 */
#include "editor/EditCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include <unistd.h>

#include "app/LevelFile.h"
#include "app/LevelsStats.h"
#include "app/ScratchDataDir.h"
#include "app/SimGame.h"
#include "board/LevelData.h"
#include "board/LoadingManager.h"
#include "editor/EditorSceneBuilder.h"
#include "editor/EditorSession.h"
#include "editor/LevelEditor.h"
#include "level_play/TargetRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RealClock.h"
#include "platform/core/VirtualClock.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "scenes/GameArt.h"

namespace Toffola::Editor {

namespace fs = std::filesystem;

namespace {

// A game of the bot, and the wait for a background run before a screenshot, end by this bound.
constexpr double kMostSeconds = 600;

// Finds the running executable through the Linux /proc link, so the bot's games use the same
// program; on failure the path is empty and nothing is thrown.
std::string ThisProgram() {
    std::error_code ec;
    const auto self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string{} : self.string();
}

// A file of the editor's own for the bot's games to read, removed with it.
class ScratchFile {
  public:
    // The process id in the name keeps two editors running at once from sharing a file. This sets
    // the path and creates no file.
    ScratchFile()
        : path_(
              (fs::temp_directory_path() / ("toffola-edit-" + std::to_string(::getpid()) + ".json"))
                  .string()) {}
    ~ScratchFile() {
        // With an error_code a failure does not throw out of the destructor, and a file that was
        // never written is no error.
        std::error_code ec;
        fs::remove(path_, ec);
    }
    // A copy would remove the file while the other object still refers to it.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

void EditCommand::AddTo(CLI::App& app) {
    edit_ = app.add_subcommand("edit", "The level editor");
    common_.AddTo(*edit_);
    auto* number =
        edit_->add_option("level", level_, "Shipped level to edit")->check(CLI::Range(1, 100000));
    edit_->add_option("--file", file_, "Level record to edit (made when missing)")
        ->excludes(number);
    auto* wide = edit_->add_option("--width", width_, "Window width")->check(CLI::Range(64, 8192));
    auto* high =
        edit_->add_option("--height", height_, "Window height")->check(CLI::Range(64, 8192));
    // The parser refuses one dimension without the other.
    wide->needs(high);
    high->needs(wide);
    edit_->add_option("--frame-dt", frameDt_, "Seconds of game time per frame (virtual clock)")
        ->check(CLI::Range(0.001, 1.0));
    edit_->add_flag("--bot", bot_, "Start the bot's games on the level when it opens");
    edit_->add_option("--games", games_, "Games the bot plays (seeds 1 to N)")
        ->check(CLI::Range(1, 1000));
    edit_->add_option("--jobs", jobs_, "Bot games played at once")->check(CLI::Range(1, 64));
    edit_->add_option("--screenshot", screenshot_,
                      "Write a PNG of the window (after the bot's games, with --bot) and exit");
    edit_->add_option("--after", after_, "Seconds before the screenshot")
        ->check(CLI::NonNegativeNumber);
    // Started by the editor itself, one process a game.
    edit_->add_option("--bot-game", botGame_, "")->group("")->check(CLI::Range(1, 1000000));
}

bool EditCommand::Chosen() const {
    return edit_ != nullptr && edit_->parsed();
}

// The option's range starts at 1, so a value of 0 or less cannot have come from the command line.
int EditCommand::Run() {
    return botGame_ > 0 ? PlayOneGame() : RunEditor();
}

int EditCommand::PlayOneGame() {
    if (!common_.Apply(std::cerr)) return 2;
    // Declared outside the condition so that the scratch directory lasts until the game is over.
    std::optional<App::ScratchDataDir> scratch;
    if (common_.dataDir.empty()) scratch.emplace();
    // Standard output has to carry the result line alone, because BotRun parses it from its first
    // character.
    Platform::Log::SetConsoleOutput(false);
    std::string reason;
    auto record = App::LevelFile::Read(file_, reason);
    if (!record) {
        std::cerr << file_ << ": the level cannot be loaded: " << reason << std::endl;
        return 2;
    }
    // A stream with a null buffer discards what is written to it, which keeps the game's own
    // report out of the result.
    std::ostream none(nullptr);
    const auto game =
        App::LevelsStats::PlayGame(std::max(record->levelNum, 1), botGame_, none, record);
    // Moves left mean something for a level limited by moves: a limit of 30 with 22 played gives
    // 8, while other limits report 0.
    const bool moves = record->limitType == Scripts::Level::LIMIT::MOVES;
    std::cout << BotRun::ResultLine(game.won, moves ? record->limit - game.moves : 0, game.stars,
                                    game.status)
              << std::flush;
    // A lost game ends with 0 as well. The outcome is in the printed line, and BotRun takes any
    // other exit status for a crash.
    return 0;
}

int EditCommand::RunEditor() {
    using namespace Platform;
    if (!common_.Apply(std::cerr)) return 2;
    // Fills the table of target kinds before a level is opened, since target objects are created
    // by name from it.
    Scripts::TargetScripts::TargetRegistry::Register();
    std::string path = file_;
    int number = level_;
    if (path.empty()) {
        const auto root = Resources::Root();
        if (root.empty()) {
            std::cerr << "edit: no Resources folder found; pass --file or --resources" << std::endl;
            return 2;
        }
        // With neither a file nor a number given, the path is that of the level after the last: if
        // GetLastLevelNum returns 50, Level_51.json.
        if (number == 0) number = Scripts::System::LoadingManager::GetLastLevelNum() + 1;
        path = (root / "Levels" / ("Level_" + std::to_string(number) + ".json")).string();
    }
    if (fs::is_directory(path)) {
        std::cerr << "edit: " << path << " is a folder, not a level record" << std::endl;
        return 2;
    }
    auto catalogue = Scripts::Level::TargetEditorScriptable::Load();
    EditorSession session{LevelDocument(catalogue)};
    if (catalogue) session.targets = catalogue->targets;
    // Problems found while opening are printed but do not end the command, so the editor still
    // comes up.
    if (!session.document.Open(path, std::max(number, 1)))
        for (const auto& p : session.document.openProblems())
            std::cerr << p.Format(path) << std::endl;
    session.palette = ItemPalette::Load();
    session.program = ThisProgram();
    // Passed on so that the bot's games read the same resources as the editor.
    if (!common_.resources.empty()) session.programArgs = {"--resources", common_.resources};
    session.botGames = games_;
    session.botJobs = jobs_;
    ScratchFile botFile;
    session.botFile = botFile.path();
    std::optional<App::ScratchDataDir> scratch;
    if (common_.dataDir.empty()) scratch.emplace();

    // Outlives the engine, whose objects show its pictures.
    std::optional<Scenes::GameArt> art;
    std::unique_ptr<IClock> clock;
    // A positive step selects the virtual clock, which moves game time by that amount each frame
    // however long the frame really takes.
    if (frameDt_ > 0)
        clock = std::make_unique<VirtualClock>(frameDt_);
    else
        clock = std::make_unique<RealClock>();
    Engine engine(std::move(clock));
    WindowRunner::Options shown;
    shown.window.width = width_;
    shown.window.height = height_;
    if (!WindowRunner::Attach(engine, shown)) {
        std::cerr << "edit: no window could be opened" << std::endl;
        return 2;
    }
    // Filled once the window is attached, although declared earlier for the order of destruction.
    // The session keeps a plain pointer to it.
    art.emplace();
    session.art = &*art;
    EditorSceneBuilder::Register(session);
    EditorSceneBuilder::Build(session);
    if (bot_) {
        // One frame passes first so that the scene just built can start before LevelEditor::THIS
        // is looked up.
        engine.RunFrame();
        if (LevelEditor::THIS) LevelEditor::THIS->RunBot();
    }
    if (!screenshot_.empty()) {
        // Lets the requested time pass, then waits for the bot within the bound; when no run is
        // under way that wait has nothing to wait for. The extra frame lets the final totals reach
        // the picture.
        engine.RunFor(after_);
        engine.RunUntil([&session] { return !session.bot.running(); }, kMostSeconds);
        engine.RunFrame();
        const bool written = Screenshot::Write(engine, screenshot_);
        session.bot.Stop();
        return written ? 0 : 1;
    }
    engine.Run([] { return true; });
    // Needed before returning: botFile is declared after session and so destroyed before it, and
    // the games reading that file must have ended by then.
    session.bot.Stop();
    engine.Quit();
    // Comes after Quit so that preferences set while quitting are stored too.
    PlayerPrefs::Flush();
    return 0;
}

}  // namespace Toffola::Editor
