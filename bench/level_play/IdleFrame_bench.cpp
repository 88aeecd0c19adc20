// Heap allocations in the frames of an idle board: shipped level 5 (9 x 9) at rest in play, the
// move-hint scanner running its passes, nobody touching the board. This program counts every
// operator new (a replacement of the global one); a frame counts from its time step to its
// clean-up.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sstream>

#include "app/ScratchDataDir.h"
#include "app/SimGame.h"
#include "level_play/TargetRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePhase.h"
#include "platform/core/Log.h"
#include "platform/storage/Resources.h"

namespace {

std::atomic<std::uint64_t>& Allocations() {
    static std::atomic<std::uint64_t> count{0};
    return count;
}

void* Allocate(std::size_t size, std::size_t alignment) {
    Allocations().fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t al) {
    return Allocate(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al) {
    return Allocate(size, static_cast<std::size_t>(al));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

using Toffola::Platform::FramePhase;

// Ten seconds of frames of an idle board (five hint passes and their tips) per iteration; the
// counts are given over all frames and over those after the first ten seconds.
void BM_IdleBoardFrame(benchmark::State& state) {
    Toffola::Platform::Log::SetConsoleOutput(false);
    Toffola::Platform::Resources::SetRoot(TOFFOLA_SOURCE_DIR "/Resources");
    Toffola::Scripts::TargetScripts::TargetRegistry::Register();
    const Toffola::App::ScratchDataDir data;
    std::ostringstream out, err;
    Toffola::App::SimGame::Settings settings;
    settings.level = 5;
    Toffola::App::SimGame game(settings, out, err);
    if (game.Start() != Toffola::App::SimGame::kOk ||
        game.RunUntilIdle() != Toffola::App::SimGame::kOk) {
        state.SkipWithError("level 5 did not come to rest");
        return;
    }
    auto& engine = *Toffola::Platform::Engine::Current();
    std::uint64_t at = 0, total = 0, frames = 0, allocating = 0, most = 0;
    engine.AddPhaseHook(FramePhase::Time, [&] { at = Allocations().load(); });
    engine.AddPhaseHook(FramePhase::Cleanup, [&] {
        const std::uint64_t n = Allocations().load() - at;
        total += n;
        ++frames;
        allocating += n > 0 ? 1 : 0;
        most = std::max(most, n);
    });
    // The first ten seconds also warm up what later passes reuse (routine frames, scratch).
    std::uint64_t firstTotal = 0, firstFrames = 0, firstAllocating = 0;
    bool first = true;
    for (auto _ : state) {
        game.RunFrames(600);
        if (first) {
            firstTotal = total;
            firstFrames = frames;
            firstAllocating = allocating;
            first = false;
        }
    }
    const std::uint64_t laterFrames = frames - firstFrames;
    state.counters["allocations_after_first"] = static_cast<double>(total - firstTotal);
    state.counters["allocating_frames_after_first"] =
        static_cast<double>(allocating - firstAllocating);
    state.counters["per_frame_after_first"] =
        laterFrames ? static_cast<double>(total - firstTotal) / static_cast<double>(laterFrames)
                    : 0.0;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["allocations"] = static_cast<double>(total);
    state.counters["allocating_frames"] = static_cast<double>(allocating);
    state.counters["most_in_a_frame"] = static_cast<double>(most);
    state.counters["per_frame"] =
        frames ? static_cast<double>(total) / static_cast<double>(frames) : 0.0;
    Toffola::Platform::Log::SetConsoleOutput(true);
}
BENCHMARK(BM_IdleBoardFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
