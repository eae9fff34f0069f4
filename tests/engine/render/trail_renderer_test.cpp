#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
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
