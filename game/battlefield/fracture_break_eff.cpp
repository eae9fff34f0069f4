/*
 * Throws the child pieces of a model apart with physics, then freezes, sinks and hides the whole
 * object. RunEff prepares each child and records its body in _pieces; the SettleAndSink coroutine
 * later removes exactly those bodies and empties the list.
 */
#include "game/battlefield/fracture_break_eff.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"

namespace Components {

namespace {
float RandomSign() { return engine::Random::value() < 0.5f ? -1.0f : 1.0f; }
}  // namespace

void FractureBreakEff::RunEff() {
    engine::Transform& root = transform();
    if (root.childCount() == 0) return;
    _pieces.clear();
    for (engine::Transform* child : root.children()) {
        engine::GameObject* piece = child->gameObject();
        piece->SetLayer(0);
        // A piece that already has a collider keeps it unchanged, so EnableSelfCollider affects
        // only the boxes added here; when it is false they become triggers and do not push other
        // bodies.
        if (!piece->GetComponent<engine::Collider>()) {
            // The convex hull of a primitive piece is its box.
            auto* box = piece->AddComponent<engine::BoxCollider>();
            if (auto* renderer = piece->GetComponent<engine::MeshRenderer>()) box->SetSize(renderer->size);
            box->SetIsTrigger(!EnableSelfCollider);
        }
        auto* body = piece->GetComponent<engine::Rigidbody>();
        if (!body) body = piece->AddComponent<engine::Rigidbody>();
        body->SetMass(PieceMass);
        // The random sign is applied to a positive range, so with 20 to 40 a piece flies clearly
        // left or right and never gets a sideways push near zero.
        const float x = engine::Random::Range(RangeMinX, RangeMaxX) * RandomSign();
        const float y = engine::Random::Range(RangeMinY, RangeMaxY);
        body->AddForce(engine::Vector3(x, y, 0));
        // TorqueMin acts as the upper limit: with 3, the spin lies between -3 and 3.
        body->AddTorque(engine::Vector3(0, 0, engine::Random::Range(0.0f, TorqueMin) * RandomSign()));
        _pieces.emplace_back(body);
    }
    StartCoroutine(SettleAndSink());
}

engine::Routine FractureBreakEff::SettleAndSink() {
    co_await engine::WaitForSecondsRealtime(TimeDestroyPieces);
    // A piece may have been destroyed during the wait, so each reference is tested first.
    for (auto& body : _pieces)
        if (body) engine::Destroy(body.get());
    _pieces.clear();
    // The callback holds a weak reference, not `this`, because the component can be gone before
    // the tween completes.
    const engine::Ref<FractureBreakEff> self(this);
    engine::Transform& t = transform();
    engine::Tweens::MoveY(t, t.position().y - 1, 1).SetUpdate(true).OnComplete([self] {
        if (self) self->gameObject()->SetActive(false);
    });
}

void FractureBreakEff::RemapReferences(const engine::CloneMap& map) {
    for (auto& body : _pieces) map.Remap(body);
}

}  // namespace Components
