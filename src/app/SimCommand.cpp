/*
 * Turns the `sim` command line into one headless run and its exit status. AddTo binds the options
 * to the public members, Run refuses combinations the parser does not rule out, and Simulate reads
 * the script or replay, loads the level once as a trial and checks the script against it. Play
 * then builds the SimGame and runs it. Input found bad before that prints its reason to `err` and
 * returns kBadInput with no game built; the main and map scenes skip the trial, as no level is
 * chosen yet.
 */
#include "app/SimCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/LevelFile.h"
#include "app/ReplayFile.h"
#include "app/ScratchDataDir.h"
#include "app/SimCommandTable.h"
#include "app/SimGame.h"
#include "app/SimScript.h"
#include "board/LoadingManager.h"
#include "level_play/TargetRegistry.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"

namespace Toffola::App {

// CLI11 writes the parsed values straight into the bound members, so this object must stay in
// place until the parse is done. An option that is not given leaves its member's default.
void SimCommand::AddTo(CLI::App& app) {
    sim_ =
        app.add_subcommand("sim", "Play a level headless on a virtual clock, driven by a script");
    common.AddTo(*sim_);
    auto* byNumber = sim_->add_option("--level", level, "Number of the shipped level to play")
                         ->check(CLI::PositiveNumber);
    sim_->add_option("--level-file", levelFile, "Level record to play")->excludes(byNumber);
    sim_->add_option("--scene", scene, "Scene to start in")
        ->check(CLI::IsMember({"game", "main", "map"}));
    sim_->add_option("--server", server, "Base URL of the backend");
    sim_->add_option("--seed", seed, "Seed of the random source");
    auto* scripted = sim_->add_option("--script", script, "Script file, or - for standard input");
    // A level file may go with a replay: ReadReplay hands both to the loader. A script or a level
    // number may not, since the replay brings its own input and level.
    sim_->add_option("--replay", replay, "Replay file to play instead of a script")
        ->excludes(scripted)
        ->excludes(byNumber);
    sim_->add_option("--replay-out", replayOut, "Write the last level run's replay to this file");
    sim_->add_option("--frame-dt", frameDt, "Seconds of game time per frame")
        ->check(CLI::PositiveNumber);
    sim_->add_option("--max-seconds", maxSeconds, "Bound of every wait, in game seconds")
        ->check(CLI::PositiveNumber);
    sim_->footer(SimCommandTable::Help());
}

bool SimCommand::Chosen() const {
    return sim_ != nullptr && sim_->parsed();
}

int SimCommand::Run(std::istream& in, std::ostream& out, std::ostream& err) {
    if (scene == "main" && server.empty()) {
        err << "sim: --scene main needs --server URL" << std::endl;
        return SimGame::kBadInput;
    }
    // The scene defaults to "game", so --server without --scene ends here; with "map" it passes.
    if (scene == "game" && !server.empty()) {
        err << "sim: --server goes with --scene main" << std::endl;
        return SimGame::kBadInput;
    }
    if (!replay.empty() && scene != "game") {
        err << "sim: --replay plays the game scene" << std::endl;
        return SimGame::kBadInput;
    }
    if (!common.Apply(err)) return SimGame::kBadInput;
    // Standard error carries only the one-line reason of a bad input; the log goes to the
    // output as JSON lines.
    const bool console = Platform::Log::consoleOutput();
    Platform::Log::SetConsoleOutput(false);
    const int status = Simulate(in, out, err);
    Platform::Log::SetConsoleOutput(console);
    return status;
}

int SimCommand::Simulate(std::istream& in, std::ostream& out, std::ostream& err) {
    std::optional<ScratchDataDir> scratch;
    // Decided before the game is built, so the run's first look at the store already finds the
    // scratch folder. Whether `scratch` is set also tells Play if the data is worth flushing.
    if (common.dataDir.empty()) scratch.emplace();

    // Everything is read and checked before the game starts: bad input runs nothing.
    std::string error;
    std::optional<SimScript> parsed;
    std::optional<Replay> played;
    if (!replay.empty()) {
        played = ReadReplay(err);
        if (!played) return SimGame::kBadInput;
        std::istringstream none;
        // The code below needs a parsed script even for a replay, so an empty stream provides one.
        parsed = SimScript::Parse(none, "(no script)", error);
    } else if (script.empty()) {
        std::istringstream none;
        parsed = SimScript::Parse(none, "(no script)", error);
    } else if (script == "-") {
        parsed = SimScript::Parse(in, "-", error);
    } else {
        std::ifstream file(script);
        if (!file) {
            err << script << ": cannot be read" << std::endl;
            return SimGame::kBadInput;
        }
        parsed = SimScript::Parse(file, script, error);
    }
    if (!parsed) {
        err << error << std::endl;
        return SimGame::kBadInput;
    }

    Scripts::TargetScripts::TargetRegistry::Register();
    SimGame::Settings settings;
    settings.seed = seed;
    settings.frameDt = frameDt;
    settings.maxSeconds = maxSeconds;
    settings.levelFile = levelFile;
    // A replay dictates the frame length and the level number: --frame-dt is overridden here, and
    // the `!played` tests below keep the number from being replaced.
    if (played) {
        settings.frameDt = played->start.tick;
        settings.level = played->start.level;
    }
    if (scene == "main" || scene == "map") {
        // The whole game from the sign-in screen (or the map, as a guest): a level opens only
        // from its buttons.
        settings.scene = scene;
        settings.server = server;
        return Play(settings, &*parsed, nullptr, out, err, !scratch);
    }
    // The level is made for play once before the run, as the run will make it; what the
    // loader logs on the way names the reason when it cannot be.
    std::string reason;
    // The sink writes to `reason` by reference and keeps the first error alone. It is removed
    // right after the trial load, so the run's own errors do not land here.
    const int sink =
        Platform::Log::AddSink([&reason](Platform::LogLevel level, const std::string& text) {
            if (level == Platform::LogLevel::Error && reason.empty()) reason = text;
        });
    std::string source;
    std::shared_ptr<Scripts::Level::LevelData> play;
    if (!levelFile.empty()) {
        source = levelFile;
        if (auto record = LevelFile::Read(levelFile, reason)) {
            // A record numbered 0 or less plays as level 1.
            if (!played) settings.level = record->levelNum > 0 ? record->levelNum : 1;
            settings.levelRecord = record;
            // This copy serves the checks below; the run makes its own from settings.levelRecord.
            play = SimGame::PlayCopy(record, settings.level);
        }
    } else {
        if (!played) settings.level = level;
        source = ReplayRecorder::ShippedLevel(settings.level).string();
        play = Scripts::System::LoadingManager::LoadForPlay(settings.level);
    }
    const bool loadable = play && play->GetTargetObject() && !play->fields.empty();
    Platform::Log::RemoveSink(sink);
    if (!loadable) {
        err << source << ": the level cannot be loaded" << (reason.empty() ? "" : ": " + reason)
            << std::endl;
        return SimGame::kBadInput;
    }
    // Squares and colours are checked against the level's largest field before anything runs.
    int cols = 0, rows = 0;
    // Columns and rows are maximised separately: fields of 9x7 and 7x9 give 9x9. A square can
    // therefore pass here and still be refused by SimGame::Execute, which checks against the field
    // then open.
    for (const auto& field : play->fields) {
        cols = std::max(cols, field.maxCols);
        rows = std::max(rows, field.maxRows);
    }
    if (auto misfit = parsed->FirstMisfit(cols, rows, play->colorLimit); !misfit.empty()) {
        err << misfit << std::endl;
        return SimGame::kBadInput;
    }

    return Play(settings, &*parsed, played ? &*played : nullptr, out, err, !scratch);
}

// A non-null `replayed` drives the game and the script is ignored; otherwise `script` must not be
// null.
int SimCommand::Play(const SimGame::Settings& settings, const SimScript* script,
                     const Replay* replayed, std::ostream& out, std::ostream& err,
                     bool keepData) const {
    SimGame game(settings, out, err);
    int status = SimGame::kOk;
    if (replayed) {
        status = game.Play(*replayed);
    } else {
        status = game.Start();
        if (status == SimGame::kOk) status = game.Run(*script);
    }
    // The replay is written after a failed run too. A write error replaces the status only when it
    // was kOk, so a time bound or a divergence keeps its own exit code.
    if (!replayOut.empty()) {
        std::string error;
        if (!game.recorder().WriteLast(replayOut, error)) {
            err << "sim: --replay-out: " << error << std::endl;
            if (status == SimGame::kOk) status = SimGame::kBadInput;
        }
    }
    // A chosen data folder keeps what the run stored, as the game keeps it at quit.
    if (keepData) Platform::PlayerPrefs::Flush();
    return status;
}

std::optional<Replay> SimCommand::ReadReplay(std::ostream& err) const {
    std::string error;
    auto read = ReplayFile::Load(replay, levelFile, error);
    if (!read) err << error << std::endl;
    return read;
}

}  // namespace Toffola::App
