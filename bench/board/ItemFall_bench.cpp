// One frame of a 9 x 9 board on which every column is falling: the bottom five rows have just
// been destroyed, so the four rows above fall five squares and new items enter every column.
// Each item moves itself (one curve evaluation, one ray query, one interpolation); the frame
// also runs the physics step and the routines that carry the falls.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/Square.h"
#include "platform/core/Engine.h"
#include "tests/board/support/ItemWorld.h"

namespace {

using namespace Toffola;

const std::vector<std::string> kOpen9x9(9, ".........");

bool EveryColumnFalls(Tests::ItemWorld& world) {
    for (int col = 0; col < 9; ++col) {
        bool falls = false;
        for (int row = 0; row < 9 && !falls; ++row)
            if (auto* it = world.ItemAt(col, row)) falls = it->falling;
        if (!falls) return false;
    }
    return true;
}

// Empties the bottom five rows and runs until the falls have begun everywhere.
bool StartFalls(Tests::ItemWorld& world) {
    if (!world.RunUntilSettled()) return false;
    for (int row = 4; row < 9; ++row)
        for (int col = 0; col < 9; ++col)
            if (auto* it = world.ItemAt(col, row)) it->DestroyItem();
    return world.engine.RunUntil([&] { return EveryColumnFalls(world); }, 1.0);
}

void BM_FrameWithEveryColumnFalling(benchmark::State& state) {
    Tests::ItemWorld world;
    if (!world.Build(Tests::ItemWorld::Layout(kOpen9x9))) {
        state.SkipWithError("the field did not settle");
        return;
    }
    long frames = 0;
    for (auto _ : state) {
        if (!EveryColumnFalls(world)) {
            state.PauseTiming();
            const bool started = StartFalls(world);
            state.ResumeTiming();
            if (!started) {
                state.SkipWithError("the columns did not start falling");
                break;
            }
        }
        world.engine.RunFrame();
        ++frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_FrameWithEveryColumnFalling)->Unit(benchmark::kMicrosecond);

}  // namespace
