/*
 * Looks up transform and body through the hit collider on each call; without a collider both are
 * null.
 */
#include "engine/physics/raycast_hit.h"

#include "engine/physics/collider.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider_ ? &collider_->transform() : nullptr; }

Rigidbody* RaycastHit::rigidbody() const { return collider_ ? collider_->attachedRigidbody() : nullptr; }

}  // namespace engine
