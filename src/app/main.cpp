#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>

#include "accounts/kt_PortalisDataBase.h"
#include "app/AppOptions.h"
#include "app/AutoplayTour.h"
#include "app/LevelFile.h"
#include "app/LevelsCommand.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayWindow.h"
#include "app/ScratchDataDir.h"
#include "app/SimCommand.h"
#include "app/SimGame.h"
#include "app/TickClock.h"
#include "app/WindowScript.h"
#include "board/LevelData.h"
#include "editor/EditCommand.h"
#include "platform/core/Engine.h"
#include "platform/net/WebClient.h"
#include "platform/sdl/Screenshot.h"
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
    std::optional<Toffola::App::Replay> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = Toffola::App::ReplayFile::Load(options.replay, options.levelFile, error);
        if (!replay) {
            std::cerr << error << std::endl;
            return 2;
        }
        level = replay->start.level;
    }
    // A replay is watched on a key-value store of its own: its start state (the boosts owned)
    // never touches the player's saved data.
    std::optional<Toffola::App::ScratchDataDir> scratch;
    if (replay) scratch.emplace();
    // Headless with the built-in player and no level: its tour of the whole game.
    if (options.headless && options.autoplay && level == 0 && !replay && options.script.empty() &&
        options.screenshot.empty()) {
        Toffola::App::AutoplayTour::Settings tour;
        const auto* backend = Toffola::Accounts::kt_PortalisDataBase::Instance();
        tour.server = !options.server.empty() ? options.server
                      : backend               ? backend->PhpHostPath
                                              : std::string();
        tour.outbox = options.outbox;
        tour.levels = options.levels;
        if (options.frameDt > 0) tour.frameDt = options.frameDt;
        const int status = Toffola::App::AutoplayTour::Run(tour, std::cout, std::cerr);
        PlayerPrefs::Flush();
        return status;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Outlives the engine, whose objects show its pictures.
    std::optional<Toffola::Scenes::GameArt> art;
    // Game time in whole ticks (of 1/60 s on the real clock), so that a run's replay keeps each
    // frame's time as a count; a replay is shown paced at its own ticks.
    std::unique_ptr<Toffola::App::TickClock> clock;
    if (replay)
        clock = std::make_unique<Toffola::App::TickClock>(replay->start.tick, false, true);
    else if (options.frameDt > 0)
        clock = std::make_unique<Toffola::App::TickClock>(options.frameDt, false, false);
    else
        clock = std::make_unique<Toffola::App::TickClock>(1.0 / 60.0, true, true);
    Toffola::App::TickClock& ticks = *clock;
    Engine engine(std::move(clock));
    Toffola::App::ReplayRecorder recorder;
    if (!replay)
        recorder.Attach(engine, ticks,
                        {options.levelFile, PlayerPrefs::DataDirectory() / "replays"});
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
        scene.autoplay = options.autoplay && !replay;
        Toffola::Scenes::GameSceneBuilder::Build(scene);
        if (replay)
            Toffola::App::ReplayPlayer::Restore(engine, ticks, replay->start);
        else
            recorder.BeginRun();
        Toffola::Scenes::GameSceneBuilder::OpenLevel(level);
    } else {
        // The whole game from the sign-in screen, against --server or the settings' address.
        if (!options.server.empty())
            Toffola::Accounts::kt_PortalisDataBase::UseServer(options.server);
        Toffola::Scenes::SceneCatalog::OpenMain({art ? &*art : nullptr, nullptr, true});
    }
    if (replay) {
        Toffola::App::ReplayWindow::Options shownReplay;
        shownReplay.pauseAt = options.pauseAt;
        shownReplay.returnWhenPaused = !options.screenshot.empty();
        int status = Toffola::App::ReplayWindow::Run(engine, ticks, *replay, art ? &*art : nullptr,
                                                     shownReplay);
        if (!options.screenshot.empty() && !Screenshot::Write(engine, options.screenshot))
            status = 1;
        engine.Quit();
        return status;
    }
    if (!options.script.empty()) {
        const int status = Toffola::App::WindowScript::RunFile(engine, options.script, std::cerr);
        if (status != 0) return status;
    }
    // The last level run's replay, when asked for, as the program ends.
    auto writeReplay = [&] {
        std::string error;
        if (options.replayOut.empty() || recorder.WriteLast(options.replayOut, error)) return true;
        std::cerr << "--replay-out: " << error << std::endl;
        return false;
    };
    if (!options.screenshot.empty()) {
        const int status = WindowRunner::Run(engine, options.screenshot, options.after);
        PlayerPrefs::Flush();
        return writeReplay() ? status : 2;
    }
    engine.Run([] { return stopRequested == 0; }, options.maxSeconds);
    engine.Quit();
    PlayerPrefs::Flush();
    return writeReplay() ? 0 : 2;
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
