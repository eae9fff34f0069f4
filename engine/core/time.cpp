/*
 * Advances the engine's clocks once per frame and exposes them through static getters, which all
 * read the ClockState of the current engine.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

void ClockState::Advance(double realDelta) {
    // A platform clock that steps backwards counts as a frame of no length.
    if (realDelta < 0) realDelta = 0;
    realtime += realDelta;
    // The cap comes before scaling: a 0.5 s frame at timeScale 2 adds 0.5 to realtime, about 0.333
    // to unscaledTime and 0.667 to time.
    unscaledDeltaTime = static_cast<float>(std::min<double>(realDelta, maximumDeltaTime));
    deltaTime = unscaledDeltaTime * timeScale;
    unscaledTime += unscaledDeltaTime;
    time += deltaTime;
    ++frameCount;
}

ClockState& Time::State() { return Engine::Current().clock(); }

float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(State().time); }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::timeAsDouble() { return State().time; }
double Time::unscaledTimeAsDouble() { return State().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtime); }
double Time::realtimeSinceStartupAsDouble() { return State().realtime; }
float Time::timeScale() { return State().timeScale; }
// Zero stops the scaled clock while the other two run on.
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
int64_t Time::frameCount() { return State().frameCount; }
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

}  // namespace engine
