#pragma once
// Returns a one-shot particle effect to the object pool once its particle system
// reports that it stopped (emission over, last particle gone).
#include "engine/core/component.h"

namespace Components {

class DisposableParticle : public engine::ComponentOf<DisposableParticle> {
public:
    void OnEnable() override;
};

}  // namespace Components
