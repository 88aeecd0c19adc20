#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "app/SimGame.h"
#include "app/SimScript.h"
#include "level_play/LevelManager.h"
#include "level_play/TargetRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePhase.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "tests/level_play/support/LevelWorld.h"

namespace {

using Toffola::Tests::LevelWorld;

// One minute of game time on a 9 x 9 level: a move every half second whose refill lines up
// again, so each turn settles after a two-pass cascade. The items are the level tests' plain
// stand-ins: this measures the controller, its cascade loop and waits, and the board queries.
void BM_MinuteOfCascades(benchmark::State& state) {
    Toffola::Platform::Log::SetConsoleOutput(false);
    int turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<LevelWorld>();
        if (!world->StartLevel(5)) {
            state.SkipWithError("level 5 did not start");
            break;
        }
        const int before = world->turnEnds;
        state.ResumeTiming();
        for (int move = 0; move < 120; ++move) {
            const int row = 1 + move % 8;
            for (int col = 0; col < 3; ++col)
                world->Paint(col, row, 3);
            world->board->refillColours = {3, 3, 3};
            world->Move({{0, row}, {1, row}, {2, row}});
            world->engine.RunFor(0.5);
        }
        state.PauseTiming();
        turns += world->turnEnds - before;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["turns"] = benchmark::Counter(turns, benchmark::Counter::kAvgIterations);
    Toffola::Platform::Log::SetConsoleOutput(true);
}
BENCHMARK(BM_MinuteOfCascades)->Unit(benchmark::kMillisecond);

// A script of about one minute of play on shipped level 5 (9 x 9, jelly) with the real items, match
// finder and bonus patterns: every move lays a line ready on rows 5 - 8 and swaps it, and the board
// cascades; ExtraMoves boosts keep moves in hand. gameSeconds says how much game time it took.
std::string MinuteScript() {
    std::string script;
    for (int move = 0; move < 36; ++move) {
        const int row = 6 + (move % 3);
        auto paint = [&](int c, int r, int colour) {
            script += "paint " + std::to_string(c) + " " + std::to_string(r) + " NONE " +
                      std::to_string(colour) + "\n";
        };
        // Row `row` reads 0 0 1 2 and the square above the 1 holds a 0: the swap lines up three.
        paint(0, row - 1, 3);
        paint(1, row - 1, 1);
        paint(2, row - 1, 0);
        paint(3, row - 1, 1);
        paint(0, row, 0);
        paint(1, row, 0);
        paint(2, row, 1);
        paint(3, row, 2);
        script += "swap 2 " + std::to_string(row) + " 2 " + std::to_string(row - 1) + "\n";
        if (move % 4 == 3) script += "boost ExtraMoves\n";
        script += "wait 0.5\n";
    }
    return script;
}

// Runs the minute script on level 5 once per iteration, timing only the script; `onStart` sees
// each game's engine before the script runs. Returns false (the run skipped) on failure.
template <class OnStart>
bool PlayMinutes(benchmark::State& state, OnStart&& onStart) {
    namespace fs = std::filesystem;
    const fs::path data =
        fs::temp_directory_path() / ("toffola-bench-" + std::to_string(::getpid()));
    fs::create_directories(data);
    Toffola::Platform::PlayerPrefs::SetDataDirectory(data);
    Toffola::Platform::Resources::SetRoot(TOFFOLA_SOURCE_DIR "/Resources");
    Toffola::Scripts::TargetScripts::TargetRegistry::Register();
    std::istringstream text(MinuteScript());
    std::string error;
    auto script = Toffola::App::SimScript::Parse(text, "bench", error);
    double gameSeconds = 0.0;
    int turns = 0;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::ostringstream out;
        std::ostringstream err;
        Toffola::App::SimGame::Settings settings;
        settings.level = 5;
        auto game = std::make_unique<Toffola::App::SimGame>(settings, out, err);
        if (game->Start() != 0) {
            state.SkipWithError("level 5 did not start");
            ok = false;
            break;
        }
        onStart(*Toffola::Platform::Engine::Current());
        const double startedAt = Toffola::Platform::Time::time();
        state.ResumeTiming();
        if (game->Run(*script) != 0) {
            state.SkipWithError(err.str().c_str());
            ok = false;
            break;
        }
        state.PauseTiming();
        gameSeconds += Toffola::Platform::Time::time() - startedAt;
        const std::string lines = out.str();
        for (auto at = lines.find("turnEnd"); at != std::string::npos;
             at = lines.find("turnEnd", at + 1))
            ++turns;
        game.reset();
        state.ResumeTiming();
    }
    state.counters["gameSeconds"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["turns"] = benchmark::Counter(turns, benchmark::Counter::kAvgIterations);
    Toffola::Platform::PlayerPrefs::SetDataDirectory({});
    fs::remove_all(data);
    return ok;
}

void BM_MinuteOfRealPlay(benchmark::State& state) {
    PlayMinutes(state, [](Toffola::Platform::Engine&) {});
}
BENCHMARK(BM_MinuteOfRealPlay)->Unit(benchmark::kMillisecond);

// The same play, frame by frame: each frame's game logic from the time step to the clean-up
// (the board is cascading most of the minute). Reports the mean, the 99th percentile and the
// worst frame in microseconds.
void BM_FrameOfRealPlay(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    using Toffola::Platform::FramePhase;
    std::vector<double> frames;
    frames.reserve(1 << 16);
    Clock::time_point began;
    auto hook = [&](Toffola::Platform::Engine& engine) {
        engine.AddPhaseHook(FramePhase::Time, [&] { began = Clock::now(); });
        engine.AddPhaseHook(FramePhase::Cleanup, [&] {
            frames.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - began).count());
        });
    };
    if (!PlayMinutes(state, hook) || frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    double sum = 0.0;
    for (double f : frames)
        sum += f;
    const auto p99 = static_cast<std::size_t>(0.99 * static_cast<double>(frames.size() - 1));
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames.size()), benchmark::Counter::kAvgIterations);
    state.counters["mean_us"] = sum / static_cast<double>(frames.size());
    state.counters["p99_us"] = frames[p99];
    state.counters["max_us"] = frames.back();
}
BENCHMARK(BM_FrameOfRealPlay)->Unit(benchmark::kMillisecond);

}  // namespace
