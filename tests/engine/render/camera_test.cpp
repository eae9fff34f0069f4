/*
 * Tests the camera's conversions between world, screen and viewport, its rays and matrices, the
 * choice of the main camera and the drawing order. The parameterised tests repeat the same checks
 * for four poses and place their points relative to the camera, so the depth is known whatever the
 * pose. They compare two ways to the same result, such as a conversion and its inverse, instead of
 * stored pixel values. The other tests create their own engine, which has to exist before a camera
 * is made, and work out expected values by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"

using namespace engine;

namespace {

// Compares each axis on its own, so a failure names the one that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Angles are in degrees. The game object owns the returned camera, so the pointer is good only
// while that object and the engine live.
Camera* MakeCamera(const char* name, Vector3 position, Vector3 euler, bool ortho = false) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographic(ortho);
    return cam;
}

// The name becomes part of the test's name, so it must be unique among the poses and hold only
// letters, digits and underscores.
struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;
    bool ortho;
};

class CameraPoseTest : public ::testing::TestWithParam<Pose> {
protected:
    Engine eng;
};

TEST_P(CameraPoseTest, ScreenWorldAndViewportRoundTrip) {
    const Pose& p = GetParam();
    Camera* cam = MakeCamera(p.name, p.position, p.euler, p.ortho);
    const Vector3 points[] = {{0, 0, 0}, {1.5f, -0.5f, 3}, {-2, 1, 6}};
    for (Vector3 offset : points) {
        // The offset is in camera space and pushed 8 forward, then turned and moved into the
        // world. The three points end up at depths 8, 11 and 14, all in front of the camera.
        const Vector3 world = p.position + cam->transform().rotation() * (offset + Vector3(0, 0, 8));
        const Vector3 screen = cam->WorldToScreenPoint(world);
        // The way back works because the screen point keeps its depth in z; x and y alone would
        // only fix a ray.
        ExpectNear(cam->ScreenToWorldPoint(screen), world);
        const Vector3 viewport = cam->WorldToViewportPoint(world);
        ExpectNear(cam->ViewportToWorldPoint(viewport), world);
        ExpectNear(cam->ScreenToViewportPoint(screen), viewport, 1e-5f);
        EXPECT_NEAR(screen.z, offset.z + 8, 1e-3f) << "z is the distance along the camera's forward axis";
    }
}

TEST_P(CameraPoseTest, MatricesAgreeWithTheConversions) {
    const Pose& p = GetParam();
    Camera* cam = MakeCamera(p.name, p.position, p.euler, p.ortho);
    const Vector3 world = p.position + cam->transform().rotation() * Vector3(1, 2, 10);
    // Read from right to left: world to camera space, then to clip space.
    const Vector4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vector4(world, 1);
    const Vector3 ndc = Vector3(clip) / clip.w;
    const Vector3 viewport = cam->WorldToViewportPoint(world);
    // After the division by w the visible range is -1 to 1, while the viewport runs from 0 to 1.
    // The middle, 0, becomes 0.5.
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f);
    // Depth between the near and far planes also maps to -1 to 1, and the point at depth 10 must
    // fall strictly inside.
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
}

TEST_P(CameraPoseTest, RayThroughTheScreenPointOfAWorldPointPassesThroughIt) {
    const Pose& p = GetParam();
    Camera* cam = MakeCamera(p.name, p.position, p.euler, p.ortho);
    const Vector3 target = p.position + cam->transform().rotation() * Vector3(-1, 0.5f, 7);
    // Cutting the point down to a Vector2 drops the depth, so the ray is built from the pixel
    // alone.
    const CameraRay ray = cam->ScreenPointToRay(Vector2(cam->WorldToScreenPoint(target)));
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    const Vector3 toTarget = target - ray.origin;
    // With a unit direction the dot product is the distance along the ray to the point nearest the
    // target. That point equals the target only if the ray passes through it.
    const float along = glm::dot(toTarget, ray.direction);
    EXPECT_GT(along, 0) << "the point lies ahead of the ray";
    ExpectNear(ray.GetPoint(along), target);
    // The origin lies on the near plane.
    EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane(), 1e-4f);
}

TEST_P(CameraPoseTest, ACrowdProjectedAtOnceLandsBitForBitWhereEachPointDoesAlone) {
    const Pose& p = GetParam();
    Camera* cam = MakeCamera(p.name, p.position, p.euler, p.ortho);
    // Ahead, off to the sides, in the camera's own plane and behind it.
    std::vector<Vector3> points;
    // The third point has depth 0, where a perspective view has nothing to divide by. Both paths
    // must treat it alike, and a NaN would fail because it is not equal to itself.
    for (const Vector3 offset : {Vector3(0, 0, 8), Vector3(1.5f, -0.5f, 3), Vector3(-2, 1, 0), Vector3(0.3f, 0.2f, -4)})
        points.push_back(p.position + cam->transform().rotation() * offset);
    std::vector<Vector3> screen(points.size());
    cam->WorldToScreenPoints(points, screen);
    std::vector<Vector3> inPlace = points;
    // Input and output are the same memory, so each point has to be read completely before its
    // slot is written.
    cam->WorldToScreenPoints(inPlace, inPlace);
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3 alone = cam->WorldToScreenPoint(points[i]);
        EXPECT_EQ(screen[i], alone) << "point " << i;
        EXPECT_EQ(inPlace[i], alone) << "point " << i << ", projected in place";
    }
    // A shorter output takes as many as it holds.
    std::vector<Vector3> two(2, Vector3(-1));
    // Four points go into two slots, so writing must stop at the shorter length. The fill of -1
    // makes a slot that was never written stand out.
    cam->WorldToScreenPoints(points, two);
    EXPECT_EQ(two[1], screen[1]);
}

// The poses cover no rotation, a plain tilt, a turn about all three axes and an orthographic view.
// The last argument names the tests after the pose, as in .../Battle.
INSTANTIATE_TEST_SUITE_P(Poses, CameraPoseTest,
                         ::testing::Values(Pose{"Level", {0, 0, 0}, {0, 0, 0}, false},
                                           Pose{"Battle", {0, 9, -8}, {45, 0, 0}, false},
                                           Pose{"Turned", {3, 2, 1}, {10, 130, 5}, false},
                                           Pose{"Ortho", {1, 5, -2}, {30, 20, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraTest, ScreenCentreLooksStraightAhead) {
    Engine eng;
    Screen::SetSize(1080, 1920);
    Camera* cam = MakeCamera("Cam", {0, 10, 0}, {90, 0, 0});  // looking straight down
    // Half of 1080 by 1920, the centre of the screen.
    const CameraRay ray = cam->ScreenPointToRay(Vector2(540, 960));
    ExpectNear(ray.direction, {0, -1, 0}, 1e-5f);
    // The ray starts on the near plane, which lies below a camera that looks down, so its distance
    // is taken off the height of 10.
    ExpectNear(ray.origin, {0, 10 - cam->nearClipPlane(), 0}, 1e-4f);
    // The top edge of the screen is at half the vertical field of view.
    cam->SetFieldOfView(90);
    // Half of 90 degrees is 45, whose tangent is 1, so at depth 10 the top edge is 10 units from
    // the centre. Looking down from height 10 that depth is y = 0, and the camera's up is world
    // +z.
    const Vector3 top = cam->ScreenToWorldPoint({540, 1920, 10});
    ExpectNear(top, {0, 0, 10});
    // Bottom-left origin: screen x grows to the camera's right.
    EXPECT_GT(cam->WorldToScreenPoint(cam->transform().position() + cam->transform().right() * 2.f +
                                      cam->transform().forward() * 5.f)
                  .x,
              540);
}

// A camera framed for a shape keeps the horizontal extent of that shape on narrower
// screens (a point at the side stays on screen) and is untouched on wider ones.
TEST(CameraTest, ANarrowScreenWidensTheViewToTheShapeItIsFramedFor) {
    // A screen counts as narrow when width / height is below 0.75: 1080/1920 is 0.56 and gets
    // widened, while 1536/2048 is exactly 0.75 and does not.
    struct Case {
        int width, height;
        bool widened;
    };
    const Case cases[] = {{1080, 1920, true}, {1080, 2340, true}, {1536, 2048, false}, {1920, 1080, false}};
    for (const Case& c : cases) {
        Engine eng;
        Screen::SetSize(c.width, c.height);
        Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
        cam->SetFieldOfView(60);
        // The right edge of a 3:4 view at distance 10.
        const float edge = std::tan(30 * math::kDeg2Rad) * 0.75f * 10;
        // The edge is tan(30°) * 0.75 * 10 = 4.33, and the point sits just inside it at 4.24. A
        // 1080x1920 screen shows only 3.25 to the side, so the point is lost there.
        const Vector3 side{edge * 0.98f, 0, 10};
        // Has to be measured before the framing is set below, as the comparison needs the unframed
        // view.
        const bool outside = cam->WorldToViewportPoint(side).x > 1;
        cam->narrowestAspect = 0.75f;
        EXPECT_EQ(cam->projectedFieldOfView() > 60.01f, c.widened) << c.width << "x" << c.height;
        EXPECT_LE(cam->WorldToViewportPoint(side).x, 1) << c.width << "x" << c.height << " keeps the side in view";
        EXPECT_EQ(outside, c.widened) << "without the framing, only the narrow screens lose the side";
        // A zoom still zooms: a smaller field of view shows less.
        const float before = cam->projectedFieldOfView();
        cam->SetFieldOfView(50);
        EXPECT_LT(cam->projectedFieldOfView(), before);
    }
}

TEST(CameraTest, FieldOfViewStaysInRange) {
    Engine eng;
    Camera* cam = MakeCamera("Cam", {}, {});
    // Values out of range are clamped to 1 and 179, not refused. At 180 degrees the tangent of the
    // half angle would have no finite value.
    cam->SetFieldOfView(-10);
    EXPECT_EQ(cam->fieldOfView(), 1);
    cam->SetFieldOfView(500);
    EXPECT_EQ(cam->fieldOfView(), 179);
}

TEST(CameraTest, MainIsTheEnabledCameraTaggedMainCameraElseTheFirstEnabled) {
    Engine eng;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* ui = MakeCamera("UI", {}, {});
    Camera* battle = MakeCamera("Battle", {}, {});
    EXPECT_EQ(Camera::main(), ui) << "no tag: the first enabled camera";
    // The UI camera was created first, so from here on the tag has to win over the order.
    battle->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), battle);
    battle->SetEnabled(false);
    EXPECT_EQ(Camera::main(), ui);
    battle->SetEnabled(true);
    // Switching off the whole object takes its camera out of the choice just as disabling the
    // component does.
    ui->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), battle);
    Destroy(battle->gameObject());
    EXPECT_EQ(Camera::main(), nullptr) << "a destroyed camera is none at once";
    // The UI object still exists but is inactive, so a count of 0 shows that only enabled cameras
    // are counted.
    eng.RunFrames(1);
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}

TEST(CameraTest, TemplatesHoldNoCameras) {
    Engine eng;
    auto* tpl = GameObject::CreateTemplate("CamTemplate");
    tpl->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    // The template's camera stays unknown to the engine; the copy is a live object, so its camera
    // registers and becomes the main one.
    GameObject* copy = Instantiate(tpl);
    EXPECT_EQ(Camera::main(), copy->GetComponent<Camera>());
}

TEST(CameraTest, CamerasDrawInDepthOrder) {
    Engine eng;
    Camera* a = MakeCamera("A", {}, {});
    Camera* b = MakeCamera("B", {}, {});
    Camera* c = MakeCamera("C", {}, {});
    a->SetDepth(5);
    c->SetDepth(-1);
    // Depths are 5 for a, the default for b and -1 for c. The lowest draws first, which turns the
    // order of creation around.
    auto order = RenderWorld::Current().camerasByDepth();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], c);
    EXPECT_EQ(order[1], b);
    EXPECT_EQ(order[2], a);
}

}  // namespace
