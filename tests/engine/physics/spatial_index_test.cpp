// The world's spatial index answers every query as a walk over all colliders would.
// A crowd of shapes (some on moving parents, some of ground size) moves, turns, grows,
// switches off and on and dies between rounds of queries; each answer is held against
// the colliders' own shapes, tested one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "engine/physics/geometry.h"
#include "physics_fixture.h"

using namespace engine;
using kestrel::test::PhysicsTest;

namespace {

// Keeps a random crowd of colliders and, for each query, computes the expected answer by walking
// over all of them. Populate builds the crowd, Shake changes it, and CheckQueries compares the
// world's answers with those of Overlapping and Hits.
class SpatialIndexTest : public PhysicsTest {
protected:
    // The fixed seed repeats the same sequence in each run. Placement, changes and queries all
    // draw from it, so an added or removed draw alters everything that follows.
    std::mt19937 rng{7};
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Vector3 Spot() { return {Uniform(-30, 30), Uniform(-1, 1), Uniform(-30, 30)}; }

    // References rather than raw pointers, as colliders die during the test: their entries stay in
    // the list, and the walks skip those that have become null.
    std::vector<Ref<Collider>> colliders;
    std::vector<Ref<GameObject>> parents;

    void Populate() {
        for (int i = 0; i < 8; ++i) parents.emplace_back(Object("parent", Spot(), {0, Uniform(0, 360), 0}));
        for (int i = 0; i < 150; ++i) {
            Collider* c = nullptr;
            switch (i % 3) {
                case 0:
                    c = Box("box", Spot(), {Uniform(0.2f, 3), Uniform(0.2f, 2), Uniform(0.2f, 3)},
                            {0, Uniform(0, 360), 0});
                    break;
                case 1: c = Sphere("sphere", Spot(), Uniform(0.1f, 1.5f)); break;
                default:
                    c = Capsule("capsule", Spot(), Uniform(0.1f, 0.8f), Uniform(0.5f, 4), i % 5 == 0 ? 0 : 1);
                    break;
            }
            // Every seventh collider hangs from one of the eight parents, so it also moves when
            // only its parent does.
            if (i % 7 == 0) c->gameObject()->transform().SetParent(&parents[static_cast<size_t>(i) % 8]->transform());
            // Triggers are mixed in because the queries below use the default trigger choice, and
            // the expected lists include triggers as well.
            c->SetIsTrigger(i % 11 == 0);
            colliders.emplace_back(c);
        }
        // Shapes wider than the index's cells take the large list.
        colliders.emplace_back(Box("ground", {0, -2, 0}, {80, 0.5f, 80}));
        // Only 0.5 thick but 40 long, so it is large in one direction and small in the others.
        colliders.emplace_back(Box("wall", {12, 0, 0}, {0.5f, 4, 40}));
    }

    // Moves a share of the crowd the ways a game does.
    void Shake() {
        for (auto& ref : colliders) {
            Collider* c = ref.get();
            if (!c) continue;
            Transform& t = c->gameObject()->transform();
            // One draw picks at most one change per collider: 25 in 100 shift a little, 5 jump, 5
            // turn, 3 are scaled, 3 switch the component, 2 the object and 2 change shape. A roll
            // of 45 or more leaves it alone, so moved and unmoved colliders stand side by side.
            const int roll = static_cast<int>(Uniform(0, 100));
            if (roll < 25) t.SetPosition(t.position() + Vector3(Uniform(-1.5f, 1.5f), 0, Uniform(-1.5f, 1.5f)));
            else if (roll < 30) t.SetPosition(Spot());  // a jump across the field
            else if (roll < 35) t.SetEulerAngles({0, Uniform(0, 360), 0});
            else if (roll < 38) t.SetLocalScale(Vector3(Uniform(0.5f, 2)));
            else if (roll < 41) c->SetEnabled(!c->enabled());
            else if (roll < 43) c->gameObject()->SetActive(!c->gameObject()->activeSelf());
            else if (roll < 45) {
                // Boxes and spheres change size here; a capsule with this roll stays as it is.
                if (auto* box = dynamic_cast<BoxCollider*>(c)) box->SetSize(box->size() * Uniform(0.5f, 1.8f));
                if (auto* sphere = dynamic_cast<SphereCollider*>(c)) sphere->SetRadius(Uniform(0.1f, 2));
            }
        }
        // Moves children without touching their own transforms, so the index has to notice a
        // change that comes from above.
        for (auto& p : parents)
            p->transform().SetPosition(p->transform().position() + Vector3(Uniform(-2, 2), 0, Uniform(-2, 2)));
    }

    // What the world should answer, from each collider tested on its own.
    std::vector<const Collider*> Overlapping(const geometry::Shape& query) const {
        // Only live, active and enabled colliders count, tested by their current world shapes.
        // Nothing is kept between calls, so the answer cannot go stale.
        std::vector<const Collider*> found;
        for (const auto& ref : colliders)
            if (const Collider* c = ref.get();
                c && c->isActiveAndEnabled() && geometry::Overlap(c->WorldShape(), query))
                found.push_back(c);
        // Sorted by id because the index may report overlaps in any order; callers sort the
        // world's answer the same way before comparing.
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->instanceId() < b->instanceId(); });
        return found;
    }
    std::vector<std::pair<float, const Collider*>> Hits(const Ray& ray, float reach) const {
        // Rays do have an order, nearest first, so this list is sorted by distance and compared
        // place by place.
        std::vector<std::pair<float, const Collider*>> hits;
        for (const auto& ref : colliders) {
            RaycastHit hit;
            if (const Collider* c = ref.get(); c && c->isActiveAndEnabled() && c->Raycast(ray, hit, reach))
                hits.emplace_back(hit.distance(), c);
        }
        std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.first < b.first; });
        return hits;
    }

    void CheckQueries(int round) {
        // Larger than the crowd can become: 152 colliders at the start and 15 added later make
        // 167, so no query is cut short by a full buffer.
        std::array<Collider*, 256> buffer{};
        std::array<RaycastHit, 256> hits{};
        for (int q = 0; q < 40; ++q) {
            // Adds the round and query number to any failure below, which is needed to find one
            // case among so many random ones.
            SCOPED_TRACE(testing::Message() << "round " << round << ", query " << q);
            const Vector3 at = Spot();
            const Vector3 half(Uniform(0.3f, 2), 1, Uniform(0.3f, 6));
            const Quaternion turn = math::Euler(0, Uniform(0, 360), 0);
            geometry::OrientedBox box;
            box.center = at;
            box.half = half;
            // The columns of the rotation: for k = 0 this is the turned X axis, then Y and Z. The
            // box must match the one the world builds from the same centre, half extents and turn.
            for (int k = 0; k < 3; ++k) box.axis[k] = turn * Vector3(k == 0, k == 1, k == 2);
            const int n = Physics::OverlapBoxNonAlloc(at, half, buffer, turn);
            std::vector<const Collider*> got(buffer.begin(), buffer.begin() + n);
            std::sort(got.begin(), got.end(), [](auto* a, auto* b) { return a->instanceId() < b->instanceId(); });
            EXPECT_EQ(got, Overlapping(geometry::Shape::Of(box)));

            const float radius = Uniform(0.2f, 4);
            const int m = Physics::OverlapSphereNonAlloc(at, radius, buffer);
            std::vector<const Collider*> inSphere(buffer.begin(), buffer.begin() + m);
            std::sort(inSphere.begin(), inSphere.end(),
                      [](auto* a, auto* b) { return a->instanceId() < b->instanceId(); });
            EXPECT_EQ(inSphere, Overlapping(geometry::Shape::Of(geometry::Sphere{at, radius})));

            // Short rays (the cells near them), long ones and one without end (every collider).
            const float reach = q % 10 == 0 ? Physics::kInfinity : q % 3 == 0 ? 60.0f : Uniform(1, 8);
            // Tilted slightly up or down, so the ray is not always level. Its reach is endless for
            // 4 of the 40 queries, 60 for 12 and between 1 and 8 for the other 24.
            const Ray ray(at, turn * Vector3(0, Uniform(-0.2f, 0.2f), 1));
            const auto expected = Hits(ray, reach);
            const int h = Physics::RaycastNonAlloc(ray, hits, reach);
            // Ends the check on a mismatch, since the loop below reads expected up to h.
            ASSERT_EQ(static_cast<size_t>(h), expected.size());
            for (int i = 0; i < h; ++i)
                EXPECT_EQ(hits[static_cast<size_t>(i)].collider(), expected[static_cast<size_t>(i)].second);
            RaycastHit first;
            const bool any = Physics::Raycast(ray, first, reach);
            EXPECT_EQ(any, !expected.empty());
            // Both are tested because a wrong answer above does not stop the function, and front()
            // on an empty list is undefined.
            if (any && !expected.empty()) {
                EXPECT_EQ(first.collider(), expected.front().second);
            }
        }
    }
};

TEST_F(SpatialIndexTest, QueriesAgreeWithEveryShapeTestedAloneWhileTheCrowdMoves) {
    Populate();
    eng.RunFrames(1);
    for (int round = 0; round < 12; ++round) {
        // Runs right after a frame, when the index has had its chance to catch up; the second
        // check in the round comes before that.
        CheckQueries(round);
        Shake();
        // True in rounds 3, 7 and 11. Every 17th collider goes, starting at the round's number, so
        // each time a different set is picked.
        if (round % 4 == 3) {
            // Some die (gone at the end of the frame) and new ones join.
            for (size_t i = static_cast<size_t>(round); i < colliders.size(); i += 17)
                if (colliders[i]) Destroy(colliders[i]->gameObject());
            for (int i = 0; i < 5; ++i) colliders.emplace_back(Sphere("late", Spot(), Uniform(0.2f, 1)));
        }
        CheckQueries(round);  // mid-frame: moved since the last query, not yet stepped
        // Finishes the destructions asked for in this round, so the next one starts with their
        // references cleared.
        eng.RunFrames(1);
    }
}

}  // namespace
