/*
 * Scales the direction to unit length at construction, so distances along the ray are lengths.
 */
#include "engine/physics/ray.h"

namespace engine {

Ray::Ray(const Vector3& origin, const Vector3& direction) : origin_(origin) {
    const float len2 = glm::dot(direction, direction);
    direction_ = len2 > 0 ? direction / std::sqrt(len2) : Vector3(0);
}

}  // namespace engine
