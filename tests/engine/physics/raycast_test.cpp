/*
 * Checks ray casts against turned, scaled, moved and filtered colliders. A table of
 * single-collider scenes pins down exact distances and normals, while two randomized tests compare
 * the world's answers with a reference: one with the exact geometry test run on each collider, the
 * other with the full cast when the ray is limited to an earlier box query's results. The
 * remaining tests change the scene between casts, through moves, destruction or templates, and
 * expect the next cast to see the change at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>
#include <ostream>

#include "engine/core/random.h"
#include "engine/physics/geometry.h"
#include "engine/physics/layer_mask.h"
#include <span>
#include "physics_fixture.h"

using namespace engine;
using kestrel::test::PhysicsTest;

namespace {

// One scene and the expected outcome of one ray through it. Distance and normal matter only when
// hits is true; distance also gives the expected hit point.
struct RayCase {
    const char* name;
    std::function<void(PhysicsTest&)> build;  // places one collider named "target"
    Vector3 origin;
    Vector3 direction;
    bool hits;
    float distance;
    Vector3 normal;  // zero: not checked
};

// GoogleTest calls this to print a parameter; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RayShapes : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Must stay above the table: both are set up at run time in order of definition, and the table's
// distances use this value.
const float kSqrt2 = std::sqrt(2.0f);

const RayCase kRayCases[] = {
    // A long box turned to lie along Z: the ray at z = 1.5 only meets it turned.
    {"BoxTurnedAboutY",
     [](PhysicsTest& t) {
         // Turned, the box spans z = -2 to 2 and x = -0.5 to 0.5, so the ray from x = 10 meets it
         // after 9.5.
         t.Box("target", {0, 0, 0}, {4, 1, 1}, {0, 90, 0});
     },
     {10, 0, 1.5f},
     {-1, 0, 0},
     true,
     9.5f,
     {1, 0, 0}},
    {"BoxUnturnedIsMissed",
     [](PhysicsTest& t) {
         t.Box("target", {0, 0, 0}, {4, 1, 1});
     },
     {10, 0, 1.5f},
     {-1, 0, 0},
     false,
     0,
     {0, 0, 0}},
    {"BoxCornerFirst",
     [](PhysicsTest& t) {
         // The vertical edge points at the ray from x = -sqrt(2), about 3.59 from the origin. Two
         // faces meet there, so no single normal can be expected.
         t.Box("target", {0, 0, 0}, {2, 2, 2}, {0, 45, 0});
     },
     {-5, 0, 0},
     {1, 0, 0},
     true,
     5 - kSqrt2,
     {0, 0, 0}},
    {"BoxFaceNormalIsTurned",
     [](PhysicsTest& t) {
         // The direction is not of unit length, yet the distance is in world units: the start is 5
         // * sqrt(2) from the centre and the face 1 from it, which gives about 6.07.
         t.Box("target", {0, 0, 0}, {2, 2, 2}, {0, 45, 0});
     },
     {-5, 0, -5},
     {1, 0, 1},
     true,
     5 * kSqrt2 - 1,
     {-std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
    {"SphereScaledByLargestAxis",
     [](PhysicsTest& t) {
         auto* s = t.Sphere("target", {0, 0, 5}, 1);
         // The radius grows by the largest factor, 2, so the front is at z = 3. Scaling by the
         // factor along the ray, 0.5, would put it at 4.5.
         s->transform().SetLocalScale({2, 1, 0.5f});
     },
     {0, 0, 0},
     {0, 0, 1},
     true,
     3,
     {0, 0, -1}},
    {"SphereMissedBeside",
     [](PhysicsTest& t) {
         // The centre lies 1.01 off the ray and the radius is 1, so it is a miss by 0.01.
         t.Sphere("target", {0, 1.01f, 5}, 1);
     },
     {0, 0, 0},
     {0, 0, 1},
     false,
     0,
     {0, 0, 0}},
    // A capsule along local X, turned 90 degrees about Z so it stands along world Y.
    {"CapsuleSideWhenTurned",
     [](PhysicsTest& t) {
         // The straight part of the capsule ends at y = 1.5, so a ray at 1.2 meets the flat side
         // at x = 0.5.
         t.Capsule("target", {0, 0, 0}, 0.5f, 4, 0, {0, 0, 90});
     },
     {5, 1.2f, 0},
     {-1, 0, 0},
     true,
     4.5f,
     {1, 0, 0}},
    {"CapsuleUnturnedIsMissed",
     [](PhysicsTest& t) {
         t.Capsule("target", {0, 0, 0}, 0.5f, 4, 0);
     },
     {5, 1.2f, 0},
     {-1, 0, 0},
     false,
     0,
     {0, 0, 0}},
    {"CapsuleRoundedEnd",
     [](PhysicsTest& t) {
         // The ray passes 0.3 above the end sphere's centre at y = 1.5, so it enters at x =
         // sqrt(0.25 - 0.09) = 0.4 after 4.6. The normal is (0.4, 0.3) / 0.5.
         t.Capsule("target", {0, 0, 0}, 0.5f, 4, 0, {0, 0, 90});
     },
     {5, 1.8f, 0},
     {-1, 0, 0},
     true,
     4.6f,
     {0.8f, 0.6f, 0}},
    {"CapsuleTip",
     [](PhysicsTest& t) {
         t.Capsule("target", {0, 0, 0}, 0.5f, 4, 1);
     },
     {0, 10, 0},
     {0, -1, 0},
     true,
     8,
     {0, 1, 0}},
    {"CapsuleAlongItsAxisFromBelow",
     [](PhysicsTest& t) {
         // The turn lays local Z along world X, with an end sphere centred at x = -1.5. At 0.2
         // above the axis the surface is about 0.458 in front of that centre, which gives a
         // distance of about 8.04.
         t.Capsule("target", {0, 0, 0}, 0.5f, 4, 2, {0, 90, 0});
     },
     {-10, 0.2f, 0},
     {1, 0, 0},
     true,
     10 - 1.5f - std::sqrt(0.25f - 0.04f),
     {0, 0, 0}},
    {"BeyondMaxDistanceIsMissed",
     [](PhysicsTest& t) {
         // The front is at 199, while the test casts only 100 far.
         t.Sphere("target", {0, 0, 200}, 1);
     },
     {0, 0, 0},
     {0, 0, 1},
     false,
     0,
     {0, 0, 0}},
    {"OriginInsideIsNotAHit",
     [](PhysicsTest& t) {
         // The ray does leave through a face, but a start inside the shape must not count that way
         // out as a hit.
         t.Box("target", {0, 0, 0}, {2, 2, 2}, {10, 20, 30});
     },
     {0.2f, 0, 0},
     {1, 0, 0},
     false,
     0,
     {0, 0, 0}},
};

TEST_P(RayShapes, HitsWhereTheTurnedAndScaledShapeIs) {
    const RayCase& c = GetParam();
    c.build(*this);
    RaycastHit hit;
    const bool got = Physics::Raycast(c.origin, c.direction, hit, 100);
    // Stops a wrong answer here, since the checks below read the collider of the hit.
    ASSERT_EQ(got, c.hits);
    if (!got) return;
    EXPECT_EQ(NameOf(hit), "target");
    EXPECT_NEAR(hit.distance(), c.distance, 1e-4f);
    // The table holds directions of any length, so the direction is normalized before it is scaled
    // by a world distance.
    const Vector3 expectPoint = c.origin + glm::normalize(c.direction) * c.distance;
    EXPECT_NEAR(glm::distance(hit.point(), expectPoint), 0, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal()), 1, 1e-4f);
    if (c.normal != Vector3(0)) {
        EXPECT_NEAR(glm::distance(hit.normal(), c.normal), 0, 1e-4f) << "normal";
    }
    EXPECT_EQ(hit.transform(), &hit.collider()->transform());
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, RayShapes, ::testing::ValuesIn(kRayCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RaycastTest : public PhysicsTest {};

// Rays that end short of a collider, exactly on it or just past it, rays without end and
// rays from inside: the world's answer is every collider the exact test hits, nearest
// first, however the world narrows down its candidates.
TEST_F(RaycastTest, FindsWhatTheExactTestOfEveryColliderFinds) {
    Rng rng(11);
    auto in = [&rng](float lo, float hi) { return lo + (hi - lo) * rng.NextFloat(); };
    std::vector<Collider*> all;
    for (int i = 0; i < 40; ++i) {
        const Vector3 at(in(-20, 20), in(-3, 3), in(-20, 20));
        const std::string name = "c" + std::to_string(i);
        // The last branch runs only when i % 3 is 2, so all the capsules here lie along local Z
        // before their turn.
        if (i % 3 == 0)
            all.push_back(Box(name, at, {in(0.2f, 3), in(0.2f, 3), in(0.2f, 3)}, {in(0, 360), in(0, 360), 0}));
        else if (i % 3 == 1) all.push_back(Sphere(name, at, in(0.1f, 2)));
        else all.push_back(Capsule(name, at, in(0.1f, 1), in(1, 4), i % 3, {0, in(0, 360), in(0, 90)}));
    }
    const float endless = std::numeric_limits<float>::infinity();
    int hitsSeen = 0;
    for (int k = 0; k < 400; ++k) {
        const Collider* aim = all[static_cast<size_t>(k) % all.size()];
        const Vector3 origin = k % 7 == 0 ? aim->transform().position()  // from inside
                                          : Vector3(in(-25, 25), in(-4, 4), in(-25, 25));
        // The target point is shifted by up to 1 on each axis, so rays graze or miss small shapes
        // as well as crossing them.
        const Ray ray(origin, aim->transform().position() + Vector3(in(-1, 1), in(-1, 1), in(-1, 1)) - origin);
        // Ends near the aimed collider's centre, so some rays stop right at a surface.
        const float toAim = glm::distance(origin, aim->transform().position());
        // Every fifth ray has no end. When the origin is the aimed centre, toAim is 0, so such a
        // ray has length 0 unless it is also one of the endless ones: k = 7 has none, k = 35 runs
        // on forever.
        const float maxDistance = k % 5 == 0 ? endless : toAim * in(0.5f, 1.2f);

        std::vector<std::pair<float, const Collider*>> expected;
        for (const Collider* c : all) {
            float d = 0;
            Vector3 n(0);
            // The reference answer: the same ray and limit against each collider's own world
            // shape, with no narrowing of candidates.
            if (geometry::Raycast(c->WorldShape(), ray.origin(), ray.direction(), maxDistance, d, n))
                expected.emplace_back(d, c);
        }
        // Only distances are compared, so colliders at one distance may come in any order.
        std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Room for more hits than the 40 colliders can give, so the buffer never cuts the answer
        // short.
        std::array<RaycastHit, 64> hits;
        const int n = Physics::RaycastNonAlloc(ray, hits, maxDistance);
        // The counts must agree before the loop uses n to index the expected list.
        ASSERT_EQ(static_cast<size_t>(n), expected.size()) << "ray " << k;
        for (int i = 0; i < n; ++i) {
            // Compared without tolerance: the world has to arrive at the very same float as the
            // exact test, not just a close one.
            EXPECT_EQ(hits[static_cast<size_t>(i)].distance(), expected[static_cast<size_t>(i)].first) << "ray " << k;
        }
        RaycastHit nearest;
        ASSERT_EQ(Physics::Raycast(ray, nearest, maxDistance), n > 0) << "ray " << k;
        if (n > 0) {
            EXPECT_EQ(nearest.distance(), expected[0].first) << "ray " << k;
        }
        hitsSeen += n;
    }
    // Guards against a scene in which nearly all rays miss and the comparisons above would pass on
    // empty lists.
    EXPECT_GT(hitsSeen, 200) << "the rays should mostly hit something";
}

// A unit's look-ahead ray runs from its centre along the middle of its range box (half
// extents 0.5, 1 and the range, turned with it), so it can hit only what the box holds:
// the ray cast near the box alone must give the full cast's hits, same
// colliders, same order, same distances. Units stand on a field of turned boxes with
// spheres and capsules among them; some stand inside a collider of their own, and some
// rays end exactly on the near face of a box that touches the range box's far face.
TEST_F(RaycastTest, ARayAmongItsRangeBoxResultsHitsWhatTheFullCastHits) {
    Rng rng(5);
    auto in = [&rng](float lo, float hi) { return lo + (hi - lo) * rng.NextFloat(); };
    std::vector<Collider*> all;
    for (int i = 0; i < 36; ++i) {
        const Vector3 at(in(-5, 5), in(0, 1), in(-5, 5));
        const std::string name = "c" + std::to_string(i);
        // Of every four colliders two are boxes, one a capsule and one a sphere. They turn only
        // about Y, like the range box.
        if (i % 4 == 3) all.push_back(Sphere(name, at, in(0.1f, 0.6f)));
        else if (i % 4 == 2) all.push_back(Capsule(name, at, in(0.1f, 0.4f), in(0.5f, 2), 1, {0, in(0, 360), 0}));
        else all.push_back(Box(name, at, {in(0.3f, 1.2f), in(0.5f, 2), in(0.3f, 1.2f)}, {0, in(0, 360), 0}));
    }
    const int mask = 1;  // the default layer
    int compared = 0, hitsSeen = 0, touching = 0;
    for (int k = 0; k < 600; ++k) {
        const float yaw = in(0, 360);
        const float range = in(0.3f, 3);
        const Quaternion turn = math::Euler(0, yaw, 0);
        const Vector3 forward = turn * Vector3(0, 0, 1);
        // From inside a collider (as a unit stands in its own), or anywhere on the field.
        const Vector3 from = k % 3 == 0 ? all[static_cast<size_t>(k) % all.size()]->transform().position()
                                        : Vector3(in(-6, 6), in(0, 1), in(-6, 6));
        GameObject* edge = nullptr;
        // The centre is range + 0.25 away and the half depth is 0.25, so the near face is at range
        // itself: with range 2 the centre is at 2.25 and the face at 2. Rounding may put it on
        // either side, and both casts must then agree.
        if (k % 4 == 1) {
            // A box square to the ray whose near face lies on the range box's far face.
            edge = Box("edge", from + forward * (range + 0.25f), {0.6f, 1, 0.5f}, {0, yaw, 0})->gameObject();
            ++touching;
        }
        // Ten slots may fill up in a crowded spot; the answer must match the full cast in that
        // case as well.
        std::array<Collider*, 10> inBox{};
        // The box is centred on the ray's start, so it reaches as far behind as ahead, and the ray
        // along its middle ends on the far face.
        const int found = Physics::OverlapBoxNonAlloc(from, {0.5f, 1, range}, inBox, turn, mask);
        const Ray ray(from, forward);
        std::array<RaycastHit, 8> full, among;
        const int n = Physics::RaycastNonAlloc(ray, full, range, mask);
        {
            // Only the entries the query wrote are passed on; the slots after them are still null.
            const int m = Physics::RaycastWithinOverlapNonAlloc(
                ray, among, range, std::span<Collider* const>(inBox.data(), static_cast<size_t>(found)), mask);
            ASSERT_EQ(m, n) << "ray " << k << " found " << found << " d " << full[0].distance() << " range " << range
                            << " " << NameOf(full[0]) << " from " << from.x << "," << from.y << "," << from.z;
            for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
                EXPECT_EQ(among[i].collider(), full[i].collider()) << "ray " << k << " hit " << i;
                // Exact equality, as both casts should run the same test on the same shape.
                EXPECT_EQ(among[i].distance(), full[i].distance()) << "ray " << k << " hit " << i;
            }
            ++compared;
            hitsSeen += n;
        }
        // Removed at once, since no frame runs in this loop to carry out a delayed destruction,
        // and later rays must not meet it.
        if (edge) DestroyImmediate(edge);
    }
    EXPECT_GT(compared, 500);
    EXPECT_GT(hitsSeen, 150) << "the rays should often hit something";
    // Every fourth of the 600 rays gets an edge box, 150 in all, so this fails if that share is
    // cut too far.
    EXPECT_GT(touching, 100);
}

// Whenever the world cannot vouch for the query (another list, a buffer that filled, a
// ray leaving the query, colliders added or reshaped since), the answer is
// still the full cast's, never a partial one.
TEST_F(RaycastTest, ARayWithinAnOverlapFallsBackToTheFullCastWhenItMust) {
    // The near faces are at z = 1.5 and 3.5, so a ray of 4.5 from the origin crosses both boxes.
    Box("near", {0, 0, 2}, {1, 1, 1});
    BoxCollider* far = Box("far", {0, 0, 4}, {1, 1, 1});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    struct Case {
        const char* name;
        Vector3 queryHalf;  // the query box, centred on the ray's origin
        size_t buffer;
        std::function<void()> after;  // done between the query and the ray
        float rayLength;
        bool otherList;
        std::vector<std::string> hits;
    };
    // Stands for a list that did not come from the query just made: it is passed with length 0,
    // and an answer taken from it alone would be empty.
    std::array<Collider*, 1> otherBuffer{};
    // The cases share one scene and run in order. The box added by the fifth is still there in the
    // sixth, which therefore expects it among the hits; moving or inserting a case changes what
    // the later ones see.
    const Case cases[] = {
        {"inside the query", {1, 1, 5}, 8, nullptr, 4.5f, false, {"near", "far"}},
        {"a list of another query", {1, 1, 5}, 8, nullptr, 4.5f, true, {"near", "far"}},
        {"a full buffer", {1, 1, 5}, 1, nullptr, 4.5f, false, {"near", "far"}},
        {"a ray longer than the query", {1, 1, 2}, 8, nullptr, 4.5f, false, {"near", "far"}},
        {"a collider added since",
         {1, 1, 5},
         8,
         [&] {
             Box("new", {0, 0, 1}, {0.5f, 0.5f, 0.5f});
         },
         4.5f,
         false,
         {"new", "near", "far"}},
        {"a collider grown since",
         {1, 1, 1},
         8,
         [&] {
             // Grown to 7 deep around z = 4, the box now starts at z = 0.5, ahead of "new" at
             // 0.75. The query ended at z = 1 and was made while it still started at 3.5, so the
             // list lacks it.
             far->SetSize({1, 1, 7});
         },
         0.9f,
         false,
         {"far", "new"}},
    };
    for (const Case& c : cases) {
        // The vector's size is the query's capacity; a size of 1 fills although two boxes are in
        // reach.
        std::vector<Collider*> buffer(c.buffer);
        const int found = Physics::OverlapBoxNonAlloc({0, 0, 0}, c.queryHalf, buffer, Quaternion(1, 0, 0, 0), 1);
        // An empty function means that nothing happens between the query and the ray.
        if (c.after) c.after();
        const std::span<Collider* const> list =
            c.otherList ? std::span<Collider* const>(otherBuffer.data(), 0)
                        : std::span<Collider* const>(buffer.data(), static_cast<size_t>(found));
        std::array<RaycastHit, 4> hits;
        const int n = Physics::RaycastWithinOverlapNonAlloc(ray, hits, c.rayLength, list, 1);
        std::vector<std::string> names;
        names.reserve(hits.size());
        for (int i = 0; i < n; ++i) names.push_back(NameOf(hits[static_cast<size_t>(i)]));
        EXPECT_EQ(names, c.hits) << c.name;
    }
}

TEST_F(RaycastTest, ReportsTheNearestOfSeveralWhateverTheirOrder) {
    // Created out of order along the ray, so an answer in order of creation would put "far" first.
    Sphere("far", {0, 0, 10}, 1);
    Box("near", {0, 0, 4}, {2, 2, 2}, {0, 30, 0});
    Capsule("middle", {0, 0, 7}, 0.5f, 3, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "near");
    // From the other side the sphere's back, at z = 11, comes first, 9 away from z = 20.
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, -1}, hit));
    EXPECT_EQ(NameOf(hit), "far");
    EXPECT_NEAR(hit.distance(), 9, 1e-4f);

    std::array<RaycastHit, 2> two;
    // Three colliders lie on the ray but only two fit; which two are kept must depend on distance,
    // not on the order they were found in.
    ASSERT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), two), 2);
    EXPECT_EQ(NameOf(two[0]), "near");
    EXPECT_EQ(NameOf(two[1]), "middle") << "a small buffer keeps the nearest hits";
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})).size(), 3u);
}

TEST_F(RaycastTest, LayerMasksAndTriggerChoiceFilterHits) {
    const int unit = LayerMask::AddLayer("Unit");
    auto* trigger = Sphere("trigger", {0, 0, 2}, 0.5f);
    trigger->SetIsTrigger(true);
    // The default ray mask leaves out layer 2, so this sphere shows up only when the mask is
    // kEverything.
    Sphere("ignored", {0, 0, 3}, 0.5f)->gameObject()->SetLayer(2);
    Sphere("default", {0, 0, 4}, 0.5f);
    Sphere("unit", {0, 0, 6}, 0.5f)->gameObject()->SetLayer(unit);

    // The expected name is that of the nearest collider that passes both filters. UseGlobal
    // follows the global switch, while Ignore and Collide override it, as the pairs with opposite
    // settings show.
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        const char* expect;
    };
    const Case cases[] = {
        {LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, "trigger"},
        {LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, "default"},
        {LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, "default"},
        {LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, false, "trigger"},
        {LayerMask::kEverything, QueryTriggerInteraction::Ignore, true, "ignored"},
        {LayerMask::GetMask({"Unit"}), QueryTriggerInteraction::Collide, true, "unit"},
        {LayerMask::GetMask({"Unit", "Default"}), QueryTriggerInteraction::Ignore, true, "default"},
        {LayerMask::GetMask({"Water"}), QueryTriggerInteraction::Collide, true, "none"},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        // A new hit for each case: the result of the cast is not looked at, and a miss has to read
        // as "none" rather than keep the previous name.
        RaycastHit hit;
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.triggers);
        EXPECT_EQ(NameOf(hit), c.expect) << "mask " << c.mask << " triggers " << static_cast<int>(c.triggers);
    }
}

// The three nearer spheres are taken out in three different ways, so the ray must pass them all to
// reach the fourth.
TEST_F(RaycastTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    auto* a = Sphere("a", {0, 0, 2}, 0.5f);
    auto* b = Sphere("b", {0, 0, 4}, 0.5f);
    auto* c = Sphere("c", {0, 0, 6}, 0.5f);
    Sphere("d", {0, 0, 8}, 0.5f);
    RaycastHit hit;
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    Destroy(c->gameObject());  // goes at the end of the frame, yet is out of queries at once
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "d");
    // Lets the pending destruction finish; c must not be used after this.
    eng.RunFrames(1);
    a->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "a");
}

TEST_F(RaycastTest, FollowsMovesOfTheObjectItsParentsAndTheShape) {
    auto* parent = Object("parent", {0, 0, 0});
    auto* child = GameObject::Create("child", &parent->transform());
    // The new box is one unit deep, so at z = 5 its front is at 4.5.
    auto* box = child->AddComponent<BoxCollider>();
    child->transform().SetLocalPosition({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance(), 4.5f, 1e-5f);

    // Only the parent moves; the child's own transform is not touched, yet the collider has to
    // follow.
    parent->transform().SetPosition({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance(), 6.5f, 1e-5f);

    parent->transform().SetLocalScale({1, 1, 2});  // child now at z = 2 + 10, box 2 deep
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance(), 11, 1e-4f);

    // The size is in local units, so the parent's scale of 2 makes the box 6 deep and puts its
    // front at 12 - 3 = 9.
    box->SetSize({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance(), 9, 1e-4f);
    EXPECT_NEAR(box->bounds().size().z, 6, 1e-4f);
    EXPECT_NEAR(box->bounds().center().z, 12, 1e-4f);
}

TEST_F(RaycastTest, TemplatesAreNotHitButTheirCopiesAre) {
    GameObject* tpl = GameObject::CreateTemplate("Unit");
    tpl->AddComponent<SphereCollider>();
    RaycastHit hit;
    // The template's sphere would lie at the origin, right in the ray's path.
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    GameObject* copy = Instantiate(tpl, Vector3(0, 0, 2), math::Identity());
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider()->gameObject(), copy);
    // The copy has the sphere's default radius of 0.5, so its front at z = 1.5 is 6.5 from the
    // start.
    EXPECT_NEAR(hit.distance(), 6.5f, 1e-5f);
}

TEST_F(RaycastTest, ZeroDirectionHitsNothing) {
    Sphere("s", {0, 0, 0}, 5);
    RaycastHit hit;
    // A zero vector cannot be normalized, so the query must answer with a miss. The start is
    // outside the sphere, so that miss does not come from the rule for rays from inside.
    EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, 0}, hit));
}

}  // namespace
