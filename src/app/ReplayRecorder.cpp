/*
 * Records level runs through callbacks on the engine, the scene manager and the level manager.
 * Loading the game scene opens a run with its start state, the level's load adds level and
 * versions, and then each frame adds its input in the platform phase and its ticks in the cleanup
 * phase, so input stands before the frame that read it. Leaving the scene closes the run and moves
 * it to a bounded queue of ended ones. Last hands out a copy of the current run or the newest
 * ended one, for the hot key, bug reports and callers.
 */
#include "app/ReplayRecorder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "accounts/kt_UserSupport.h"
#include "app/SimGame.h"
#include "app/TickClock.h"
#include "level_play/BoostType.h"
#include "level_play/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/IRenderer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/draw/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "scenes/GameSceneBuilder.h"

#ifndef TOFFOLA_VERSION
// Builds that don't define a version all share this one, so their replays pass each other's
// version check.
#define TOFFOLA_VERSION "dev"
#endif

namespace Toffola::App {

namespace {

using Kind = Replay::Kind;
using Scripts::Level::LevelManager;

// Takes the hash so far, so that texts can be chained: hashing "a" and then "b" gives the same as
// "ab". The bytes are read as unsigned, since a negative char would also flip the upper bits.
std::uint64_t Fnv1a(std::uint64_t hash, const std::string& text) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ULL;

std::string Hex(std::uint64_t hash) {
    // 16 hex digits and the terminator. The zero padding keeps the length fixed: 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The record's content as one canonical text; empty when it is not readable JSON.
std::string Canonical(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    try {
        // This json type sorts object keys and dump() adds no spaces, so {"b": 1, "a": 2} becomes
        // {"a":2,"b":1} and reformatting a file doesn't change its hash.
        return nlohmann::json::parse(in).dump();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

// The callbacks capture this, so they must go before the recorder does, and the engine must still
// exist here. The phase hook ids start at 0, so engine_ tells whether they were ever added.
ReplayRecorder::~ReplayRecorder() {
    if (engine_) {
        engine_->RemovePhaseHook(platformHook_);
        engine_->RemovePhaseHook(cleanupHook_);
    }
    if (sceneHook_ >= 0) Platform::SceneManager::RemoveSceneLoaded(sceneHook_);
    if (levelSubscription_ >= 0) LevelManager::OnLevelLoaded.Unsubscribe(levelSubscription_);
}

// Call it once: a second call would overwrite the ids and leave the first callbacks registered
// after destruction.
void ReplayRecorder::Attach(Platform::Engine& engine, TickClock& clock, Settings settings) {
    engine_ = &engine;
    clock_ = &clock;
    settings_ = std::move(settings);
    // The pointer and keys are read as the frame applied them, in its platform phase.
    platformHook_ = engine.AddPhaseHook(Platform::FramePhase::Platform, [this] { ObserveInput(); });
    cleanupHook_ = engine.AddPhaseHook(Platform::FramePhase::Cleanup, [this] { EndFrame(); });
    sceneHook_ = Platform::SceneManager::AddSceneLoaded([this](Platform::Scene& scene) {
        if (scene.name == Scenes::GameSceneBuilder::kScene)
            BeginRun(true);
        else
            EndRun();
        // A bug report sent from this scene carries the last level run.
        for (Platform::GameObject* root : scene.GetRootGameObjects())
            for (auto* form : root->GetComponentsInChildren<Accounts::kt_UserSupport>(true))
                form->replaySource = [this] {
                    const auto last = Last();
                    return last ? last->Write() : std::string{};
                };
    });
    levelSubscription_ = LevelManager::OnLevelLoaded.Subscribe([this] { OnLevelLoaded(); });
}

void ReplayRecorder::BeginRun(bool inFrame) {
    // A run still going on, as when the level is restarted, is closed and kept first.
    EndRun();
    Replay replay;
    Replay::Start& s = replay.start;
    const auto& t = engine_->time();
    s.game = GameVersion();
    s.width = engine_->renderer().screenWidth();
    s.height = engine_->renderer().screenHeight();
    s.random = Platform::Random::state();
    s.tick = clock_->tick();
    s.clock = clock_->Now();
    s.time = t.time;
    s.unscaledTime = t.unscaledTime;
    s.fixedTime = t.fixedTime;
    s.accumulator = engine_->physicsAccumulator();
    s.timeScale = t.timeScale;
    s.frameCount = t.frameCount;
    s.levelFile = !settings_.levelFile.empty();
    for (int i = 0; i < static_cast<int>(Scripts::Level::BoostType::None); ++i) {
        const std::string name(
            Scripts::Level::BoostTypeNames.Name(static_cast<Scripts::Level::BoostType>(i)));
        // Boosts not owned are left out; ReplayPlayer::Restore sets the missing ones to 0.
        if (const int owned = Platform::PlayerPrefs::GetInt(name); owned != 0)
            s.boosts[name] = owned;
    }
    run_ = std::move(replay);
    // The count starts at 512, which leaves 262144 - 512 = 261632 bytes for the steps.
    runBytes_ = 512;
    levelLoaded_ = false;
    skipFrame_ = inFrame;
    pressed_ = false;
    lastEnd_ = {};
}

void ReplayRecorder::OnLevelLoaded() {
    LevelManager* controller = LevelManager::THIS;
    // Only the first level load of a run fills in the level; later ones must not change a start
    // state that steps already follow.
    if (!run_ || !controller || levelLoaded_) return;
    levelLoaded_ = true;
    Replay::Start& s = run_->start;
    s.level = controller->currentLevel;
    s.record = RecordVersion(s.levelFile ? settings_.levelFile : ShippedLevel(s.level));
    if (s.record.empty()) s.record = "none";
    // Worked out once per recorder, as it reads and parses every kind file.
    if (kinds_.empty()) kinds_ = KindsVersion();
    s.kinds = kinds_;
}

void ReplayRecorder::Record(Replay::Step step) {
    if (run_) Add(std::move(step));
}

// Needs a run. Once cut, even a step that would fit is refused, since a gap would make the
// playback go astray. With 262100 bytes used, a step of 60 would reach 262160, over the 262144
// allowed, and cuts the run.
void ReplayRecorder::Add(Replay::Step step) {
    if (run_->cut) return;
    const std::size_t bytes = Replay::Bytes(step);
    if (runBytes_ + bytes > kRunBytes) {
        // Kept as far as it went: the end is the state it was cut in.
        run_->cut = true;
        run_->end = EndNow();
        return;
    }
    runBytes_ += bytes;
    run_->steps.push_back(std::move(step));
}

void ReplayRecorder::ObserveInput() {
    // Comes before the check for a run, so the last ended run can be written from other scenes
    // too. This frame's input is not yet in the file.
    if (!settings_.hotKeyFolder.empty() && engine_->input().keyDown(Platform::KeyCode::F9)) {
        std::error_code ec;
        std::filesystem::create_directories(settings_.hotKeyFolder, ec);
        // Numbers start at 1 for each recorder, so files an earlier one left in the same folder
        // are overwritten.
        const auto path =
            settings_.hotKeyFolder / ("replay-" + std::to_string(++written_) + ".jsonl");
        std::string error;
        if (WriteLast(path, error))
            Platform::Log::Info("replay written to " + path.string());
        else
            Platform::Log::Warning("replay not written: " + error);
    }
    if (!run_) return;
    const auto& in = engine_->input();
    auto pointer = [this, &in](Kind kind) {
        Replay::Step step;
        step.kind = kind;
        const auto p = in.pointerPosition();
        step.sx = p.x;
        step.sy = p.y;
        if (Platform::Camera* camera = Platform::Camera::main()) {
            const auto world = camera->ScreenToWorldPoint({p.x, p.y, 0});
            step.x = world.x;
            step.y = world.y;
        }
        lastX_ = p.x;
        lastY_ = p.y;
        Add(std::move(step));
    };
    // A press frame records only Down, but a press and release within one frame gives Down and
    // then Up. Moves count only while pressed and when the position changed, and the release of a
    // press made before the run began is ignored.
    if (in.buttonDown(0)) {
        pressed_ = true;
        pointer(Kind::Down);
    } else if (pressed_ && in.button(0) &&
               (in.pointerPosition().x != lastX_ || in.pointerPosition().y != lastY_)) {
        pointer(Kind::Move);
    }
    if (in.buttonUp(0) && pressed_) {
        pressed_ = false;
        pointer(Kind::Up);
    }
    for (int code = 0; code < static_cast<int>(Platform::KeyCode::Count); ++code) {
        const auto key = static_cast<Platform::KeyCode>(code);
        for (const bool down : {true, false})
            if (down ? in.keyDown(key) : in.keyUp(key)) {
                Replay::Step step;
                step.kind = Kind::Key;
                step.code = code;
                step.down = down;
                Add(std::move(step));
            }
    }
}

void ReplayRecorder::EndFrame() {
    if (!run_ || run_->cut) return;
    // The level is gone by the time the next scene's load ends the run: its end is kept here.
    if (levelLoaded_ && LevelManager::THIS) lastEnd_ = SimGame::EndValues(LevelManager::THIS);
    // A run begun by a scene load starts inside a frame; that frame's ticks belong before the
    // start state, so its first EndFrame adds nothing.
    if (std::exchange(skipFrame_, false)) return;
    const int ticks = clock_->lastTicks();
    auto& steps = run_->steps;
    // Equal frames are folded into one step: ticks 1, 1, 2 become a step of count 2 and one of
    // count 1. Input in between starts a new step. Raising a count adds nothing to runBytes_.
    if (!steps.empty() && steps.back().kind == Kind::Frames && steps.back().ticks == ticks &&
        steps.back().count < Replay::kMaxFrames) {
        ++steps.back().count;
        return;
    }
    Replay::Step step;
    step.ticks = ticks;
    Add(std::move(step));
}

void ReplayRecorder::EndRun() {
    if (!run_) return;
    // A run whose level never loaded has no level or versions to check against, so it is dropped.
    if (levelLoaded_) {
        Replay ended = std::move(*run_);
        if (!ended.cut) ended.end = EndNow();
        ended_.push_back(std::move(ended));
        endedBytes_.push_back(runBytes_);
        // Leaves room for a full run beside the ended ones: with 200000 and 100000 bytes kept,
        // 300000 is over 262144 and the older goes. The newest stays whatever its size.
        while (ended_.size() > 1 && Bytes() > kTotalBytes - kRunBytes) {
            ended_.pop_front();
            endedBytes_.pop_front();
        }
    }
    run_.reset();
}

nlohmann::ordered_json ReplayRecorder::EndNow() const {
    return SimGame::EndFields(LevelManager::THIS ? SimGame::EndValues(LevelManager::THIS)
                                                 : lastEnd_);
}

std::size_t ReplayRecorder::Bytes() const {
    std::size_t total = 0;
    for (std::size_t b : endedBytes_)
        total += b;
    return total;
}

std::optional<Replay> ReplayRecorder::Last() const {
    if (run_ && levelLoaded_) {
        // The end is set on a copy, so the run itself stays open and goes on recording.
        Replay now = *run_;
        if (!now.cut) now.end = EndNow();
        return now;
    }
    if (ended_.empty()) return std::nullopt;
    return ended_.back();
}

bool ReplayRecorder::WriteLast(const std::filesystem::path& path, std::string& error) const {
    const auto last = Last();
    if (!last) {
        error = "no level was played";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << last->Write();
    // Closed before the check, so that a failure to flush the last bytes is noticed as well.
    out.close();
    if (!out) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

std::string ReplayRecorder::GameVersion() {
    return TOFFOLA_VERSION;
}

std::string ReplayRecorder::RecordVersion(const std::filesystem::path& file) {
    const std::string text = Canonical(file);
    return text.empty() ? std::string{} : Hex(Fnv1a(kFnvStart, text));
}

std::string ReplayRecorder::KindsVersion() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"Blocks", "Items"}) {
        // With an error code, a folder that can't be opened gives no entries instead of throwing.
        std::error_code ec;
        for (const auto& entry :
             std::filesystem::directory_iterator(Platform::Resources::Root() / folder, ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is not fixed, and the chained hash depends on it. File names are hashed too,
    // so renaming a kind changes the version, but the path of the resource folder doesn't.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = kFnvStart;
    for (const auto& file : files)
        hash = Fnv1a(Fnv1a(hash, file.filename().string()), Canonical(file));
    return Hex(hash);
}

std::filesystem::path ReplayRecorder::ShippedLevel(int level) {
    return Platform::Resources::Root() / ("Levels/Level_" + std::to_string(level) + ".json");
}

}  // namespace Toffola::App
