#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/trail_renderer.h"

using namespace engine;

TEST(TrailRendererTest, LaysPointsWhileMovingAndForgetsOldOnes) {
    Engine eng;
    auto* go = GameObject::Create("Projectile");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 20; ++i) {
        go->transform().Translate({0, 0, 0.2f}, Space::World);
        eng.RunFrames(1);
    }
    EXPECT_EQ(trail->positionCount(), 20);
    EXPECT_EQ(trail->points().back().position, go->transform().position());

    // Standing still lays nothing new; the old points run out.
    eng.RunFrames(10);
    EXPECT_EQ(trail->positionCount(), 20);
    eng.RunFrames(40);
    EXPECT_LE(trail->positionCount(), 1);

    // Small moves below the minimum distance are skipped.
    go->transform().Translate({0, 0, 0.05f}, Space::World);
    eng.RunFrames(1);
    EXPECT_LE(trail->positionCount(), 1);

    trail->emitting = false;
    go->transform().Translate({0, 0, 1}, Space::World);
    eng.RunFrames(1);
    EXPECT_LE(trail->positionCount(), 1);

    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_FLOAT_EQ(trail->WidthAt(0), trail->startWidth);
    EXPECT_FLOAT_EQ(trail->ColorAt(1).a, trail->endColor.a);
}

// A trail laid over many frames holds exactly the points younger than its time, oldest
// first, through the drops of expired points in bulk, a pause and a Clear.
TEST(TrailRendererTest, KeepsExactlyTheLivePointsOverALongFlight) {
    Engine eng;
    auto* go = GameObject::Create("Projectile");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.25f;
    trail->minVertexDistance = 0.1f;
    std::vector<TrailPoint> expected;
    for (int frame = 0; frame < 300; ++frame) {
        const bool moving = frame % 100 < 70;  // stands still for a while every 100 frames
        if (moving) go->transform().Translate({0.15f, 0, 0}, Space::World);
        if (frame == 150) {
            trail->Clear();
            expected.clear();
        }
        eng.RunFrames(1);
        const double now = Time::timeAsDouble();
        std::erase_if(expected, [&](const TrailPoint& p) { return !(now - p.time < trail->time); });
        const Vector3 here = go->transform().position();
        if (expected.empty() || glm::distance(expected.back().position, here) >= trail->minVertexDistance)
            expected.push_back({here, now});
        const auto points = trail->points();
        ASSERT_EQ(points.size(), expected.size()) << "frame " << frame;
        ASSERT_EQ(trail->positionCount(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            ASSERT_EQ(points[i].position, expected[i].position) << "frame " << frame << " point " << i;
            ASSERT_EQ(points[i].time, expected[i].time) << "frame " << frame << " point " << i;
        }
    }
}
