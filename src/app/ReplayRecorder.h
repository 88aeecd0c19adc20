#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "app/LevelEndValues.h"
#include "app/Replay.h"

namespace Toffola::Platform {
class Engine;
}

namespace Toffola::App {

class TickClock;

// Keeps, in memory, the replay of every level run of an engine: from the moment the "game"
// scene is built (BeginRun, or its load) until it is left, the start state, each frame's ticks,
// the pointer while pressed (board coordinates and screen pixels) and keys as the frame read
// them, and what a script did without the pointer (Record). Bounded: a run stops recording at
// kRunBytes (cut), and older runs are dropped to keep all within kTotalBytes.
class ReplayRecorder {
  public:
    static constexpr std::size_t kRunBytes = 256 * 1024;
    static constexpr std::size_t kTotalBytes = 512 * 1024;

    struct Settings {
        // The level record played instead of the shipped level (its file).
        std::filesystem::path levelFile;
        // Where the hot key (F9) writes the last run's replay; empty: no hot key.
        std::filesystem::path hotKeyFolder;
    };

    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    void Attach(Platform::Engine& engine, TickClock& clock, Settings settings);
    // A run starts now: the "game" scene was just built, between frames (directly) or in a
    // frame's cleanup (its load; that frame is then no part of the run).
    void BeginRun(bool inFrame = false);
    // A step a script took between frames (click, boost, paint, prefs, popup).
    void Record(Replay::Step step);

    // The last level run: the one going on (its end is the state now), else the last ended.
    std::optional<Replay> Last() const;
    // Writes Last() to `path`; false with `error` set when there is none or it cannot be written.
    bool WriteLast(const std::filesystem::path& path, std::string& error) const;

    // Versions that decide whether a replay still plays as recorded.
    static std::string GameVersion();
    // A hash of the record's content as JSON (layout and key order aside); empty when unreadable.
    static std::string RecordVersion(const std::filesystem::path& file);
    // The same over every square and item kind record.
    static std::string KindsVersion();
    static std::filesystem::path ShippedLevel(int level);

  private:
    void ObserveInput();
    void EndFrame();
    void OnLevelLoaded();
    void EndRun();
    void Add(Replay::Step step);
    std::size_t Bytes() const;
    // The run's end line fields as of now.
    nlohmann::ordered_json EndNow() const;

    Platform::Engine* engine_ = nullptr;
    TickClock* clock_ = nullptr;
    Settings settings_;
    std::optional<Replay> run_;
    std::size_t runBytes_ = 0;
    bool levelLoaded_ = false;
    bool skipFrame_ = false;
    bool pressed_ = false;
    float lastX_ = 0, lastY_ = 0;
    LevelEndValues lastEnd_;
    std::deque<Replay> ended_;
    std::deque<std::size_t> endedBytes_;
    std::string kinds_;
    int platformHook_ = 0, cleanupHook_ = 0, sceneHook_ = -1, levelSubscription_ = -1;
    int written_ = 0;
};

}  // namespace Toffola::App
