#pragma once

#include <chrono>

namespace Toffola::Platform {
class Engine;
}

namespace Toffola::App {

// How the simulator lets real time pass for requests: loopback replies take well under a
// millisecond of real time but would arrive only after many virtual frames if frames ran on
// without them, so each frame waits for the requests in flight. One that takes longer than the
// bound is left to arrive in its own time: until some reply comes in, each frame lets a frame's
// worth of real time pass, so game time keeps the pace of real time meanwhile.
// Game time runs far faster than real time, and the sign-in screen's refresh and probe ask once
// a frame or two: answered requests are held to a rate a backend's per-address limit takes
// (real time passes when more come in a second).
class SimRequestPump {
  public:
    static constexpr int kStallMs = 2000;
    static constexpr int kRepliesPerSecond = 400;

    // Pumps the game's HTTP client in the engine's platform phase of every frame.
    void AttachTo(Platform::Engine& engine);
    void Pump();
    bool stalled() const { return stalled_; }

    // Nothing the player waits for is under way: no request in flight but the continuous
    // refresh sign-in and the connectivity probe (which never end), and the sign-in screen (if
    // any) at rest.
    static bool AccountsIdle();

  private:
    bool stalled_ = false;
    std::chrono::steady_clock::time_point windowStart_{};
    int windowReplies_ = 0;
};

}  // namespace Toffola::App
