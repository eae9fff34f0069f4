/*
 * Each helper creates a named object, places and turns it, adds one collider and sets its shape,
 * then returns the collider so that a test can go on to change its layer, trigger flag or scale.
 */
#pragma once
// Shared set-up for the physics tests: an engine and quick ways to place colliders.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"

namespace kestrel::test {

class PhysicsTest : public ::testing::Test {
public:
    // Position and turn are set before any component is added, so a collider made by the helpers
    // below joins an object already in place.
    engine::GameObject* Object(const std::string& name, const engine::Vector3& position,
                               const engine::Vector3& eulerDegrees = {0, 0, 0}) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(eulerDegrees);
        return go;
    }
    engine::BoxCollider* Box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                             const engine::Vector3& eulerDegrees = {0, 0, 0}) {
        auto* c = Object(name, position, eulerDegrees)->AddComponent<engine::BoxCollider>();
        c->SetSize(size);
        return c;
    }
    engine::SphereCollider* Sphere(const std::string& name, const engine::Vector3& position, float radius) {
        auto* c = Object(name, position)->AddComponent<engine::SphereCollider>();
        c->SetRadius(radius);
        return c;
    }
    // Direction 0, 1 or 2 lays the axis along local X, Y or Z, and height counts the round ends:
    // radius 0.5 and height 4 reach 2 from the centre.
    engine::CapsuleCollider* Capsule(const std::string& name, const engine::Vector3& position, float radius,
                                     float height, int direction, const engine::Vector3& eulerDegrees = {0, 0, 0}) {
        auto* c = Object(name, position, eulerDegrees)->AddComponent<engine::CapsuleCollider>();
        c->SetRadius(radius);
        c->SetHeight(height);
        c->SetDirection(direction);
        return c;
    }
    // A hit without a collider gives "none", so a test can compare a miss by name as well.
    static std::string NameOf(const engine::RaycastHit& hit) {
        return hit.collider() ? hit.collider()->name() : "none";
    }

protected:
    // GoogleTest builds a fresh fixture for each test, so each one starts with its own engine.
    engine::Engine eng;
};

}  // namespace kestrel::test
