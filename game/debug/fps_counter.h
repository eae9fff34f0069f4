#pragma once
// A frame-rate readout for developers: the frames per second of the real clock
// (unscaled, so a 5x battle still reads true), smoothed over recent frames, written
// into its Text as "60 FPS" a few times a second.
#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace Components {

class FpsCounter final : public engine::ComponentOf<FpsCounter> {
public:
    engine::Ref<engine::ui::Text> text;  // the Text on the same object when unset
    // Weight of the newest frame in the running average (0..1].
    float smoothing = 0.1f;
    float refreshInterval = 0.25f;  // seconds between writes of the text

    // Smoothed frames per second; 0 before the first frame.
    float fps() const { return _smoothedDelta > 0 ? 1.0f / _smoothedDelta : 0.0f; }
    // Takes one frame's unscaled duration (Update passes the engine's).
    void Sample(float unscaledDeltaTime);

    void Awake() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Write();

    float _smoothedDelta = 0;
    float _sinceWrite = 0;
};

}  // namespace Components
