#pragma once
// A standalone pointing hint that scenes show and hide through callbacks. Show()
// activates it and punches its first child down by 30 units and back over 1 s (2
// vibrations, elasticity 0.5) from local position 0, forever; Hide() deactivates it.
#include "engine/core/component.h"

namespace Tutorial {

class HandPointHint final : public engine::ComponentOf<HandPointHint> {
public:
    static constexpr float PUNCH_Y = -30;
    static constexpr float PUNCH_DURATION = 1;
    static constexpr int PUNCH_VIBRATO = 2;
    static constexpr float PUNCH_ELASTICITY = 0.5f;

    void Show();
    void Hide();
};

}  // namespace Tutorial
