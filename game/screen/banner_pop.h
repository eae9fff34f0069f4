#pragma once
// A banner that celebrates the moment its own object turns on (a victory's confetti):
// after `delay` the `banner` grows from nothing to full size with an overshoot, stays
// for `hold`, then fades out over `fade` and turns off. All on unscaled time, so a
// battle at 5x does not cut it short. Turning this object off hides the banner at once.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Components {

class BannerPop final : public engine::ComponentOf<BannerPop> {
public:
    engine::Ref<engine::GameObject> banner;
    float delay = 0.15f;
    float grow = 0.4f;
    float hold = 1.2f;
    float fade = 0.3f;

    // The whole show, from this object turning on to the banner turning off.
    float Length() const { return delay + grow + hold + fade; }

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Components
