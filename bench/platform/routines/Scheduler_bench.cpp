// Cost of one frame with many live routines on a mix of waits: next frame, scaled and real
// seconds, a condition, a custom wait, the physics step and the end of the frame.
#include <benchmark/benchmark.h>

// GCC takes the replaced new/delete pair below for a mismatch (malloc under new, free under
// delete) wherever it inlines them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <cstdlib>
#include <new>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Routine.h"

// Counts heap allocations so the steady frame can show it makes none.
namespace {
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace Toffola::Platform;

class Host : public Behaviour {};

struct Ticket {
    const int* counter;
    int at;
    bool keepWaiting() const { return *counter < at; }
};

Routine Loop(int kind, const int* frameCounter) {
    for (;;) {
        switch (kind) {
            case 0:
                co_await NextFrame{};
                break;
            case 1:
                co_await WaitForSeconds(0.5f);
                break;
            case 2:
                co_await WaitForSecondsRealtime(0.25f);
                break;
            case 3:
                co_await WaitUntil([frameCounter] { return *frameCounter % 8 == 0; });
                break;
            case 4:
                co_await Ticket{frameCounter, *frameCounter + 4};
                break;
            case 5:
                co_await WaitForFixedUpdate{};
                break;
            default:
                co_await WaitForEndOfFrame{};
                break;
        }
    }
}

void BM_FrameWithLiveRoutines(benchmark::State& state) {
    Engine engine;
    int frame = 0;
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        host->StartCoroutine(Loop(i % 7, &frame));
    for (int i = 0; i < 120; ++i) {  // reach the steady state (queue capacities settle)
        ++frame;
        engine.RunFrame();
    }
    const long before = allocations;
    for (auto _ : state) {
        ++frame;
        engine.RunFrame();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
    state.counters["routines"] = static_cast<double>(engine.routines().liveCount());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithLiveRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame with no routines: the engine's fixed cost.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state)
        engine.RunFrame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
