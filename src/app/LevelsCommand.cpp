/*
 * Puts the `levels` commands on the command line and runs the one that was parsed. AddTo() has to
 * come first, since it creates the subcommands that Chosen() and Run() ask about and binds the
 * options to the fields that Check() and Stats() read. Both register the targets before they touch
 * a level.
 */
#include "app/LevelsCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "app/LevelsStats.h"
#include "app/ScratchDataDir.h"
#include "board/LevelChecker.h"
#include "board/LoadingManager.h"
#include "level_play/TargetRegistry.h"
#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace Toffola::App {

namespace {

// Bounds of the counts stats takes (a readable refusal, unlike an open range).
constexpr int kMostGames = 100000;
constexpr int kMostLevel = 100000;
constexpr int kMostJobs = 256;

}  // namespace

void LevelsCommand::AddTo(CLI::App& app) {
    levels_ = app.add_subcommand("levels", "Level tools");
    levels_->require_subcommand(1);
    check_ = levels_->add_subcommand("check", "Validate every level record in DIR");
    common_.AddTo(*check_);
    check_->add_option("dir", dir_, "Folder of level records (default: the shipped levels)");
    stats_ = levels_->add_subcommand("stats", "Play the shipped levels with the bot");
    statsCommon_.AddTo(*stats_);
    stats_->add_option("--games", games_, "Games per level (seeds 1 to N)")
        ->check(CLI::Range(1, kMostGames));
    // The range starts at 1, so `level_` stays 0 only when the option is absent, which Stats()
    // takes as every level. `jobs_` works the same way.
    stats_->add_option("--level", level_, "The one level to play (default: every level)")
        ->check(CLI::Range(1, kMostLevel));
    stats_->add_option("--jobs", jobs_, "Levels played at once (default: one per processor)")
        ->check(CLI::Range(1, kMostJobs));
}

bool LevelsCommand::Chosen() const {
    return levels_ != nullptr && levels_->parsed();
}

int LevelsCommand::Run() {
    // Call this only after Chosen() is true: `stats_` is null until AddTo() has run.
    return stats_->parsed() ? Stats() : Check();
}

int LevelsCommand::Check() {
    if (!common_.Apply(std::cout)) return 1;
    Scripts::TargetScripts::TargetRegistry::Register();
    std::string dir = dir_;
    if (dir.empty()) {
        const auto root = Platform::Resources::Root();
        if (root.empty()) {
            std::cerr << "no Resources folder found; pass DIR or --resources\n";
            return 1;
        }
        dir = (root / "Levels").string();
    }
    return Scripts::Level::RunLevelsCheck(dir, std::cout, true);
}

int LevelsCommand::Stats() {
    // Messages go to standard error here, because standard output carries the JSON lines.
    if (!statsCommon_.Apply(std::cerr)) return 2;
    std::optional<ScratchDataDir> scratch;
    // The scratch folder must outlive the games, so it is held until this method returns.
    if (statsCommon_.dataDir.empty()) scratch.emplace();
    // The games' own log would drown the figures.
    const bool console = Platform::Log::consoleOutput();
    Platform::Log::SetConsoleOutput(false);
    Scripts::TargetScripts::TargetRegistry::Register();
    std::vector<int> levels;
    if (level_ > 0) {
        // Loading the level once up front gives one clear message instead of a failure per game.
        if (!Scripts::System::LoadingManager::LoadForPlay(level_)) {
            Platform::Log::SetConsoleOutput(console);
            std::cerr << "levels stats: Level_" << level_ << ".json: the level cannot be loaded"
                      << std::endl;
            return 2;
        }
        levels.push_back(level_);
    } else {
        for (int n = 1, last = Scripts::System::LoadingManager::GetLastLevelNum(); n <= last; ++n)
            levels.push_back(n);
    }
    // hardware_concurrency() may return 0 when the count is unknown; the max turns that into one
    // job.
    const int jobs =
        jobs_ > 0 ? jobs_ : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int status = LevelsStats::Run(levels, games_, jobs, std::cout, std::cerr);
    Platform::Log::SetConsoleOutput(console);
    return status;
}

}  // namespace Toffola::App
