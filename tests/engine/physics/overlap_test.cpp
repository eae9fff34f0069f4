/*
 * Checks that box and sphere overlap queries report colliders by their true, turned shapes. A
 * table of single-collider scenes drives one parameterized test: each entry's function places its
 * collider through the fixture, then a box query at the origin must find it or miss it. Separate
 * tests cover layer and trigger filters, a result buffer that fills, and sphere queries against
 * surfaces. Many placements sit just inside or just outside reach, so a small change to a size or
 * position can flip the expected answer.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/layer_mask.h"
#include "physics_fixture.h"

using namespace engine;
using kestrel::test::PhysicsTest;

namespace {

struct BoxQueryCase {
    const char* name;
    std::function<void(PhysicsTest&)> build;  // one collider named "target"
    Vector3 halfExtents;
    Vector3 queryEuler;
    bool overlaps;
};

void PrintTo(const BoxQueryCase& c, std::ostream* os) { *os << c.name; }

class BoxQueries : public PhysicsTest, public ::testing::WithParamInterface<BoxQueryCase> {};

// The query box sits at the origin in every case.
const BoxQueryCase kBoxCases[] = {
    {"BoxTurnedIntoReach",
     [](PhysicsTest& t) {
         // The turn lays the 4-long side along Z, from z = -0.5 to 3.5, so it enters the query
         // box, which ends at 0.5.
         t.Box("target", {0, 0, 1.5f}, {4, 0.2f, 0.2f}, {0, 90, 0});
     },
     {0.5f, 0.5f, 0.5f},
     {0, 0, 0},
     true},
    {"BoxUnturnedOutOfReach",
     [](PhysicsTest& t) {
         t.Box("target", {0, 0, 1.5f}, {4, 0.2f, 0.2f});
     },
     {0.5f, 0.5f, 0.5f},
     {0, 0, 0},
     false},
    // Two cubes on edge, ridges crossing at right angles: between heights sqrt(2) and
    // about 1.9 no face axis separates them, only the cross of the two ridges.
    {"BoxesSeparatedOnlyByAnEdgeAxis",
     [](PhysicsTest& t) {
         // Each cube reaches sqrt(2) / 2, about 0.707, towards the other; the two together make
         // 1.414, which leaves a gap of about 0.19 at height 1.6.
         t.Box("target", {0, 1.6f, 0}, {1, 1, 1}, {0, 0, 45});
     },
     {0.5f, 0.5f, 0.5f},
     {45, 0, 0},
     false},
    {"BoxRidgesCrossing",
     [](PhysicsTest& t) {
         // At 1.3 the centres are closer than 1.414, so the ridges cut about 0.11 into each other.
         t.Box("target", {0, 1.3f, 0}, {1, 1, 1}, {0, 0, 45});
     },
     {0.5f, 0.5f, 0.5f},
     {45, 0, 0},
     true},
    {"SphereReachedByTheTurnedQuery",
     [](PhysicsTest& t) {
         // The sphere starts at z = 1.8; the query reaches z = 2 only when its long half extent is
         // turned onto Z.
         t.Sphere("target", {0, 0, 2.3f}, 0.5f);
     },
     {2, 0.5f, 0.1f},
     {0, 90, 0},
     true},
    {"SphereMissedByTheUnturnedQuery",
     [](PhysicsTest& t) {
         t.Sphere("target", {0, 0, 2.3f}, 0.5f);
     },
     {2, 0.5f, 0.1f},
     {0, 0, 0},
     false},
    {"SphereNearACorner",
     [](PhysicsTest& t) {
         // On each axis the gap is 0.3, less than the radius, but the corner itself is 0.3 *
         // sqrt(3), about 0.52, away. A test of each axis alone would report a touch here.
         t.Sphere("target", {1.3f, 1.3f, 1.3f}, 0.5f);
     },
     {1, 1, 1},
     {0, 0, 0},
     false},
    {"CapsuleTurnedThroughTheBox",
     [](PhysicsTest& t) {
         // Lying along X the capsule spans x = -1 to 3 and runs through the box; standing, its
         // side stops at x = 0.75, clear of 0.5.
         t.Capsule("target", {1.0f, 0, 0}, 0.25f, 4, 1, {0, 0, 90});
     },
     {0.5f, 0.5f, 0.5f},
     {0, 0, 0},
     true},
    {"CapsuleStandingBeside",
     [](PhysicsTest& t) {
         t.Capsule("target", {1.0f, 0, 0}, 0.25f, 4, 1);
     },
     {0.5f, 0.5f, 0.5f},
     {0, 0, 0},
     false},
    {"CapsuleEndTouchesTheTurnedQuery",
     [](PhysicsTest& t) {
         // The height of 2 includes the round ends, so the lower tip is at z = 1.9, just inside
         // the turned query's reach of 2.
         t.Capsule("target", {0, 0, 2.9f}, 0.25f, 2, 2);
     },
     {2, 0.5f, 0.5f},
     {0, 90, 0},
     true},
};

TEST_P(BoxQueries, FindsWhatTheOrientedBoxTouches) {
    const BoxQueryCase& c = GetParam();
    c.build(*this);
    std::array<Collider*, 4> results{};
    const int n = Physics::OverlapBoxNonAlloc({0, 0, 0}, c.halfExtents, results, math::Euler(c.queryEuler));
    ASSERT_EQ(n, c.overlaps ? 1 : 0);
    if (n) {
        EXPECT_EQ(results[0]->name(), "target");
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoxQueries, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

class OverlapTest : public PhysicsTest {};

TEST_F(OverlapTest, MasksAndTriggerChoiceFilterTheResults) {
    const int unit = LayerMask::AddLayer("Unit");
    Sphere("plain", {0.2f, 0, 0}, 0.3f);
    Box("unit", {0, 0.2f, 0}, {0.3f, 0.3f, 0.3f})->gameObject()->SetLayer(unit);
    auto* t = Capsule("unitTrigger", {0, 0, 0.2f}, 0.2f, 1, 1);
    t->SetIsTrigger(true);
    t->gameObject()->SetLayer(unit);
    // On the same layer as the wanted colliders, so only its distance can keep it out of the
    // masked results.
    Sphere("far", {5, 0, 0}, 0.3f)->gameObject()->SetLayer(unit);

    std::array<Collider*, 8> results{};
    // Joins the names in the order the query wrote them, so the expectations below also fix the
    // order of the results.
    auto names = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += (s.empty() ? "" : ",") + results[static_cast<size_t>(i)]->name();
        return s;
    };
    const Vector3 half(0.5f);
    int n = Physics::OverlapBoxNonAlloc({0, 0, 0}, half, results, math::Identity(), LayerMask::GetMask({"Unit"}));
    EXPECT_EQ(names(n), "unit,unitTrigger");
    n = Physics::OverlapBoxNonAlloc({0, 0, 0}, half, results, math::Identity(), LayerMask::GetMask({"Unit"}),
                                    QueryTriggerInteraction::Ignore);
    EXPECT_EQ(names(n), "unit");
    // Without a mask or trigger choice the query takes both layers and the trigger too.
    n = Physics::OverlapBoxNonAlloc({0, 0, 0}, half, results);
    EXPECT_EQ(names(n), "plain,unit,unitTrigger");
    n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.5f, results, LayerMask::GetMask({"Default"}));
    EXPECT_EQ(names(n), "plain");
}

TEST_F(OverlapTest, AFullBufferStopsTheQueryWithoutWritingPastIt) {
    for (int i = 0; i < 5; ++i) Sphere("s" + std::to_string(i), {0.1f * static_cast<float>(i), 0, 0}, 0.5f);
    std::array<Collider*, 4> storage{};
    // An address that belongs to no collider, used only for comparison and never followed, so a
    // write to the fourth slot would show.
    Collider* const sentinel = reinterpret_cast<Collider*>(&storage);
    storage[3] = sentinel;
    const std::span<Collider*> three(storage.data(), 3);
    // All five spheres touch the query, yet the count returned is the three that fit, not the
    // number touched.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, Vector3(1), three), 3);
    EXPECT_EQ(storage[3], sentinel);
    for (int i = 0; i < 3; ++i) EXPECT_NE(storage[static_cast<size_t>(i)], nullptr);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, std::span<Collider*>()), 0);
}

TEST_F(OverlapTest, SphereQueriesReachBoxesAndCapsulesByTheirSurfaces) {
    Box("box", {0, 0, 0}, {2, 2, 2}, {0, 45, 0});  // its corner points along +X at sqrt(2)
    Capsule("capsule", {0, 0, 10}, 0.5f, 4, 0);    // along X: ends at x = +-2
    std::array<Collider*, 2> results{};
    // The corner at 1.414 is about 0.486 from 1.9, within the radius of 0.5, but about 0.536 from
    // 1.95.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.9f, 0, 0}, 0.5f, results), 1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.95f, 0, 0}, 0.5f, results), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({2.4f, 0, 10}, 0.45f, results), 1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({2.4f, 0, 10}, 0.35f, results), 0);
    // The capsule's side is at z = 10.5, so the query centre is 0.1 from it.
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 10.6f}, 0.2f));
}

}  // namespace
