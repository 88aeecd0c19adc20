#pragma once

namespace Toffola::Platform {

// The phases of one frame, in order. A hook added for a phase runs after the engine's own work
// of that phase, in the order hooks were added; PhysicsStep hooks run once per physics step,
// after FixedUpdate and before the routines waiting for the physics step resume.
enum class FramePhase {
    Time = 1,          // time advances
    PhysicsStep = 2,   // per fixed step: FixedUpdate, rigid bodies, WaitForFixedUpdate routines
    Platform = 3,      // platform events and input; the HTTP client is pumped
    Start = 4,         // Start of behaviours not yet started
    Update = 5,        // Update
    Routines = 6,      // routines whose wait is over
    DelayedCalls = 7,  // Invoke calls that are due
    Tweens = 8,        // tweens advance
    LateUpdate = 9,    // LateUpdate
    Draw = 10,         // drawing (the null renderer does nothing)
    EndOfFrame = 11,   // WaitForEndOfFrame routines
    Cleanup = 12,      // pending destroys, then a requested scene load
};

}  // namespace Toffola::Platform
