/*
 * Forwards the static query and settings calls to the PhysicsWorld of the current engine, which
 * holds the colliders and does the searching. What is added here is the conversion of arguments
 * into rays and shapes, and the buffers for callers that pass none. Each overlap query also leaves
 * a record in the world that RaycastWithinOverlapNonAlloc can reuse, so the order of those calls
 * matters.
 */
#include "engine/physics/physics.h"

#include "engine/physics/geometry.h"
#include "engine/physics/physics_world.h"

namespace engine {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The world writes a hit whenever it finds one, so it needs somewhere to put it.
    RaycastHit unused;
    return PhysicsWorld::Current().Raycast(Ray(origin, direction), unused, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    // When the buffer is full the farthest hit drops out: two slots offered distances 5, 3, 4 end
    // as 3, 4.
    return PhysicsWorld::Current().RaycastNonAlloc(ray, results, maxDistance, layerMask, triggers);
}

int Physics::RaycastWithinOverlapNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                                          std::span<Collider* const> inQuery, int layerMask,
                                          QueryTriggerInteraction triggers) {
    // The world recognises the list by its address and size, not its contents, so pass exactly the
    // part the overlap query filled. Moves do not change the registry version it compares; keeping
    // everything still in between is up to the caller.
    return PhysicsWorld::Current().RaycastWithinOverlap(ray, results, maxDistance, inQuery, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld& world = PhysicsWorld::Current();
    // A collider gives at most one hit, so a slot for each leaves none dropped; the resize then
    // trims the unused ones.
    std::vector<RaycastHit> hits(world.colliderCount());
    hits.resize(static_cast<size_t>(world.RaycastNonAlloc(ray, hits, maxDistance, layerMask, triggers)));
    return hits;
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
    geometry::OrientedBox box;
    // The box tests need unit axes, and a quaternion that is not of unit length would scale them.
    const Quaternion q = glm::normalize(orientation);
    box.center = center;
    box.axis[0] = q * Vector3(1, 0, 0);
    box.axis[1] = q * Vector3(0, 1, 0);
    box.axis[2] = q * Vector3(0, 0, 1);
    // Signs do not matter: half extents (-1, 2, 1) describe the same box as (1, 2, 1).
    box.half = glm::abs(halfExtents);
    return PhysicsWorld::Current().Overlap(geometry::Shape::Of(box), results, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    const geometry::Shape sphere = geometry::Shape::Of(geometry::Sphere{position, std::abs(radius)});
    return PhysicsWorld::Current().Overlap(sphere, results, layerMask, triggers);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // One slot is enough, as the search stops once the buffer is full. This still replaces the
    // world's record of the last overlap query.
    Collider* one[1] = {nullptr};
    return OverlapSphereNonAlloc(position, radius, one, layerMask, triggers) > 0;
}

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity; }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Current().gravity = g; }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Current().queriesHitTriggers = hit; }
void Physics::SetGroundPlane(bool enabled, float y) {
    PhysicsWorld& w = PhysicsWorld::Current();
    // Step reads both fields each frame and ignores the height while the plane is disabled.
    w.groundPlaneEnabled = enabled;
    w.groundPlaneY = y;
}
bool Physics::groundPlaneEnabled() { return PhysicsWorld::Current().groundPlaneEnabled; }

}  // namespace engine
