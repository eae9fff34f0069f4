#pragma once
// The enemy half of the battlefield: the slot markers of the enemy formation. Enemy
// unit i of a level formation stands on boxes[i]; a boss whose data gives position p
// on boxes[p - 1].
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Puzzle {

class FieldEnemy : public engine::ComponentOf<FieldEnemy> {
public:
    FieldEnemy() { boxes.reserve(15); }

    // Filled by the scene, in slot order.
    std::vector<engine::Ref<engine::GameObject>> boxes;

    void RemapReferences(const engine::CloneMap& map) override {
        for (auto& box : boxes) map.Remap(box);
    }
};

}  // namespace Puzzle
