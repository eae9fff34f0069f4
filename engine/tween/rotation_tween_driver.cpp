/*
 * Slerps a Transform between the rotation read in Begin and an end rotation, in local or world
 * space. Begin has to come first and only once, because a relative start multiplies the stored end
 * rotation in place.
 */
#include "engine/tween/rotation_tween_driver.h"

namespace engine {

RotationTweenDriver::RotationTweenDriver(Transform& target, const Quaternion& to, bool local)
    : target_(&target), to_(to), local_(local) {}

bool RotationTweenDriver::Begin(bool relative) {
    Transform* t = target_.get();
    if (!t) return false;
    from_ = local_ ? t->localRotation() : t->rotation();
    if (relative) to_ = from_ * to_;
    return true;
}

bool RotationTweenDriver::Apply(float t) {
    Transform* target = target_.get();
    if (!target) return false;
    // Exact ends: slerp only in between.
    const Quaternion q = t <= 0 ? from_ : t >= 1 ? to_ : math::Slerp(from_, to_, t);
    if (local_) target->SetLocalRotation(q);
    else target->SetRotation(q);
    return true;
}

}  // namespace engine
