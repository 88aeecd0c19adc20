// Resident memory over a long autoplay: the built-in player (`--autoplay`) plays the shipped
// levels one after another on the level screen with the game's art, on the virtual clock (one
// frame = 1/60 s of game time, run as fast as the machine goes). A won level opens the next
// one (after the last, the first again), a lost one is played again; each is a scene load.
// VmRSS (/proc/self/status) is sampled when level 1 ends and then every `--every` game seconds
// up to `--game-seconds`; one Markdown table is printed, with the growth since level 1.
//
//   autoplay_memory [--game-seconds 3600] [--every 600] [--window] [--headless]
//
// Drawing goes to SDL's offscreen software renderer unless --window (a real window: set
// DISPLAY, e.g. Xvfb) or --headless (no renderer at all).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ScratchDataDir.h"
#include "app/TickClock.h"
#include "level_play/GameState.h"
#include "level_play/LevelExit.h"
#include "level_play/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdl/WindowRunner.h"
#include "platform/storage/Resources.h"
#include "scenes/GameArt.h"
#include "scenes/GameSceneBuilder.h"

namespace {

using Toffola::Scripts::Level::GameState;
using Toffola::Scripts::Level::LevelExit;
using Toffola::Scripts::Level::LevelManager;

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

struct Sample {
    std::string when;
    double gameSeconds;
    int levels;
    long kib;
};

struct Options {
    double gameSeconds = 3600;
    double every = 600;
    bool window = false;
    bool headless = false;
};

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--game-seconds" && hasValue)
            o.gameSeconds = std::atof(argv[++i]);
        else if (a == "--every" && hasValue)
            o.every = std::atof(argv[++i]);
        else if (a == "--window")
            o.window = true;
        else if (a == "--headless")
            o.headless = true;
        else
            return std::nullopt;
    }
    if (o.gameSeconds <= 0 || o.every <= 0) return std::nullopt;
    return o;
}

bool LevelOver(const LevelManager& c) {
    const GameState s = c.gameStatus();
    return s == GameState::Win || s == GameState::PreFailed || s == GameState::GameOver ||
           s == GameState::BombFailed;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Toffola;
    const auto options = Parse(argc, argv);
    if (!options) {
        std::cerr << "usage: autoplay_memory [--game-seconds S] [--every S] [--window | "
                     "--headless]\n";
        return 2;
    }
    Platform::Resources::SetRoot(std::string(TOFFOLA_SOURCE_DIR) + "/Resources");
    App::ScratchDataDir scratch;
    // The game's own lines (a level's start, its moves) are not what this measures.
    Platform::Log::SetConsoleOutput(false);
    Platform::Engine engine(std::make_unique<App::TickClock>(1.0 / 60.0, false, false));
    std::optional<Scenes::GameArt> art;
    if (!options->headless) {
        Platform::WindowRunner::Options shown;
        shown.window.offscreen = !options->window;
        shown.window.width = 540;
        shown.window.height = 960;
        shown.sound = false;
        if (!Platform::WindowRunner::Attach(engine, shown)) {
            std::cerr << "no renderer could be opened (use --headless)\n";
            return 1;
        }
        art.emplace(60, 0.75f);
    }
    Scenes::GameSceneBuilder::Settings settings;
    settings.art = art ? &*art : nullptr;
    settings.autoplay = true;
    Scenes::GameSceneBuilder::Build(settings);
    Scenes::GameSceneBuilder::OpenLevel(1);

    std::vector<Sample> samples;
    int levelsEnded = 0, won = 0;
    double levelStarted = 0, nextSample = 0;
    constexpr double kStuckSeconds = 600;  // a level no move can finish is left for the next
    while (Platform::Time::timeAsDouble() < options->gameSeconds) {
        engine.RunFrame();
        const double now = Platform::Time::timeAsDouble();
        LevelManager* c = LevelManager::THIS;
        if (!c) continue;
        const bool stuck = now - levelStarted > kStuckSeconds;
        if (!LevelOver(*c) && !stuck) continue;
        ++levelsEnded;
        const bool next = c->gameStatus() == GameState::Win || stuck;
        won += c->gameStatus() == GameState::Win;
        if (levelsEnded == 1) {
            samples.push_back({"after level 1", now, levelsEnded, ResidentKiB()});
            nextSample = now + options->every;
        }
        const int level = c->currentLevel;
        if (!next)
            LevelExit::Open(level);
        else if (LevelExit::HasNextLevel())
            LevelExit::Open(level + 1);
        else
            LevelExit::Open(1);
        // The scene loads at the end of the next frame; its controller replaces this one.
        engine.RunFrame();
        levelStarted = Platform::Time::timeAsDouble();
        if (!samples.empty() && levelStarted >= nextSample) {
            samples.push_back({"", levelStarted, levelsEnded, ResidentKiB()});
            nextSample += options->every;
        }
    }
    samples.push_back({"end", Platform::Time::timeAsDouble(), levelsEnded, ResidentKiB()});
    engine.Quit();

    const char* drawing = options->headless ? "headless" : options->window ? "window" : "offscreen";
    std::printf(
        "Resident memory (VmRSS) over %.0f s of autoplay on the virtual clock (%s), %d "
        "levels ended (%d won)\n\n",
        options->gameSeconds, drawing, levelsEnded, won);
    std::printf("| when | game time (s) | levels ended | VmRSS (KiB) |\n|---|---|---|---|\n");
    for (const Sample& s : samples)
        std::printf("| %s | %.0f | %d | %ld |\n", s.when.c_str(), s.gameSeconds, s.levels, s.kib);
    if (samples.size() >= 2 && samples.front().when == "after level 1") {
        const long growth = samples.back().kib - samples.front().kib;
        std::printf("\ngrowth since level 1: %ld KiB (%.1f %%)\n", growth,
                    100.0 * static_cast<double>(growth) / static_cast<double>(samples.front().kib));
    } else {
        std::printf("\nlevel 1 did not end within the run\n");
        return 1;
    }
    return 0;
}
