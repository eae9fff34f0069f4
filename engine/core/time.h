#pragma once
// Game clocks. `deltaTime` and `time` are scaled by `timeScale`; the unscaled clock
// and real time run beside them. Headless runs advance every clock by a fixed step.
#include <cstdint>

namespace engine {

struct ClockState {
    double time = 0;  // scaled
    double unscaledTime = 0;
    double realtime = 0;  // real time since start-up
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    float maximumDeltaTime = 1.0f / 3.0f;

    // One frame: `realDelta` seconds of the platform's clock have gone by.
    void Advance(double realDelta);
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static ClockState& State();
};

}  // namespace engine
