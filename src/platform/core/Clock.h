#pragma once

namespace Toffola::Platform {

// The source of frame time, injected into the engine: the window and --headless use RealClock,
// the simulator and every test a VirtualClock.
class IClock {
  public:
    virtual ~IClock() = default;
    // Seconds since the clock was made.
    virtual double Now() const = 0;
    // Called once at the start of every frame; returns the seconds since the previous call
    // (since construction for the first).
    virtual double BeginFrame() = 0;
    // Called between frames by a paced loop: waits until `frameTime` seconds after the start of
    // the last frame (a virtual clock does not wait).
    virtual void PaceFrame(double frameTime) { (void)frameTime; }
};

}  // namespace Toffola::Platform
