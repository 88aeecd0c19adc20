#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>

#include "accounts/kt_PortalisDataBase.h"
#include "app/AppOptions.h"
#include "app/LevelFile.h"
#include "app/LevelsCommand.h"
#include "app/SimCommand.h"
#include "app/SimGame.h"
#include "app/WindowScript.h"
#include "board/LevelData.h"
#include "editor/EditCommand.h"
#include "platform/core/Engine.h"
#include "platform/core/RealClock.h"
#include "platform/core/VirtualClock.h"
#include "platform/net/WebClient.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/GameArt.h"
#include "scenes/GameSceneBuilder.h"
#include "scenes/SceneCatalog.h"

namespace {

// Set by SIGINT/SIGTERM; a signal handler can reach nothing else.
volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) {
    stopRequested = 1;
}

int RunGame(const Toffola::App::AppOptions& options) {
    using namespace Toffola::Platform;
    if (!options.common.Apply(std::cerr)) return 2;
    Toffola::Scenes::GameSceneBuilder::Settings scene;
    int level = options.level;
    if (!options.levelFile.empty()) {
        std::string reason;
        auto record = Toffola::App::LevelFile::Read(options.levelFile, reason);
        if (!record) {
            std::cerr << options.levelFile << ": the level cannot be loaded: " << reason
                      << std::endl;
            return 2;
        }
        level = std::max(record->levelNum, 1);
        scene.levelSource = [record](int n) { return Toffola::App::SimGame::PlayCopy(record, n); };
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Outlives the engine, whose objects show its pictures.
    std::optional<Toffola::Scenes::GameArt> art;
    std::unique_ptr<IClock> clock;
    if (options.frameDt > 0)
        clock = std::make_unique<VirtualClock>(options.frameDt);
    else
        clock = std::make_unique<RealClock>();
    Engine engine(std::move(clock));
    WebClient::Instance().AttachTo(engine);
    const bool window = !options.headless || !options.screenshot.empty();
    WindowRunner::Options shown;
    shown.window.fitDisplay = options.width == 0;
    if (options.width > 0) shown.window.width = options.width, shown.window.height = options.height;
    const bool drawing = window && WindowRunner::Attach(engine, shown);
    if (window && !drawing) std::cerr << "no window could be opened; running headless" << std::endl;
    // Painted when there is a window to show it; the fitter repaints it to the window's size.
    if (drawing) art.emplace();
    if (level > 0) {
        scene.art = art ? &*art : nullptr;
        scene.autoplay = options.autoplay;
        Toffola::Scenes::GameSceneBuilder::Build(scene);
        Toffola::Scenes::GameSceneBuilder::OpenLevel(level);
    } else {
        // The whole game from the sign-in screen, against --server or the settings' address.
        if (!options.server.empty())
            Toffola::Accounts::kt_PortalisDataBase::UseServer(options.server);
        Toffola::Scenes::SceneCatalog::OpenMain({art ? &*art : nullptr, nullptr, true});
    }
    if (!options.script.empty()) {
        const int status = Toffola::App::WindowScript::RunFile(engine, options.script, std::cerr);
        if (status != 0) return status;
    }
    if (!options.screenshot.empty()) {
        const int status = WindowRunner::Run(engine, options.screenshot, options.after);
        PlayerPrefs::Flush();
        return status;
    }
    engine.Run([] { return stopRequested == 0; }, options.maxSeconds);
    engine.Quit();
    PlayerPrefs::Flush();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Toffola::App::AppOptions options;
    Toffola::App::LevelsCommand levels;
    Toffola::App::SimCommand sim;
    Toffola::Editor::EditCommand edit;
    CLI::App app{"Toffola: a match-3 puzzle game"};
    // A bad argument is reported in one line, as the tools that run the program read it.
    app.failure_message(
        [](const CLI::App*, const CLI::Error& e) { return std::string(e.what()) + "\n"; });
    options.AddTo(app);
    levels.AddTo(app);
    sim.AddTo(app);
    edit.AddTo(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    if (levels.Chosen()) return levels.Run();
    if (sim.Chosen()) return sim.Run(std::cin, std::cout, std::cerr);
    if (edit.Chosen()) return edit.Run();
    return RunGame(options);
}
