#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Toffola::App {

// One recorded level run: the state the run started from and what the player did, frame by
// frame. Written and read as JSON lines (docs/replays.md): a start line, the steps in the order
// they happened, and the end line the run reached. Reading is strict: a line that is not exactly
// one of the documented shapes refuses the whole file.
struct Replay {
    static constexpr int kFormat = 1;
    // The largest replay file read (a recorded run is kept well below it).
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kMaxLineBytes = 4096;
    // The most frames a replay may run (about 9 hours at 60 frames a second).
    static constexpr std::int64_t kMaxFrames = 2'000'000;

    struct Start {
        std::string game;        // the game version that recorded it
        int level = 1;           // the level number
        bool levelFile = false;  // the record came from a level file, not the shipped level
        std::string record;      // the level record's version (a hash of its content)
        std::string kinds;       // the square and item kinds' version
        int width = 720;         // the screen the pointer positions are in, pixels
        int height = 1280;
        std::array<std::uint32_t, 4> random{};  // the shared random source's state
        // The clock: frames advance it by whole ticks of `tick` seconds from `clock`.
        double tick = 1.0 / 60.0;
        double clock = 0.0;
        // The engine's time at the start.
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double accumulator = 0.0;
        double timeScale = 1.0;
        std::int64_t frameCount = 0;
        // The boosts the player owned (by BoostType name; a level's boost buttons read them).
        std::map<std::string, int> boosts;
    };

    enum class Kind {
        Frames,  // `count` frames of `ticks` ticks each
        Down,    // pointer pressed, released or moved while pressed (applied in the next frame)
        Up,
        Move,
        Key,     // key `code` pressed or released (applied in the next frame)
        Button,  // the UI object at `text` clicked (a script's click; between frames)
        Boost,   // the in-play boost `text` armed as its button would
        Paint,   // the item at numbers[0], numbers[1] set to kind `text`, colour numbers[2]
        Prefs,   // integer key `text` of the key-value store set to numbers[0]
        Popup,   // the menus' popup `text` opened
    };
    struct Step {
        Kind kind = Kind::Frames;
        std::int64_t count = 1;
        int ticks = 1;
        // Pointer: board coordinates (the world plane of the board) and screen pixels.
        float x = 0, y = 0;
        float sx = 0, sy = 0;
        int code = 0;
        bool down = false;
        std::string text;
        std::vector<int> numbers;
    };

    Start start;
    std::vector<Step> steps;
    // The end line's fields the recorded run reached (as the simulator prints them).
    nlohmann::ordered_json end = nlohmann::ordered_json::object();
    bool cut = false;  // the recording stopped at its size bound before the run ended

    std::string Write() const;
    // The replay in `in`; none, with `error` naming the line and what is wrong with it.
    static std::optional<Replay> Read(std::istream& in, std::string& error);
    std::int64_t Frames() const;
    // About how many bytes the step adds to the written file.
    static std::size_t Bytes(const Step& step);
};

}  // namespace Toffola::App
