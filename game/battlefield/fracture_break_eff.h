#pragma once
// A pre-broken copy of a model whose children are the pieces. RunEff sets every piece
// in motion (collider and rigid body added where missing, a random push up and to one
// side and a random spin), and after `TimeDestroyPieces` seconds of unscaled time takes
// the bodies away again (the pieces stay where they lie), sinks the whole object by one
// world unit over one second and deactivates it.
//
// Pieces are moved to the "Default" layer when they get their colliders, so debris
// never fills the units' range queries on the "Unit" layer.
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Rigidbody;
}

namespace Components {

class FractureBreakEff : public engine::ComponentOf<FractureBreakEff> {
public:
    float TimeDestroyPieces = 1.5f;
    float PieceMass = 0.5f;
    float RangeMinX = 20;
    float RangeMaxX = 40;
    float RangeMinY = 50;
    float RangeMaxY = 100;
    float TorqueMin = 3;
    bool EnableSelfCollider = true;

    // Breaks the model apart; nothing happens when the object has no children.
    void RunEff();

    // The bodies set in motion by the last RunEff.
    const std::vector<engine::Ref<engine::Rigidbody>>& pieces() const { return _pieces; }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Routine SettleAndSink();

    std::vector<engine::Ref<engine::Rigidbody>> _pieces;
};

}  // namespace Components
