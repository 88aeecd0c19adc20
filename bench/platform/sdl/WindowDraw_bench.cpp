// Frame time of the window's drawing: 150 sprites and 40 labels a frame on a 720 x 1280 screen
// with SDL's software renderer, offscreen and (when a display is set, e.g. Xvfb) in a real
// window; and the game's level screen on a 540 x 960 window while cascades run. Reports the
// median, 95th and 99th percentile and worst frame in milliseconds, as time passed and as the
// CPU time of the game's thread (the X server's share of a real window is not in the latter).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "level_play/LevelExit.h"
#include "level_play/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIBuilder.h"
#include "scenes/GameArt.h"
#include "scenes/GameSceneBuilder.h"

namespace Toffola::Platform {
namespace {

constexpr int kSprites = 150;
constexpr int kLabels = 40;
constexpr int kChangingLabels = 4;  // score, moves, timer, coins change every frame

struct DrawScene {
    std::vector<Text*> changing;

    void Build(Scenes::GameArt& art) {
        GameObject* eye = GameObject::Create("Main Camera");
        eye->transform()->SetPosition({0, 0, -10});
        eye->AddComponent<Camera>()->orthographicSize = 10;
        for (int i = 0; i < kSprites; ++i) {
            auto* r = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
            r->sprite = art.Get(i % 2 == 0 ? "square_" + std::to_string(i % 4 / 2)
                                           : "item_" + std::to_string(i % 6));
            r->transform()->SetPosition({-5.4f + (i % 10) * 1.2f, 8 - (i / 10) * 1.2f, 0});
            r->SetSortingLayerName(i % 2 == 0 ? "Default" : "Item");
        }
        GameObject* canvas = UIBuilder::CreateCanvas("Canvas")->gameObject();
        for (int i = 0; i < kLabels; ++i) {
            Text* label =
                UIBuilder::CreateText("Label", canvas, "<b>Label</b> " + std::to_string(i), 24);
            UIBuilder::Place(label, {0.5f, 1}, {340, 30},
                             {-180.0f + 360 * (i % 2), -20.0f - 30 * (i / 2)});
            if (i < kChangingLabels) changing.push_back(label);
        }
    }
};

// The engine on the window (offscreen, or a real one when a display is set); false with the
// benchmark skipped when there is none.
bool Open(benchmark::State& state, Engine& engine, bool offscreen, int width, int height) {
    if (!offscreen) {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            state.SkipWithError("no DISPLAY");
            return false;
        }
    }
    WindowRunner::Options options;
    options.window.offscreen = offscreen;
    options.window.width = width;
    options.window.height = height;
    options.sound = false;
    if (!WindowRunner::Attach(engine, options)) {
        state.SkipWithError("no renderer");
        return false;
    }
    return true;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The frames' times: passed and on the CPU.
struct FrameTimes {
    std::vector<double> ms, cpuMs;

    template <class Frame>
    void Time(Frame&& frame) {
        const double cpu = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        cpuMs.push_back(ThreadCpuMs() - cpu);
    }

    void Report(benchmark::State& state) {
        for (auto [values, prefix] : {std::pair{&ms, ""}, std::pair{&cpuMs, "cpu_"}}) {
            if (values->empty()) return;
            std::sort(values->begin(), values->end());
            auto at = [&](double q) {
                return (*values)[std::min(values->size() - 1,
                                          static_cast<std::size_t>(q * values->size()))];
            };
            const std::string p = prefix;
            state.counters[p + "p50_ms"] = at(0.5);
            state.counters[p + "p95_ms"] = at(0.95);
            state.counters[p + "p99_ms"] = at(0.99);
            state.counters[p + "max_ms"] = values->back();
        }
    }
};

void RunFrames(benchmark::State& state, bool offscreen) {
    Engine engine;
    if (!Open(state, engine, offscreen, 720, 1280)) return;
    Scenes::GameArt art(64, 1);
    DrawScene scene;
    scene.Build(art);
    for (int i = 0; i < 10; ++i)
        engine.RunFrame();  // textures and labels uploaded
    FrameTimes times;
    int frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < scene.changing.size(); ++i)
            scene.changing[i]->text = "Score " + std::to_string(frame * 10 + static_cast<int>(i));
        times.Time([&] { engine.RunFrame(); });
        ++frame;
    }
    times.Report(state);
}

// Shipped level 7 on the level screen with the game's art, the built-in player making a move
// whenever the board rests (a level that ends is played again); only the frames of a running
// cascade are counted.
void RunLevel(benchmark::State& state, bool offscreen) {
    Engine engine;
    if (!Open(state, engine, offscreen, 540, 960)) return;
    Resources::SetRoot(std::string(TOFFOLA_SOURCE_DIR) + "/Resources");
    PlayerPrefs::SetDataDirectory(
        (std::filesystem::temp_directory_path() / "toffola-window-bench").string());
    Scenes::GameArt art(60, 0.75f);
    Scenes::GameSceneBuilder::Settings settings;
    settings.art = &art;
    settings.autoplay = true;
    Scenes::GameSceneBuilder::Build(settings);
    Scenes::GameSceneBuilder::OpenLevel(7);
    using Scripts::Level::GameState;
    using Scripts::Level::LevelManager;
    auto playing = [] {
        return LevelManager::THIS && LevelManager::THIS->gameStatus() == GameState::Playing;
    };
    if (!engine.RunUntil(playing, 30.0))
        return state.SkipWithError("level 7 did not start playing");
    FrameTimes times;
    for (auto _ : state) {
        // Frames until the next cascade runs are played, not counted. A level that stops
        // (paused when another window on the display takes the focus, a popup over the board)
        // ends the run rather than waiting on it for every iteration.
        const bool cascade = engine.RunUntil(
            [] {
                LevelManager* c = LevelManager::THIS;
                if (c &&
                    (c->gameStatus() == GameState::Win || c->gameStatus() == GameState::PreFailed))
                    Scripts::Level::LevelExit::Retry();
                return c && c->findMatchesStarted;
            },
            30.0);
        if (!cascade) {
            state.SkipWithError("no cascade started for 30 s: the level stopped playing");
            break;
        }
        times.Time([&] { engine.RunFrame(); });
    }
    times.Report(state);
}

void BM_DrawOffscreen(benchmark::State& state) {
    RunFrames(state, true);
}
void BM_DrawWindow(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_LevelMidCascadeOffscreen(benchmark::State& state) {
    RunLevel(state, true);
}
void BM_LevelMidCascadeWindow(benchmark::State& state) {
    RunLevel(state, false);
}

BENCHMARK(BM_DrawOffscreen)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_DrawWindow)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_LevelMidCascadeOffscreen)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_LevelMidCascadeWindow)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace Toffola::Platform
