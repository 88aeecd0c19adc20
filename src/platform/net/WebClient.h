#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/FramePhase.h"

namespace Toffola::Platform {

class WebRequest;

// The HTTP client behind WebRequest: one libcurl multi handle carrying every request in flight.
// The frame loop pumps it once per frame (AttachTo adds that to the engine's platform phase);
// a pump never blocks. PumpFor is the simulator's way to let real time pass for a loopback
// reply; the game loop never calls it. Main thread only.
class WebClient {
  public:
    struct Transfer;

    WebClient();
    // Requests still in flight end as network errors "Request aborted".
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The game's client, made on first use.
    static WebClient& Instance();

    // Pumps this client in the engine's platform phase (3) of every frame; returns the hook id
    // (Engine::RemovePhaseHook). The client must outlive the hook (the game's client does).
    template <class EngineType>
    int AttachTo(EngineType& engine) {
        return engine.AddPhaseHook(FramePhase::Platform, [this] { Pump(); });
    }

    // Moves every transfer on as far as it can without waiting and completes the finished ones.
    void Pump();
    // Pumps, waiting on the sockets for up to `milliseconds` of real time, until at least one
    // request completes or none is in flight. True when one completed.
    bool PumpFor(int milliseconds);
    // Pumps unless something already pumped during the current frame.
    void PumpOncePerFrame();

    std::size_t inFlight() const { return inFlight_; }

  private:
    friend class WebRequest;

    void Start(WebRequest& request);
    void Abort(WebRequest& request);
    // Returns how many requests completed.
    int Perform();
    void Release(WebRequest& request);

    void* multi_;
    std::size_t inFlight_ = 0;
    Transfer* first_ = nullptr;  // every transfer in flight, for the destructor
    std::int64_t lastPumpFrame_ = -1;
};

}  // namespace Toffola::Platform
