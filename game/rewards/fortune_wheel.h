#pragma once
// The multiplier bar of the result and offline popups: a marker (`arrow`) sweeps to and
// fro over the segments in `rewards` while `isSpining`, and `Stop()` tells which
// segment it stopped on.
//
// Sweep: p = game time x speed, r = p mod 1520 (0 <= r < 1520), x = |r - 760| - 380, so
// the marker runs linearly between -380 and +380 and back, once per 1520 / |speed|
// seconds; the sign of `speed` only sets the starting direction. The marker's local x
// is the bar position.
//
// Notices: `OnValueChange` whenever the marker enters another segment (none when it
// leaves every segment), `OnX5` on every frame the marker is within 5 units of the
// centre. The looping sound "Audios/FortuneWheel" plays while the wheel is active.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "game/rewards/fortune_wheel_config.h"

namespace Puzzle {

class FortuneWheel final : public engine::ComponentOf<FortuneWheel> {
public:
    static constexpr float HALF_WIDTH = 380;
    static constexpr float PERIOD = 1520;  // bar units of one back-and-forth
    static constexpr float X5_RANGE = 5;
    static constexpr const char* LOOP_SOUND = "Audios/FortuneWheel";
    static constexpr float LOOP_VOLUME = 0.5f;

    std::vector<FortuneWheelConfig> rewards;  // searched in order
    int speed = -300;
    bool isSpining = false;  // set when the wheel first becomes active
    engine::Ref<engine::Transform> arrow;
    std::optional<FortuneWheelConfig> _lastReward;
    std::function<void(const std::optional<FortuneWheelConfig>&)> OnValueChange;
    std::function<void()> OnX5;

    // The marker position at game time `seconds` for `speed`.
    static float MarkerAt(double seconds, int speed);

    // Stops the marker and returns its segment (logged).
    std::optional<FortuneWheelConfig> Stop();
    // Stops the marker, no result.
    void StopSpin() { isSpining = false; }
    // The first segment holding `currentPos`; none when no segment does.
    std::optional<FortuneWheelConfig> GetResult(float currentPos) const;
    // The marker's current bar position (0 without a marker).
    float MarkerPosition() const;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool _loopPlaying = false;
};

}  // namespace Puzzle
