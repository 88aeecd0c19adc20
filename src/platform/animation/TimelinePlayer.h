#pragma once

#include <memory>

#include "platform/animation/Timeline.h"
#include "platform/core/Behaviour.h"
#include "platform/core/CallbackList.h"

namespace Toffola::Platform {

// Plays a Timeline on scaled game time (the teleport effect): Play starts from the beginning,
// each frame sets the tracks for the current time and fires the signals passed. At the end it
// holds the last state (Hold), resets its activations (None) or starts again (Loop), and
// raises `stopped` unless looping.
class TimelinePlayer : public Behaviour {
  public:
    enum class WrapMode { Hold, None, Loop };
    enum class PlayState { Paused, Playing };

    std::shared_ptr<Timeline> timeline;
    WrapMode extrapolationMode = WrapMode::Hold;
    bool playOnAwake = false;
    CallbackList<> stopped;

    void Play();
    void Pause();
    void Resume();
    void Stop();
    PlayState state() const { return playing_ ? PlayState::Playing : PlayState::Paused; }
    double time() const { return time_; }
    double duration() const { return timeline ? timeline->duration() : 0; }
    // Sets the tracks for time t without firing signals.
    void Evaluate(float t);
    // Advances by dt seconds (Update calls it with the frame's scaled time).
    void Step(float dt);

    void Start() override;
    void Update() override;

  private:
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace Toffola::Platform
