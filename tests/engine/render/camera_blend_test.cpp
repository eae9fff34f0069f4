/*
 * Checks how CameraBlend moves a real camera between the poses offered by virtual cameras. The
 * fixture puts the blend beside the Camera on one object and gives it two virtual cameras that
 * follow the same unit from different offsets. As frames run, the blend picks the enabled virtual
 * camera with the highest priority and brings position, rotation and field of view over to it
 * within blendTime. Tests change priorities or enabled flags between frames and read the pose
 * afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/camera_blend.h"
#include "engine/render/virtual_camera.h"

using namespace engine;

namespace {

// Compares axis by axis, so a failure shows which coordinate is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraBlendTest : public ::testing::Test {
protected:
    CameraBlendTest() {
        target = GameObject::Create("Unit");
        target->transform().SetPosition({0, 0, 10});
        auto* camGo = GameObject::Create("blendCamera");
        camGo->transform().SetPosition({0, 5, -5});
        camera = camGo->AddComponent<Camera>();
        camera->SetFieldOfView(60);
        // With the unit at (0, 0, 10) this pose is (0, 1.5, 14.5), and the second one is (0, 0.5,
        // 12.25). Priority 10 beats 5, so the first is live until a test changes that.
        orbit1 = MakeOrbit("orbitCamera1", {0, 1.5f, 4.5f}, 10, 30);
        orbit2 = MakeOrbit("orbitCamera2", {0, 0.5f, 2.25f}, 5, 50);
        blend = camGo->AddComponent<CameraBlend>();
        blend->blendTime = 1;
    }
    VirtualCamera* MakeOrbit(const char* name, Vector3 offset, int priority, float fov) {
        auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
        v->SetTarget(&target->transform());
        v->followOffset = offset;
        v->priority = priority;
        v->fieldOfView = fov;
        return v;
    }
    Engine eng;
    GameObject* target = nullptr;
    Camera* camera = nullptr;
    VirtualCamera* orbit1 = nullptr;
    VirtualCamera* orbit2 = nullptr;
    CameraBlend* blend = nullptr;
};

TEST_F(CameraBlendTest, EasesFromTheCamerasPoseToTheHighestPriorityOne) {
    eng.RunFrames(1);
    EXPECT_EQ(blend->activeVirtualCamera(), orbit1);
    EXPECT_TRUE(blend->isBlending());
    // 30 frames of a one-second blend are half of it: the position is (0, 3.25, 4.75) and the
    // field of view lies midway between 60 and 30. The camera travels 19.5 units along z, about a
    // third of a unit per frame, so the 0.1 tolerance also requires the starting frame to count.
    eng.RunFrames(29);  // half way
    EXPECT_NEAR(blend->blendProgress(), 0.5f, 0.02f);
    const Vector3 mid = camera->transform().position();
    ExpectNear(mid, (Vector3(0, 5, -5) + Vector3(0, 1.5f, 14.5f)) * 0.5f, 0.1f);
    EXPECT_NEAR(camera->fieldOfView(), 45, 1);
    // This makes 61 frames in all, one more than the blend needs.
    eng.RunFrames(31);
    EXPECT_FALSE(blend->isBlending());
    ExpectNear(camera->transform().position(), {0, 1.5f, 14.5f});
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 30);
    // Looking back at the unit it follows.
    ExpectNear(camera->transform().forward(), glm::normalize(Vector3(0, -1.5f, -4.5f)));
}

TEST_F(CameraBlendTest, SwitchingPriorityBlendsToTheOtherCamera) {
    eng.RunFrames(61);
    // Priorities are looked at again while running: 20 now beats 10, and the next frame starts a
    // new blend from wherever the camera stands.
    orbit2->priority = 20;
    eng.RunFrames(1);
    EXPECT_EQ(blend->activeVirtualCamera(), orbit2);
    EXPECT_TRUE(blend->isBlending());
    eng.RunFrames(61);
    ExpectNear(camera->transform().position(), {0, 0.5f, 12.25f});
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 50);
    // Disabling the live one falls back to the next.
    orbit2->SetEnabled(false);
    eng.RunFrames(61);
    EXPECT_EQ(blend->activeVirtualCamera(), orbit1);
    ExpectNear(camera->transform().position(), {0, 1.5f, 14.5f});
}

TEST_F(CameraBlendTest, SwitchedOffItLeavesTheCameraWhereItIs) {
    eng.RunFrames(30);
    // Taken halfway through a blend, so a blend that kept running while disabled would show up as
    // movement.
    const Vector3 held = camera->transform().position();
    blend->SetEnabled(false);
    eng.RunFrames(60);
    EXPECT_EQ(camera->transform().position(), held);
    // Both are switched off before the blend comes back on, so it finds no candidate on its first
    // frame.
    orbit1->SetEnabled(false);
    orbit2->SetEnabled(false);
    blend->SetEnabled(true);
    eng.RunFrames(10);
    EXPECT_EQ(camera->transform().position(), held) << "no virtual camera: nothing moves";
    EXPECT_EQ(blend->activeVirtualCamera(), nullptr);
}

TEST_F(CameraBlendTest, CutOnEnableTakesThePoseAtOnce) {
    // The component was enabled when it was added, so it has to go off and on again for the cut to
    // apply, with the flag set in between.
    blend->SetEnabled(false);
    blend->cutOnEnable = true;
    blend->SetEnabled(true);
    eng.RunFrames(1);
    EXPECT_FALSE(blend->isBlending());
    ExpectNear(camera->transform().position(), {0, 1.5f, 14.5f});
}

TEST_F(CameraBlendTest, OrbitTurnsTheOffsetAboutTheTarget) {
    orbit1->orbitSpeed = 90;
    blend->cutOnEnable = true;
    blend->SetEnabled(false);
    blend->SetEnabled(true);
    // 90 degrees a second for one second turns the offset (0, 1.5, 4.5) about the vertical axis to
    // (4.5, 1.5, 0). Added to the unit at z = 10 that is (4.5, 1.5, 10); the height does not
    // change.
    eng.RunFrames(60);  // a quarter turn
    const Vector3 p = orbit1->State().position;
    EXPECT_NEAR(p.x, 4.5f, 0.05f);
    EXPECT_NEAR(p.y, 1.5f, 1e-4f);
    EXPECT_NEAR(p.z, 10, 0.05f);
    // One frame of orbit is 1.5 degrees at radius 4.5, about 0.12 units. The tolerance lets the
    // camera trail by one frame but not by two.
    EXPECT_NEAR(glm::distance(camera->transform().position(), p), 0, 0.2f) << "the camera goes round with it";
}

}  // namespace
