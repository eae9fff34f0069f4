/*
 * Computes the marker's place afresh from game time on every frame instead of adding steps, so a
 * marker that spins again after a stop jumps to where the clock puts it. Update writes the
 * position first and then looks up the segment, while Stop reads back the written position, so its
 * result matches the marker as last placed. The looping sound follows enabling and disabling, not
 * `isSpining`, and goes on after Stop.
 */
#include "game/rewards/fortune_wheel.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/audio/audio_controller.h"

namespace Puzzle {

float FortuneWheel::MarkerAt(double seconds, int speed) {
    const double p = seconds * speed;
    // Rounding down keeps r from going negative when `speed` is, where a plain remainder would
    // keep the sign. With 1 second at -300: p = -300, the floor is -1, r = 1220 and x = |1220 -
    // 760| - 380 = 80.
    const double r = p - std::floor(p / PERIOD) * PERIOD;
    return static_cast<float>(std::abs(r - PERIOD / 2) - HALF_WIDTH);
}

std::optional<FortuneWheelConfig> FortuneWheel::GetResult(float currentPos) const {
    for (const FortuneWheelConfig& segment : rewards)
        if (segment.Contains(currentPos)) return segment;
    return std::nullopt;
}

float FortuneWheel::MarkerPosition() const { return arrow ? arrow->localPosition().x : 0.0f; }

std::optional<FortuneWheelConfig> FortuneWheel::Stop() {
    isSpining = false;
    const float x = MarkerPosition();
    std::optional<FortuneWheelConfig> result = GetResult(x);
    engine::Debug::Log(fmt::format("Stop wheel. Pos: {0}. Result:", x) + (result ? " " + result->ToString() : ""));
    return result;
}

void FortuneWheel::OnEnable() {
    if (auto* audio = Controllers::AudioController::Find()) {
        audio->PlayLoopSoundEffect(LOOP_SOUND, LOOP_VOLUME);
        _loopPlaying = true;
    }
}

void FortuneWheel::Start() { isSpining = true; }

void FortuneWheel::Update() {
    if (!isSpining || !arrow) return;
    const float x = MarkerAt(engine::Time::timeAsDouble(), speed);
    engine::Vector3 position = arrow->localPosition();
    position.x = x;
    arrow->SetLocalPosition(position);
    if (std::abs(x) < X5_RANGE && OnX5) OnX5();
    std::optional<FortuneWheelConfig> result = GetResult(x);
    // Stored before the call, so a listener that reads `_lastReward` sees the new segment. A
    // marker that stays in its segment is not reported again.
    if (result != _lastReward) {
        _lastReward = result;
        // A copy: the listener may replace itself.
        if (auto notify = OnValueChange) notify(result);
    }
}

void FortuneWheel::OnDisable() {
    if (!_loopPlaying) return;
    _loopPlaying = false;
    if (!engine::Engine::HasCurrent()) return;
    if (auto* audio = Controllers::AudioController::Find()) audio->StopLoopSoundEffect(LOOP_SOUND);
}

void FortuneWheel::RemapReferences(const engine::CloneMap& map) { map.Remap(arrow); }

}  // namespace Puzzle
