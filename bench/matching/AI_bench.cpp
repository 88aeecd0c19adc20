#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "matching/AI.h"
#include "platform/core/GameObject.h"
#include "tests/matching/support/MatchBoard.h"

namespace {

using Toffola::Scripts::Core::AI;
using Toffola::Tests::MatchBoard;

// A 9 x 9 board of five colours on which no swap makes a line: the scanner tests every
// pattern of every colour on every square.
std::vector<std::string> NoMove() {
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 9; ++c)
            row += static_cast<char>('0' + (c + 2 * r) % 5);
        rows.push_back(row);
    }
    return rows;
}

void BM_HintPassNoMove9x9(benchmark::State& state) {
    MatchBoard board(NoMove());
    AI* ai = Toffola::Platform::GameObject::Create("AI")->AddComponent<AI>();
    ai->hooks.activeField = [&board] { return board.field; };
    if (ai->FindMove()) {
        state.SkipWithError("the board has a move");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ai->FindMove());
}
BENCHMARK(BM_HintPassNoMove9x9);

}  // namespace
