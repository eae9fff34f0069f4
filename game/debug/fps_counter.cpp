/*
 * Keeps a running average of the real frame time and shows its inverse as text. Update feeds
 * Sample, which updates the average every frame but calls Write only when the refresh interval has
 * passed.
 */
#include "game/debug/fps_counter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace Components {

void FpsCounter::Awake() {
    if (!text) text = gameObject()->GetComponent<engine::ui::Text>();
}

void FpsCounter::Update() { Sample(engine::Time::unscaledDeltaTime()); }

void FpsCounter::Sample(float unscaledDeltaTime) {
    // A paused or stalled clock says nothing about the frame rate.
    if (!(unscaledDeltaTime > 0) || !std::isfinite(unscaledDeltaTime)) return;
    // A weight of 0 would freeze the average at the first frame, hence the small lower bound.
    const float weight = std::clamp(smoothing, 0.001f, 1.0f);
    const bool first = _smoothedDelta <= 0;
    // The first frame seeds the average. After that, an average of 0.020 s, a frame of 0.030 s and
    // weight 0.1 give 0.021 s, shown as "48 FPS".
    _smoothedDelta = first ? unscaledDeltaTime : _smoothedDelta + (unscaledDeltaTime - _smoothedDelta) * weight;
    _sinceWrite += unscaledDeltaTime;
    // The first sample writes at once, so the label does not wait for an interval.
    if (first || _sinceWrite >= refreshInterval) {
        _sinceWrite = 0;
        Write();
    }
}

void FpsCounter::Write() {
    if (engine::ui::Text* label = text.get()) label->SetText(fmt::format("{:.0f} FPS", fps()));
}

void FpsCounter::RemapReferences(const engine::CloneMap& map) { map.Remap(text); }

}  // namespace Components
