/*
 * Checks how bodies respond to gravity, forces, torque, explosions and the ground plane. Tests set
 * up a body, step the engine by whole frames of 1/60 s and compare its motion with values worked
 * out by hand. Forces that act at once are checked before a frame runs, lasting ones after it.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"

using namespace engine;
using kestrel::test::PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // Puts a body of the given mass on an object without a collider. Gravity stays on unless the
    // test turns it off.
    Rigidbody* Body(const Vector3& position, float mass = 1) {
        auto* rb = Object("body", position)->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    static constexpr float kDt = 1.0f / 60.0f;
};

TEST_F(RigidbodyTest, GravityAcceleratesAFreeBody) {
    auto* rb = Body({0, 10, 0});
    eng.RunFrames(60);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    // Semi-implicit Euler: the drop after n steps is g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(rb->transform().position().y, 10 - 9.81f * kDt * kDt * 60 * 61 / 2, 1e-3f);
}

TEST_F(RigidbodyTest, ForceModesScaleByMassAndLastAsLong) {
    struct Case {
        ForceMode mode;
        float mass;
        Vector3 push;
        float velocityAtOnce;
        float velocityAfterAStep;
    };
    const Case cases[] = {
        {ForceMode::Impulse, 2, {4, 0, 0}, 2, 2},
        {ForceMode::VelocityChange, 2, {4, 0, 0}, 4, 4},
        {ForceMode::Force, 2, {120, 0, 0}, 0, 1},  // 120 / 2 over one 1/60 s step
        {ForceMode::Acceleration, 2, {120, 0, 0}, 0, 2},
    };
    for (const Case& c : cases) {
        auto* rb = Body({0, 0, 0}, c.mass);
        rb->SetUseGravity(false);
        rb->AddForce(c.push, c.mode);
        EXPECT_NEAR(rb->velocity().x, c.velocityAtOnce, 1e-4f) << static_cast<int>(c.mode);
        eng.RunFrames(1);
        EXPECT_NEAR(rb->velocity().x, c.velocityAfterAStep, 1e-4f) << static_cast<int>(c.mode);
        // The second frame shows that the push was used up: a force still in effect would add its
        // share of velocity again.
        eng.RunFrames(1);
        EXPECT_NEAR(rb->velocity().x, c.velocityAfterAStep, 1e-4f) << "a force lasts one step";
        Destroy(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, MovesWithScaledTimeAndKinematicBodiesStayPut) {
    auto* rb = Body({0, 0, 0});
    rb->SetUseGravity(false);
    rb->SetVelocity({6, 0, 0});
    auto* pinned = Body({0, 5, 0});
    pinned->SetIsKinematic(true);
    // The impulse must leave no trace; the velocity is checked below as well as the position.
    pinned->AddForce({0, 100, 0}, ForceMode::Impulse);
    Time::SetTimeScale(0.5f);
    eng.RunFrames(60);
    // One second of frames at half speed covers 6 * 0.5 = 3.
    EXPECT_NEAR(rb->transform().position().x, 3, 1e-3f);
    Time::SetTimeScale(0);
    eng.RunFrames(10);
    EXPECT_NEAR(rb->transform().position().x, 3, 1e-3f);
    EXPECT_EQ(pinned->transform().position(), Vector3(0, 5, 0));
    EXPECT_EQ(pinned->velocity(), Vector3(0));
}

TEST_F(RigidbodyTest, SpinTurnsTheBodyAndIsCapped) {
    auto* rb = Body({0, 0, 0});
    rb->SetUseGravity(false);
    // Drag would slow the spin and spoil the exact angle: 1 rad/s over 30 frames is 0.5 rad, about
    // 28.6 degrees.
    rb->SetAngularDrag(0);
    rb->AddTorque({0, 0, 1}, ForceMode::VelocityChange);
    eng.RunFrames(30);
    EXPECT_NEAR(math::Angle(rb->transform().rotation(), math::Identity()), 0.5f * math::kRad2Deg, 0.05f);
    const Vector3 local = glm::inverse(rb->transform().rotation()) * Vector3(1, 0, 0);
    EXPECT_NEAR(local.z, 0, 1e-4f) << "turned about Z only";
    // Asks for far more spin than the limit, so the speed has to end at the cap itself.
    rb->AddTorque({0, 0, 100}, ForceMode::VelocityChange);
    eng.RunFrames(1);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), rb->maxAngularVelocity(), 1e-4f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWithLinearFalloff) {
    auto* near = Body({1, 0, 0});
    auto* far = Body({0, 0, 3});
    // At half the radius half the push is left, 10 * (1 - 1 / 2) = 5, and the mass is 1. The other
    // body, at distance 3, is beyond the radius of 2.
    near->AddExplosionForce(10, {0, 0, 0}, 2, 0, ForceMode::Impulse);
    far->AddExplosionForce(10, {0, 0, 0}, 2, 0, ForceMode::Impulse);
    EXPECT_NEAR(glm::distance(near->velocity(), Vector3(5, 0, 0)), 0, 1e-4f);
    EXPECT_EQ(far->velocity(), Vector3(0));
}

TEST_F(RigidbodyTest, GroundPlaneStopsAFallingBoxOnItsBottom) {
    Physics::SetGroundPlane(true, 0);
    auto* rb = Body({0, 3, 0});
    rb->gameObject()->AddComponent<BoxCollider>();
    eng.RunFrames(120);
    // The default box is one unit high, so it rests with its centre 0.5 above the plane.
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
    // Without the plane the resting body must start to fall again.
    Physics::SetGroundPlane(false);
    eng.RunFrames(10);
    EXPECT_LT(rb->transform().position().y, 0.5f);
}

TEST_F(RigidbodyTest, DisabledOrRemovedBodiesAreNotMoved) {
    auto* rb = Body({0, 0, 0});
    rb->SetEnabled(false);
    eng.RunFrames(10);
    EXPECT_EQ(rb->transform().position(), Vector3(0));
    rb->SetEnabled(true);
    eng.RunFrames(1);
    // Kept apart from rb, since the component is destroyed below while its object lives on.
    GameObject* go = rb->gameObject();
    EXPECT_LT(go->transform().position().y, 0);
    const float y = go->transform().position().y;
    Destroy(rb);
    eng.RunFrames(10);
    EXPECT_EQ(go->transform().position().y, y) << "the pieces stay where they lie";
}

}  // namespace
