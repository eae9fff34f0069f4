/*
 * Drives particle systems frame by frame through their life: play on enable, emit, drain, stop,
 * notify. RunFrames advances in steps of 1/60 s, so the expected counts follow from the burst
 * settings in MakeBurst. Emission and playing are separate states: a system that no longer emits
 * still plays until its last particle dies, and only then does the stop notice or stop action
 * come.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // A one-shot burst: 0.5 s of emission, particles live 1 s.
    ParticleSystem* MakeBurst(const char* name = "Hit") {
        BuildScope build;  // settings first, as a scene builder does; OnEnable plays after
        auto* go = GameObject::Create(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->looping = false;
        ps->duration = 0.5f;
        ps->startLifetime = 1;
        ps->rateOverTime = 20;
        ps->burstCount = 5;
        ps->onStopped = [this] { ++stops; };
        // The build scope closes as this returns, so the caller receives a system that is already
        // playing, with its five burst particles out.
        return ps;
    }
    Engine eng;
    int stops = 0;
};

TEST_F(ParticleSystemTest, OneShotStopsAfterItsLastParticleAndNotifiesOnce) {
    ParticleSystem* ps = MakeBurst();
    EXPECT_TRUE(ps->isPlaying()) << "playOnAwake";
    EXPECT_EQ(ps->particleCount(), 5) << "the burst comes at once";
    // 5 from the burst plus 0.5 s * 20 per second = 15, and none has reached its 1 s lifetime yet.
    eng.RunFrames(30);  // 0.5 s: emission ends
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 15);
    eng.RunFrames(55);  // 1.42 s: the last ones are still alive
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(stops, 0);
    // 91 frames are 1.517 s. The last particle is born by 0.5 s and lives 1 s, so everything is
    // gone by now.
    eng.RunFrames(6);  // past 1.5 s
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(stops, 1);
    // Another second of idling shows that the notice is not repeated.
    eng.RunFrames(60);
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, StopActionDisablesOrDestroysTheObject) {
    ParticleSystem* disabled = MakeBurst("Disabled");
    disabled->stopAction = ParticleSystemStopAction::Disable;
    ParticleSystem* destroyed = MakeBurst("Destroyed");
    destroyed->stopAction = ParticleSystemStopAction::Destroy;
    // The Ref is taken while the object exists; it tests false once the object is destroyed, where
    // a raw pointer could not be checked.
    Ref<GameObject> destroyedGo = destroyed->gameObject();
    eng.RunFrames(100);
    EXPECT_FALSE(disabled->gameObject()->activeSelf());
    EXPECT_FALSE(destroyedGo);
    EXPECT_EQ(stops, 2);
}

TEST_F(ParticleSystemTest, LoopingRunsUntilStoppedThenDrains) {
    ParticleSystem* ps = MakeBurst();
    ps->looping = true;
    // 4 s is eight durations, so emission at this point can only come from looping.
    eng.RunFrames(240);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "live particles finish their lives";
    // One frame more than the 1 s lifetime, enough for a particle born just before Stop.
    eng.RunFrames(61);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, StopAndClearEndsAtOnce) {
    ParticleSystem* ps = MakeBurst();
    // Clearing leaves nothing to drain, so the notice arrives inside this call, before any frame
    // runs.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, PooledEffectPlaysAgainWhenReactivatedWithoutANotice) {
    ParticleSystem* ps = MakeBurst();
    eng.RunFrames(10);
    ps->gameObject()->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(stops, 0) << "deactivation is not a stop";
    // Enabling plays the system again from the start, so the burst is back without a frame being
    // run.
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, PlayReachesTheSystemsBelow) {
    ParticleSystem* root = MakeBurst("Confetti");
    root->playOnAwake = false;
    // MakeBurst returns a playing system, so it is emptied first and Play below starts from a
    // stopped root.
    root->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    auto* child = GameObject::Create("Left", &root->transform())->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    child->looping = false;
    root->Play();
    EXPECT_TRUE(root->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    root->Stop(false);
    EXPECT_TRUE(child->isEmitting()) << "withChildren false leaves the child alone";
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongTheForwardAxis) {
    ParticleSystem* ps = MakeBurst();
    // Drops the burst already emitted at the old position; the pose and settings below then apply
    // to what Play emits.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->transform().SetPosition({1, 2, 3});
    ps->transform().SetEulerAngles({0, 90, 0});  // forward = +X
    ps->shapeAngle = 0;
    ps->startSpeed = 2;
    ps->burstCount = 1;
    ps->Play();
    eng.RunFrames(30);
    ASSERT_GE(ps->particleCount(), 1);
    // The first particle is the one born at Play; those added later by rateOverTime have travelled
    // less. At speed 2 for 0.5 s it moves 1 unit, from x = 1 to x = 2.
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.position.x, 1 + 2 * 0.5f, 1e-3f);
    EXPECT_NEAR(p.position.y, 2, 1e-4f);
    EXPECT_NEAR(p.position.z, 3, 1e-4f);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem* ps = MakeBurst();
    ps->maxParticles = 8;
    ps->rateOverTime = 1000;
    // A third of a second at 1000 per second asks for over 300 particles. None dies of age in that
    // time, so the count sits exactly at the limit.
    eng.RunFrames(20);
    EXPECT_EQ(ps->particleCount(), 8);
}

}  // namespace
