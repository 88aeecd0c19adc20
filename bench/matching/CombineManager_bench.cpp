#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "matching/CombineManager.h"
#include "matching/ItemCombineBehaviour.h"
#include "platform/storage/Resources.h"
#include "tests/matching/support/MatchBoard.h"

namespace {

using Toffola::Scripts::System::Combiner::CombineManager;
using Toffola::Scripts::System::Combiner::ItemCombineBehaviour;
using Toffola::Tests::MatchBoard;

// The shipped bonus patterns, read from the source tree.
std::vector<ItemCombineBehaviour> Patterns() {
    Toffola::Platform::Resources::SetRoot(TOFFOLA_SOURCE_DIR "/Resources");
    return ItemCombineBehaviour::LoadAll();
}

// A 9 x 9 board of four colours with no three in a line.
std::vector<std::string> Quiet() {
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c)
            row += static_cast<char>('0' + (r % 2 == 0 ? c : c + 2) % 4);
        rows.push_back(row);
    }
    return rows;
}

// The quiet board with a line of five, an L and a line of three, as after a busy cascade step.
std::vector<std::string> Busy() {
    return {"555557012", "301230123", "123012301",  //
            "666012301", "601230123", "623012301",  //
            "301230123", "123012301", "777230777"};
}

void RunScan(benchmark::State& state, std::vector<std::string> rows) {
    MatchBoard board(std::move(rows));
    CombineManager manager(Patterns());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            manager.GetCombines(*board.field, Toffola::Scripts::Items::ItemsTypes::NONE));
}

void BM_GetCombinesQuiet9x9(benchmark::State& state) {
    RunScan(state, Quiet());
}
BENCHMARK(BM_GetCombinesQuiet9x9);

void BM_GetCombinesBusy9x9(benchmark::State& state) {
    RunScan(state, Busy());
}
BENCHMARK(BM_GetCombinesBusy9x9);

void BM_GetMatchesAround(benchmark::State& state) {
    MatchBoard board(Busy());
    CombineManager manager(Patterns());
    auto* corner = board.At(0, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.GetMatchesAround(*corner));
}
BENCHMARK(BM_GetMatchesAround);

}  // namespace
