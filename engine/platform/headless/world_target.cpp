/*
 * Looks up a scene object by name or path and works out what a tap on it would reach. The point
 * chosen on the object is projected through the main camera, tested against the screen, then cast
 * back as a ray to find the first collider. A stage that cannot go on returns what is filled so
 * far, so tapReaches means something only when onScreen is true.
 */
#include "engine/platform/headless/world_target.h"

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace engine::headless {
namespace {

Collider* FirstCollider(const GameObject& go) {
    for (Collider* c : go.GetComponentsInChildren<Collider>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

MeshRenderer* FirstRenderer(const GameObject& go) {
    for (MeshRenderer* r : go.GetComponentsInChildren<MeshRenderer>())
        if (r->isActiveAndEnabled()) return r;
    return nullptr;
}

bool IsWorldObject(const GameObject& go) { return FirstCollider(go) || FirstRenderer(go); }

GameObject* FindWorldObject(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* go = GameObject::Find(nameOrPath);
        return go && IsWorldObject(*go) ? go : nullptr;
    }
    GameObject* found = nullptr;
    World::Current().ForEachRoot([&](GameObject& root) {
        root.VisitSubtree(false, [&](GameObject& go) {
            if (go.name() == nameOrPath && IsWorldObject(go)) found = &go;
            // Both callbacks return false once a match is found, so the first one met wins among
            // duplicates; a namesake without an enabled collider or renderer is passed over.
            return found == nullptr;
        });
        return found == nullptr;
    });
    return found;
}

}  // namespace

std::optional<WorldTarget> FindWorldTarget(std::string_view nameOrPath) {
    GameObject* go = FindWorldObject(nameOrPath);
    if (!go) return std::nullopt;
    WorldTarget target;
    target.name = go->name();
    Vector3 world = go->transform().position();
    if (const Collider* collider = FirstCollider(*go)) {
        target.hasCollider = true;
        world = collider->bounds().center();
    } else if (const MeshRenderer* renderer = FirstRenderer(*go)) {
        world = renderer->transform().position();
    }
    const Camera* camera = Camera::main();
    if (!camera) return target;
    target.hasCamera = true;
    const Vector3 screen = camera->WorldToScreenPoint(world);
    target.center = Vector2(screen.x, screen.y);
    // A point behind the camera can still project to coordinates inside the screen, hence the
    // depth test. The far edges are excluded: at width 1920, x = 1919.5 is on screen and 1920 is
    // not.
    target.onScreen = screen.z > 0 && screen.x >= 0 && screen.y >= 0 &&
                      screen.x < static_cast<float>(Screen::width()) && screen.y < static_cast<float>(Screen::height());
    if (!target.onScreen) return target;
    // The same ray the UI event system casts for a press on the world.
    const CameraRay ray = camera->ScreenPointToRay(target.center);
    RaycastHit hit;
    if (Physics::Raycast(ray.origin, ray.direction, hit, camera->farClipPlane())) {
        const GameObject* reached = hit.collider()->gameObject();
        target.tapReaches = reached->name();
        // A hit on a child counts, since the collider may sit below the named object; a hit on its
        // parent does not.
        target.tapReachesIt = reached == go || reached->transform().IsChildOf(&go->transform());
    }
    return target;
}

}  // namespace engine::headless
