/*
 * Checks the procedural poses that the animator's states are drawn with. A state name picks a
 * motion, Evaluate turns a motion and a time counted in cycles into a pose, and Of gives the pose
 * of a live Animator, cross-fade included. The first three tests pass plain values to the static
 * functions and need no engine. The last one builds a controller, drives it with Step and compares
 * Of with what Evaluate gives for one motion alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/sdl/animator_pose.h"
#include "engine/render/animator.h"

using namespace engine;
using engine::sdl::AnimatorPose;
using engine::sdl::Pose;
using engine::sdl::PoseMotion;

namespace {

// How far the object's up axis is tipped from upright, in degrees.
float Tilt(const Pose& p) {
    // The y of the rotated up axis is the cosine of the tilt: y = 1 gives 0 degrees, y = 0 gives
    // 90. Rounding can push it just past 1, where acos returns NaN, hence the clamp.
    const Vector3 up = p.rotation * Vector3(0, 1, 0);
    return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * math::kRad2Deg;
}

TEST(AnimatorPoseTest, StateNamesPickTheirMotion) {
    const std::pair<const char*, PoseMotion> cases[] = {
        {"Idle", PoseMotion::Bob},      {"Moving", PoseMotion::Lean},   {"Attacking", PoseMotion::Swing},
        {"PickedUp", PoseMotion::Lift}, {"Dying", PoseMotion::Fall},    {"Winning", PoseMotion::Hop},
        {"swing", PoseMotion::Swing},   {"Run Fast", PoseMotion::Lean}, {"T-Pose", PoseMotion::None},
        {"", PoseMotion::None},
    };
    for (const auto& [name, motion] : cases) EXPECT_EQ(AnimatorPose::MotionOf(name), motion) << name;
}

TEST(AnimatorPoseTest, FallingTipsOverAndOneShotsHoldTheirLastPose) {
    EXPECT_NEAR(Tilt(AnimatorPose::Evaluate(PoseMotion::Fall, 0, false)), 0, 0.01f);
    EXPECT_GT(Tilt(AnimatorPose::Evaluate(PoseMotion::Fall, 0.5f, false)), 10);
    EXPECT_NEAR(Tilt(AnimatorPose::Evaluate(PoseMotion::Fall, 1, false)), 90, 0.1f);
    // Time past the end of a one-shot must not wrap: 3.7 cycles give the same 90 degrees as 1, not
    // the pose at 0.7.
    EXPECT_NEAR(Tilt(AnimatorPose::Evaluate(PoseMotion::Fall, 3.7f, false)), 90, 0.1f);
    // Backwards: the top goes away from where the unit faces.
    const Vector3 top = AnimatorPose::Evaluate(PoseMotion::Fall, 1, false).rotation * Vector3(0, 1, 0);
    EXPECT_LT(top.z, -0.99f);
}

TEST(AnimatorPoseTest, LoopsRepeatEveryCycleAndStayNearTheirPlace) {
    for (PoseMotion m : {PoseMotion::Bob, PoseMotion::Lean, PoseMotion::Swing, PoseMotion::Lift, PoseMotion::Hop}) {
        const Pose a = AnimatorPose::Evaluate(m, 0.3f, true);
        // 2.3 is 0.3 plus two whole cycles, so a looping motion must give the same pose for both.
        const Pose b = AnimatorPose::Evaluate(m, 2.3f, true);
        EXPECT_NEAR(glm::distance(a.translation, b.translation), 0, 1e-4f) << static_cast<int>(m);
        EXPECT_NEAR(Tilt(a), Tilt(b), 0.05f) << static_cast<int>(m);
        EXPECT_LT(glm::length(a.translation), 0.5f) << static_cast<int>(m);
        EXPECT_LT(Tilt(a), 30) << static_cast<int>(m);
    }
    EXPECT_TRUE(AnimatorPose::Evaluate(PoseMotion::None, 0.4f, true).isIdentity());
    EXPECT_TRUE(AnimatorPose::Evaluate(PoseMotion::Hop, 0, true).isIdentity());
}

TEST(AnimatorPoseTest, TransitionsCrossFadeFromThePreviousPose) {
    Engine eng;
    auto controller = std::make_shared<AnimatorController>("Unit");
    const int idle = controller->AddState("Idle", 1, true, "T-Pose");
    const int die = controller->AddState("Dying", 0.5f, false);
    controller->AddParameter("Die", AnimatorParameterType::Trigger);
    auto& t = controller->AddTransition(idle, die);
    t.conditions.push_back({Animator::StringToHash("Die"), AnimatorConditionMode::If});
    t.duration = 1;
    auto* animator = GameObject::Create("Unit")->AddComponent<Animator>();
    animator->SetController(controller);
    EXPECT_TRUE(AnimatorPose::Of(*animator).isIdentity());

    animator->SetTrigger("Die");
    animator->Step(0);      // takes the transition
    animator->Step(0.25f);  // half of the death, a quarter of the fade
    const float fading = Tilt(AnimatorPose::Of(*animator));
    // 0.25 s into a 0.5 s state is time 0.5, so this is the tilt the fall would have with no fade
    // holding it back.
    const float alone = Tilt(AnimatorPose::Evaluate(PoseMotion::Fall, 0.5f, false));
    EXPECT_GT(fading, 0.5f);
    EXPECT_LT(fading, alone);
    // Now 1.25 s have passed since the transition, beyond both the 1 s fade and the 0.5 s state.
    animator->Step(1);  // fade done
    EXPECT_NEAR(Tilt(AnimatorPose::Of(*animator)), 90, 0.1f);
}

}  // namespace
