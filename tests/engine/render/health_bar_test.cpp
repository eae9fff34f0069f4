/*
 * Checks health bars that a HealthBarManager hands out, from request to release. A test requests a
 * bar, binds it to a unit's transform with Setup, and then moves, hides or destroys things and
 * runs frames. The manager counts its bars and gives them its colour, and the RenderWorld lists
 * them for drawing. A bar ends by its own release, with its target, or with its manager, and Ref
 * handles show when it is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/health_bar.h"
#include "engine/render/health_bar_manager.h"
#include "engine/render/render_world.h"

using namespace engine;

namespace {

class HealthBarTest : public ::testing::Test {
protected:
    HealthBarTest() {
        manager = GameObject::Create("EnemyHealthBarManager")->AddComponent<HealthBarManager>();
        manager->fillColor = Color::Red();
        unit = GameObject::Create("Unit");
        unit->transform().SetPosition({2, 0, 5});
    }
    Engine eng;
    HealthBarManager* manager = nullptr;
    GameObject* unit = nullptr;
};

TEST_F(HealthBarTest, FollowsItsTargetAtTheOffset) {
    HealthBar* bar = manager->Request();
    ASSERT_NE(bar, nullptr);
    // The unit is at (2, 0, 5), so the offset puts the bar at (2, 2, 6) before a frame has run.
    // Later moves of the unit are picked up by the next frame.
    bar->Setup(&unit->transform(), {0, 2, 1}, 100, 100);
    EXPECT_EQ(bar->transform().position(), Vector3(2, 2, 6)) << "placed at once";
    EXPECT_EQ(bar->fillColor, Color::Red()) << "the manager's colour";
    unit->transform().SetPosition({-1, 0, 0});
    eng.RunFrames(1);
    EXPECT_EQ(bar->transform().position(), Vector3(-1, 2, 1));

    // Until now the offset was added along the world axes. Turned by 180 degrees about y, (0, 2,
    // 1) becomes (0, 2, -1), so the bar ends at (-1, 2, -1).
    bar->offsetInTargetSpace = true;
    unit->transform().SetEulerAngles({0, 180, 0});
    eng.RunFrames(1);
    const Vector3 p = bar->transform().position();
    EXPECT_NEAR(p.x, -1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, -1, 1e-5f) << "the offset turns with a turned unit";
}

// 150 of 200 is 0.75. Values are clamped at both ends: -20 becomes 0 and 500 becomes 200.
TEST_F(HealthBarTest, ValuesStayWithinTheMaximum) {
    HealthBar* bar = manager->Request();
    bar->Setup(&unit->transform(), {}, 200, 150);
    EXPECT_FLOAT_EQ(bar->fillRatio(), 0.75f);
    bar->SetCurrentValue(-20);
    EXPECT_FLOAT_EQ(bar->currentValue(), 0);
    bar->SetCurrentValue(500);
    EXPECT_FLOAT_EQ(bar->currentValue(), 200);
    bar->SetMaxValue(0);
    EXPECT_FLOAT_EQ(bar->fillRatio(), 0) << "no maximum, no fill (and no division by zero)";
}

TEST_F(HealthBarTest, IsReleasedWithItsTarget) {
    // A Ref turns false once its object is gone, so it can be tested after the release, where a
    // raw pointer would dangle.
    Ref<HealthBar> bar = manager->Request();
    bar->Setup(&unit->transform(), {0, 1, 0}, 10, 10);
    ASSERT_EQ(manager->activeCount(), 1);
    // The bar hides during this call but still exists, so it can be queried; its removal takes the
    // frames that follow.
    Destroy(unit);
    EXPECT_FALSE(bar->isVisible()) << "hidden at once";
    eng.RunFrames(2);
    EXPECT_FALSE(bar) << "released by the manager";
    EXPECT_EQ(manager->activeCount(), 0);
    EXPECT_TRUE(RenderWorld::Current().healthBars().empty());
    // Bars are children of the manager's object, so one left behind would show up here.
    EXPECT_EQ(manager->transform().childCount(), 0);
}

TEST_F(HealthBarTest, ReleasedBarReadsAsNoneAndIsNeverHandedOnToAnotherHolder) {
    Ref<HealthBar> first = manager->Request();
    first->Setup(&unit->transform(), {}, 10, 10);
    first->Release();
    EXPECT_FALSE(first);
    Ref<HealthBar> second = manager->Request();
    EXPECT_TRUE(second);
    // Ids have to differ, because a reused one would let the old handle point at the new bar.
    EXPECT_NE(first.id(), second.id());
    EXPECT_EQ(manager->activeCount(), 1);

    auto* other = GameObject::Create("PlayerHealthBarManager")->AddComponent<HealthBarManager>();
    // Releasing is up to the manager that handed the bar out; for another one the call does
    // nothing.
    other->Release(second.get());
    EXPECT_TRUE(second) << "another manager's bar is left alone";
}

TEST_F(HealthBarTest, HideAllHidesEveryBarOfTheManager) {
    HealthBar* a = manager->Request();
    HealthBar* b = manager->Request();
    a->Setup(&unit->transform(), {}, 1, 1);
    b->Setup(&unit->transform(), {}, 1, 1);
    manager->HideAll();
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    manager->ShowAll();
    b->SetVisible(false);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    // Hidden bars stay in the list, so being listed does not mean being visible.
    EXPECT_EQ(RenderWorld::Current().healthBars().size(), 2u);
}

TEST_F(HealthBarTest, BarsGoWithTheirManager) {
    Ref<HealthBar> bar = manager->Request();
    bar->Setup(&unit->transform(), {}, 1, 1);
    // One frame after the manager's object is destroyed, its bars must be gone too, even though
    // the unit they follow still exists.
    Destroy(manager->gameObject());
    eng.RunFrames(1);
    EXPECT_FALSE(bar);
}

}  // namespace
