#include <benchmark/benchmark.h>

#include "level_play/LevelManager.h"
#include "platform/Log.h"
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

}  // namespace
