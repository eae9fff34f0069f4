/*
 * Switches the hint's object on and off, and restarts its first child's endless punch at every
 * Show.
 */
#include "game/tutorial/hand_point_hint.h"

#include "engine/tween/tweens.h"

namespace Tutorial {

void HandPointHint::Show() {
    gameObject()->SetActive(true);
    if (transform().childCount() == 0) return;
    engine::Transform& child = *transform().GetChild(0);
    // Killed before the reset, or the old loop would go on moving the child alongside the new one.
    engine::Tweens::Kill(&child);
    child.SetLocalPosition({0, 0, 0});
    engine::Tweens::PunchPosition(child, {0, PUNCH_Y, 0}, PUNCH_DURATION, PUNCH_VIBRATO, PUNCH_ELASTICITY)
        .SetLoops(-1, engine::LoopType::Restart);
}

void HandPointHint::Hide() { gameObject()->SetActive(false); }

}  // namespace Tutorial
