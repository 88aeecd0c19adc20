/*
 * Reads the current engine's TimeState and narrows its values to float, except for the frame count
 * and timeAsDouble. Setters write to the same state, and their values are dropped when no engine
 * is current.
 */
#include "platform/core/Time.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Toffola::Platform {
namespace {

const TimeState& Read() {
    // Static, so the returned reference stays valid when there is no engine.
    static const TimeState defaults;
    Engine* e = Engine::Current();
    return e ? e->time() : defaults;
}

}  // namespace

float Time::deltaTime() {
    const TimeState& t = Read();
    // The same call serves both loops: inside a fixed step it returns the fixed interval.
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Read().unscaledDeltaTime);
}
float Time::time() {
    const TimeState& t = Read();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() {
    return static_cast<float>(Read().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Read().realtimeSinceStartup);
}
float Time::fixedTime() {
    return static_cast<float>(Read().fixedTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Read().fixedDeltaTime);
}
float Time::maximumDeltaTime() {
    return static_cast<float>(Read().maximumDeltaTime);
}
float Time::timeScale() {
    return static_cast<float>(Read().timeScale);
}
std::int64_t Time::frameCount() {
    return Read().frameCount;
}
// Keeps the precision float loses: near 100000 seconds, adjacent floats are about 0.008 apart.
double Time::timeAsDouble() {
    return Read().time;
}

void Time::SetTimeScale(float scale) {
    // Written so that NaN also becomes 0, since it fails the comparison.
    if (Engine* e = Engine::Current()) e->time().timeScale = scale > 0.0f ? scale : 0.0;
}

namespace {

// Sets a time setting that must be positive; refuses anything else with an error.
void SetPositive(double TimeState::*field, float seconds, const char* label) {
    // The negated test refuses NaN as well as zero and negatives. It comes before the engine
    // lookup, so a bad value is logged even with no engine.
    if (!(seconds > 0.0f)) {
        Log::Error(std::string("Time.") + label + " must be greater than zero");
        return;
    }
    if (Engine* e = Engine::Current()) e->time().*field = seconds;
}

}  // namespace

void Time::SetFixedDeltaTime(float seconds) {
    SetPositive(&TimeState::fixedDeltaTime, seconds, "fixedDeltaTime");
}

void Time::SetMaximumDeltaTime(float seconds) {
    SetPositive(&TimeState::maximumDeltaTime, seconds, "maximumDeltaTime");
}

}  // namespace Toffola::Platform
