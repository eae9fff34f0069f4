/*
 * Checks which trigger entries the physics step reports, to which side and in what order. Tests
 * place shapes through the fixture, hang probes on them, run whole frames and compare the lines
 * the probes wrote to one shared log. Taking the log also empties it, so a comparison covers just
 * the frames run since the previous one. The last two tests work at scale: one holds the step
 * against a brute-force pass over random shapes, the other checks order and memory in a dense
 * crowd.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/geometry.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"

using namespace engine;
using kestrel::test::PhysicsTest;

namespace {

// Records "receiver<-other" for every trigger entry it gets.
class TriggerProbe : public ComponentOf<TriggerProbe> {
public:
    // Probes made through the fixture share one log, so the order of its lines is the order of the
    // calls across objects. A null log makes the probe silent.
    std::vector<std::string>* log = nullptr;
    bool destroyOther = false;
    void OnTriggerEnter(Collider& other) override {
        if (log) log->push_back(name() + "<-" + other.name());
        // Comes after the logging, so the entry that destroys the other object is itself on
        // record.
        if (destroyOther) Destroy(other.gameObject());
    }
};

class TriggerTest : public PhysicsTest {
protected:
    // Adds a new probe on each call, even to an object that already has one; two calls on one
    // collider give two lines per entry.
    TriggerProbe* Probe(Component* on) {
        auto* p = on->gameObject()->AddComponent<TriggerProbe>();
        p->log = &log;
        return p;
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(TriggerTest, EnterIsSentOncePerContactToBothSidesAndAgainAfterSeparating) {
    auto* zone = Sphere("zone", {0, 0, 0}, 1);
    zone->SetIsTrigger(true);
    auto* mover = Box("mover", {5, 0, 0}, {1, 1, 1});
    Probe(zone);
    Probe(mover);
    // The box spans x 4.5 to 5.5 and the sphere reaches only 1, so nothing touches yet.
    eng.RunFrames(2);
    EXPECT_TRUE(Take().empty());

    // The near face of the box is now at 0.7, inside the radius of 1.
    mover->transform().SetPosition({1.2f, 0, 0});
    eng.RunFrames(1);
    EXPECT_EQ(Take(), (Log{"zone<-mover", "mover<-zone"}));
    mover->transform().SetPosition({0.5f, 0, 0});  // still touching
    eng.RunFrames(5);
    EXPECT_TRUE(Take().empty());

    mover->transform().SetPosition({1.6f, 0, 0});  // apart: 1.6 - 0.5 > 1
    // A frame has to run while the two are apart: contacts are compared from step to step, so
    // moving away and back between two frames would look like one unbroken contact.
    eng.RunFrames(1);
    mover->transform().SetPosition({0, 0, 0});
    eng.RunFrames(1);
    EXPECT_EQ(Take(), (Log{"zone<-mover", "mover<-zone"}));
}

TEST_F(TriggerTest, SolidPairsRaiseNothing) {
    Probe(Sphere("a", {0, 0, 0}, 1));
    // The centres are 0.5 apart and the radii add up to 2, so the spheres do overlap; they stay
    // silent because neither is a trigger.
    Probe(Sphere("b", {0.5f, 0, 0}, 1));
    eng.RunFrames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, DisabledCollidersAndComponentsTakeNoPart) {
    auto* zone = Sphere("zone", {0, 0, 0}, 1);
    zone->SetIsTrigger(true);
    Probe(zone);
    auto* off = Sphere("off", {0.5f, 0, 0}, 0.5f);
    Probe(off);
    off->SetEnabled(false);
    auto* hidden = Sphere("hidden", {-0.5f, 0, 0}, 0.5f);
    Probe(hidden);
    hidden->gameObject()->SetActive(false);
    auto* quiet = Sphere("quiet", {0, 0.5f, 0}, 0.5f);
    Probe(quiet)->SetEnabled(false);
    eng.RunFrames(3);
    // The collider of quiet is still enabled, so the zone hears of it; only its probe is off,
    // which is why the line in the other direction is missing.
    EXPECT_EQ(Take(), (Log{"zone<-quiet"})) << "a disabled component hears nothing";

    off->SetEnabled(true);  // enabling inside the zone is a new contact
    eng.RunFrames(1);
    // The contact with quiet began earlier and goes on, so it adds no line here.
    EXPECT_EQ(Take(), (Log{"zone<-off", "off<-zone"}));
}

TEST_F(TriggerTest, EveryEnabledComponentOfTheObjectIsTold) {
    auto* zone = Sphere("zone", {0, 0, 0}, 1);
    zone->SetIsTrigger(true);
    Probe(zone);
    Probe(zone);
    Box("body", {0.5f, 0, 0}, {1, 1, 1});
    eng.RunFrames(1);
    // One contact, one line from each of the two probes on the zone. The body carries no probe and
    // writes nothing.
    EXPECT_EQ(Take(), (Log{"zone<-body", "zone<-body"}));
}

TEST_F(TriggerTest, AHandlerDestroyingTheOtherSideEndsItsTurn) {
    auto* zone = Sphere("zone", {0, 0, 0}, 1);
    zone->SetIsTrigger(true);
    Probe(zone)->destroyOther = true;
    Probe(Sphere("shot1", {0.5f, 0, 0}, 0.2f));
    // Each shot lies wholly inside the zone, and the two are 1.0 apart with radii of 0.2, so the
    // zone is the only thing either one meets.
    Probe(Sphere("shot2", {-0.5f, 0, 0}, 0.2f));
    eng.RunFrames(1);
    const Log got = Take();
    // Searching the log instead of comparing it whole leaves open which shot comes first and
    // whether a shot heard of the zone before it was destroyed. Only a line from the shot after
    // the zone's hit is a failure.
    for (const std::string shot : {"shot1", "shot2"}) {
        const auto hit = std::find(got.begin(), got.end(), "zone<-" + shot);
        ASSERT_NE(hit, got.end()) << shot;
        EXPECT_EQ(std::count(got.begin(), got.end(), "zone<-" + shot), 1);
        EXPECT_EQ(std::find(hit, got.end(), shot + "<-zone"), got.end()) << "a destroyed shot hears nothing more";
    }
    EXPECT_EQ(GameObject::Find("shot1"), nullptr);
    eng.RunFrames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, CollidersOfOneBodyDoNotTouchEachOther) {
    auto* root = Object("body", {0, 0, 0});
    root->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* part = GameObject::Create("part", &root->transform());
    // The sphere sits on a child without a Rigidbody of its own, so it belongs to the root's body,
    // as the box on the root does.
    part->AddComponent<SphereCollider>()->SetIsTrigger(true);
    root->AddComponent<BoxCollider>();
    Probe(part->GetComponent<Collider>());
    eng.RunFrames(2);
    EXPECT_TRUE(Take().empty());
}

// Sixty shapes at random, spread evenly or stretched along one axis (the sweep runs along
// the widest): the sweep must report exactly the pairs a brute-force pass finds, each once.
TEST_F(TriggerTest, SweepFindsTheSamePairsAsTestingEveryPair) {
    // The widest axis differs between rows: x and z tie in the first, then x, z and y lead in
    // turn. A stretch of 3 spreads the centres over -12 to 12, one of 0.4 over -1.6 to 1.6.
    const Vector3 stretches[] = {{1, 0.3f, 1}, {3, 0.3f, 0.4f}, {0.4f, 0.3f, 3}, {0.4f, 3, 0.4f}};
    // A fixed seed repeats the same generator sequence on every run, so a failure can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-4, 4), size(0.2f, 1.2f), angle(0, 360);
    for (const Vector3& stretch : stretches) {
        std::vector<Collider*> all;
        for (int i = 0; i < 60; ++i) {
            const Vector3 p = Vector3(pos(rng), pos(rng), pos(rng)) * stretch;
            const std::string name = "c" + std::to_string(i);
            Collider* c = nullptr;
            switch (i % 3) {
                case 0:
                    c = Box(name, p, {size(rng), size(rng), size(rng)}, {angle(rng), angle(rng), angle(rng)});
                    break;
                case 1: c = Sphere(name, p, size(rng) * 0.5f); break;
                default:
                    // This branch is reached only when i % 3 is 2, so every capsule gets the same
                    // value here and its direction varies through the random angles alone.
                    c = Capsule(name, p, size(rng) * 0.3f, size(rng) * 3, i % 3, {angle(rng), 0, angle(rng)});
                    break;
            }
            // Shape goes by i % 3 and trigger by i % 2, so each kind of shape occurs both ways:
            // box 0 is a trigger, box 3 is solid.
            c->SetIsTrigger(i % 2 == 0);
            Probe(c);
            all.push_back(c);
        }
        Log expected;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                if ((all[i]->isTrigger() || all[j]->isTrigger()) &&
                    geometry::Overlap(all[i]->WorldShape(), all[j]->WorldShape())) {
                    // Both colliders carry a probe, so one touching pair stands for two lines.
                    expected.push_back(all[i]->name() + "<-" + all[j]->name());
                    expected.push_back(all[j]->name() + "<-" + all[i]->name());
                }
        // Keeps the comparison from passing on almost nothing: lines come in twos, so more than 10
        // means at least six pairs.
        ASSERT_GT(expected.size(), 10u) << "stretched " << stretch.x << " " << stretch.y << " " << stretch.z;
        eng.RunFrames(1);
        Log got = Take();
        // Sorting drops the order but keeps duplicates, so a pair reported twice still fails.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << "stretched " << stretch.x << " " << stretch.y << " " << stretch.z;
        // Clears the scene at once, so the next stretch does not meet these shapes and can use the
        // names c0 to c59 again.
        for (Collider* c : all) DestroyImmediate(c->gameObject());
    }
}

// A crowd of triggers on one spot: every pair touches at once (far more pairs than the
// step's pair table starts with, so it grows), each enters once, in the order of the
// pair's ids, then stays quiet while it keeps touching; one member leaving and coming
// back re-enters only its own pairs, first moving and then standing still again.
TEST_F(TriggerTest, ACrowdEntersEveryPairOnceInIdOrderAndRemembersItsContacts) {
    const int n = 40;
    std::vector<Collider*> crowd;
    for (int i = 0; i < n; ++i) {
        // The centres run from x 0 to 0.39 with a radius of 1, so all 40 * 39 / 2 = 780 pairs
        // overlap, which makes 1560 lines.
        Collider* c = Sphere("t" + std::to_string(i), {0.01f * static_cast<float>(i), 0, 0}, 1);
        c->SetIsTrigger(true);
        Probe(c);
        crowd.push_back(c);
    }
    std::vector<Collider*> byId = crowd;
    std::sort(byId.begin(), byId.end(), [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
    // Builds the expected log with the lower id first in each pair and the lower side told first.
    // Null gives every pair; a collider gives only the pairs it is part of.
    const auto pairsOf = [&](const Collider* only) {
        Log expected;
        for (size_t i = 0; i < byId.size(); ++i)
            for (size_t j = i + 1; j < byId.size(); ++j) {
                if (only && byId[i] != only && byId[j] != only) continue;
                expected.push_back(byId[i]->name() + "<-" + byId[j]->name());
                expected.push_back(byId[j]->name() + "<-" + byId[i]->name());
            }
        return expected;
    };
    eng.RunFrames(1);
    EXPECT_EQ(Take(), pairsOf(nullptr));
    eng.RunFrames(3);
    EXPECT_TRUE(Take().empty());

    Collider* leaver = crowd[n / 2];
    leaver->transform().SetPosition({50, 0, 0});
    eng.RunFrames(2);
    EXPECT_TRUE(Take().empty());
    leaver->transform().SetPosition({0.2f, 0, 0});
    eng.RunFrames(1);
    // The leaver has 39 partners, hence 78 lines; contacts among the others never broke and stay
    // silent.
    EXPECT_EQ(Take(), pairsOf(leaver));
    leaver->transform().SetPosition({0.3f, 0, 0});  // moves within the crowd: no new enter
    eng.RunFrames(3);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
