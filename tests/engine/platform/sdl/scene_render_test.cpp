// The window renderer draws the scene of engine/render: checked on the pixels of an
// offscreen frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl/texture_image.h"
#include "engine/render/animator.h"
#include "engine/render/health_bar.h"
#include "engine/render/health_bar_manager.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "tests/engine/platform/sdl/render_fixture.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using kestrel::test::Brightness;
using kestrel::test::Describe;
using kestrel::test::Near;

namespace {

const Color kSky{0.2f, 0.4f, 0.8f, 1};  // (51, 102, 204)

class SceneRenderTest : public kestrel::test::RenderTest {};

TEST_F(SceneRenderTest, ClearsToTheCameraBackgroundAndDrawsTheLitBox) {
    Camera* cam = MakeCamera(kSky);
    MakeSun({0, 0, 1});
    MakeShape(PrimitiveType::Box, {0, 0, 0}, {0.8f, 0.2f, 0.2f}, {2, 2, 2});
    const auto image = Frame();
    EXPECT_TRUE(Near(image.At(2, 2), 51, 102, 204)) << Describe(image.At(2, 2));
    EXPECT_TRUE(Near(image.At(kWidth - 3, kHeight - 3), 51, 102, 204));
    // The box is 2 units deep around the origin, so z = -1 is the middle of the face turned to the
    // camera at z = -6.
    const sdl::Rgba centre = PixelAt(image, *cam, {0, 0, -1});
    EXPECT_GT(centre.r, 200) << Describe(centre);
    EXPECT_LT(centre.g, 90) << Describe(centre);
    EXPECT_EQ(image.At(kWidth / 2, kHeight / 2).a, 255);  // the window stays opaque
}

// One box stays while each case adds a single light and removes it again, so the front face shows
// either that light or the ambient light alone.
TEST_F(SceneRenderTest, LightReachesTheFacesItShinesOn) {
    Camera* cam = MakeCamera(kSky);
    MakeShape(PrimitiveType::Box, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {2, 2, 2});
    struct Case {
        const char* what;
        LightType type;
        Vector3 where;  // direction of a sun, position of a point light
        float range;
        bool lit;
    };
    // The point light at z = -2.5 is 1.5 units from the front face at z = -1: a range of 5 reaches
    // it, a range of 1 does not.
    const Case cases[] = {
        {"sun shining at the camera-facing side", LightType::Directional, {0, 0, 1}, 0, true},
        {"sun shining from behind the box", LightType::Directional, {0, 0, -1}, 0, false},
        {"point light in front, in range", LightType::Point, {0, 0, -2.5f}, 5, true},
        {"point light in front, out of range", LightType::Point, {0, 0, -2.5f}, 1, false},
    };
    // Ambient alone: half of the ambient light.
    const int ambient = static_cast<int>(0.5f * renderer_->meshes().ambient.r * 255);
    for (const Case& c : cases) {
        auto* go = GameObject::Create("Light");
        auto* light = go->AddComponent<Light>();
        light->SetType(c.type);
        if (c.type == LightType::Directional) go->transform().SetForward(c.where);
        else go->transform().SetPosition(c.where), light->SetRange(c.range);
        const sdl::Rgba p = PixelAt(Frame(), *cam, {0, 0, -1});
        if (c.lit) EXPECT_GT(p.r, ambient + 40) << c.what << " " << Describe(p);
        else EXPECT_NEAR(p.r, ambient, 4) << c.what << " " << Describe(p);
        // Destroyed at once, since a light still alive in the next case would brighten a face that
        // is expected to be dark.
        DestroyImmediate(go);
    }
}

// Each mix of suns, point lights and texture is drawn by a program of its own, and closed
// shapes under suns alone (a box, a sphere) by one that lights per vertex: every one must
// build and add its lights as the others do.
TEST_F(SceneRenderTest, EveryMixOfLightsAndTextureAddsUpTheSame) {
    Camera* cam = MakeCamera(kSky);
    const float ambient = renderer_->meshes().ambient.r;
    for (const PrimitiveType mesh : {PrimitiveType::Box, PrimitiveType::Sphere})
        for (const bool textured : {false, true})
            for (const bool point : {false, true})
                for (const int suns : {0, 1, 2, 4}) {
                    // Leaves 28 of the 32 combinations, as this one is skipped for both meshes,
                    // textured or not.
                    if (suns == 0 && !point) continue;  // no light at all: the default sun, checked elsewhere
                    LogCapture log;
                    MeshRenderer* shape = MakeShape(mesh, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {2, 2, 2});
                    if (textured) {
                        MaterialPropertyBlock block;
                        // White leaves the material's colour unchanged when multiplied in, so the
                        // textured variants must meet the same numbers as the plain ones.
                        block.SetTexture("_MainTex", "solid:#FFFFFF");
                        shape->SetPropertyBlock(block);
                    }
                    std::vector<GameObject*> lights;
                    lights.reserve(static_cast<size_t>(suns));
                    for (int i = 0; i < suns; ++i) lights.push_back(MakeSun({0, 0, 1}, 0.2f)->gameObject());
                    if (point) {
                        auto* go = GameObject::Create("Lamp");
                        go->transform().SetPosition({0, 0, -2.5f});
                        go->AddComponent<Light>()->SetType(LightType::Point);
                        lights.push_back(go);
                    }
                    // Both meshes reach z = -1 on the view axis with their surface facing the suns
                    // head-on there, so one expected value fits the box and the sphere.
                    const sdl::Rgba p = PixelAt(Frame(), *cam, {0, 0, -1});
                    // Each sun adds its intensity of 0.2 to the ambient light, and the sum is
                    // scaled by the surface colour of 0.5. Two suns add 0.5 * 0.4 * 255 = 51 to
                    // the ambient level, four add 102.
                    const int sunsOnly = static_cast<int>(0.5f * (ambient + 0.2f * static_cast<float>(suns)) * 255);
                    const std::string what = std::string(ToString(mesh)) + ", " + std::to_string(suns) + " suns" +
                                             (point ? " and a point light" : "") + (textured ? ", textured " : " ") +
                                             Describe(p);
                    // How much the lamp adds depends on its falloff, so it only has to be clearly
                    // brighter than the suns alone.
                    if (point) EXPECT_GT(p.r, sunsOnly + 20) << what;
                    else EXPECT_NEAR(p.r, sunsOnly, 4) << what;
                    // The log is captured anew for each combination, so an error is reported with
                    // the mix that caused it.
                    EXPECT_EQ(log.Count(LogLevel::Error), 0) << what;
                    // The shape goes too, or the next one would be drawn in the same place.
                    DestroyImmediate(shape->gameObject());
                    for (GameObject* go : lights) DestroyImmediate(go);
                }
}

TEST_F(SceneRenderTest, NearerSurfacesHideFartherOnesWhateverTheDrawOrder) {
    Camera* cam = MakeCamera(kSky);
    MakeSun({0, 0, 1});
    // Boxes draw before spheres; the sphere behind must still not cover the box.
    MakeShape(PrimitiveType::Box, {0, 0, 0}, {1, 0, 0});
    // With a radius of 2 at z = 3, the sphere starts at z = 1, behind the box, and is wide enough
    // to surround it on screen. Without a depth test its green would be painted over the red.
    MakeShape(PrimitiveType::Sphere, {0, 0, 3}, {0, 1, 0}, {4, 4, 4});
    const sdl::Rgba p = PixelAt(Frame(), *cam, {0, 0, -0.5f});
    EXPECT_GT(p.r, 150) << Describe(p);
    EXPECT_LT(p.g, 60) << Describe(p);
}

// Both boxes use the same material object, so the green must come from the block on the right one
// and must not reach the left one through the material.
TEST_F(SceneRenderTest, PropertyBlockColourOverridesOneRendererOnly) {
    Camera* cam = MakeCamera(kSky);
    MakeSun({0, 0, 1});
    auto shared = Material::Create("Team", {0.9f, 0.1f, 0.1f});
    MeshRenderer* left = MakeShape(PrimitiveType::Box, {-1, 0, 0}, Color::White());
    MeshRenderer* right = MakeShape(PrimitiveType::Box, {1, 0, 0}, Color::White());
    left->SetSharedMaterial(shared);
    right->SetSharedMaterial(shared);
    MaterialPropertyBlock block;
    block.SetColor("_Color", {0.1f, 0.9f, 0.1f});
    right->SetPropertyBlock(block);
    const auto image = Frame();
    const sdl::Rgba l = PixelAt(image, *cam, {-1, 0, -0.5f});
    const sdl::Rgba r = PixelAt(image, *cam, {1, 0, -0.5f});
    // Comparing channels with each other keeps the check independent of how brightly the faces are
    // lit.
    EXPECT_GT(l.r, 2 * l.g) << Describe(l);
    EXPECT_GT(r.g, 2 * r.r) << Describe(r);
}

TEST_F(SceneRenderTest, SeeThroughColoursBlendWithWhatIsBehind) {
    Camera* cam = MakeCamera({0, 0, 1, 1});
    MeshRenderer* glass = MakeShape(PrimitiveType::Quad, {0, 0, 0}, {1, 1, 1, 0.5f}, {2, 2, 1});
    // Unlit, so the quad's white enters the blend at full value and the result can be computed
    // exactly.
    glass->material().SetFloat("_Unlit", 1);
    // Half white over blue: red and green become 0.5 * 255 + 0.5 * 0, about 128, while blue stays
    // 0.5 * 255 + 0.5 * 255 = 255.
    const sdl::Rgba p = PixelAt(Frame(), *cam, {0, 0, 0});
    EXPECT_TRUE(Near(p, 128, 128, 255, 4)) << Describe(p);
}

TEST_F(SceneRenderTest, InstancesShareADrawPerMeshAndTexture) {
    MakeCamera(kSky);
    MakeSun({0, -1, 1});
    // Lays the figures out in rows of six, 0.5 apart, from x = -1.25 to 1.25 and upwards from y =
    // -1.5; figure 29 lands at (1.25, 0.5). Each box has a block with a colour of its own, which
    // must not split the shared draw.
    auto addFigures = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const int column = i % 6, row = i / 6;
            const float x = static_cast<float>(column) * 0.5f - 1.25f, y = static_cast<float>(row) * 0.5f - 1.5f;
            MeshRenderer* body = MakeShape(PrimitiveType::Box, {x, y, 0}, Color::White(), {0.3f, 0.3f, 0.3f});
            MaterialPropertyBlock block;
            block.SetColor("_Color", {static_cast<float>(i) / static_cast<float>(count), 0.5f, 0.2f});
            body->SetPropertyBlock(block);
            MakeShape(PrimitiveType::Sphere, {x, y + 0.2f, 0}, Color::White(), {0.2f, 0.2f, 0.2f});
        }
    };
    addFigures(30);
    Frame();
    // Kept as a copy, because the next frame brings new statistics to compare with these.
    const sdl::RenderStats thirty = renderer_->lastFrame();
    // 30 figures of one box and one sphere make 60 instances, and the two meshes make two draws.
    EXPECT_EQ(thirty.meshInstances, 60);
    EXPECT_EQ(thirty.drawCalls, 2);
    addFigures(30);
    Frame();
    // The second batch doubles the instances to 120 and must leave the number of draws alone.
    EXPECT_EQ(renderer_->lastFrame().meshInstances, 120);
    EXPECT_EQ(renderer_->lastFrame().drawCalls, thirty.drawCalls);
}

// What the renderer leaves out to save work must never change what is seen: meshes
// behind the camera or beside the view are skipped, a mirrored closed mesh (its faces
// wound the other way) still shows its outside, a see-through one both its sides, and a
// sphere far enough away to take the coarse mesh keeps its colour.
TEST_F(SceneRenderTest, SkippedWorkLeavesThePictureAsItWas) {
    MakeCamera(kSky);
    MakeSun({0, 0, 1});
    MakeShape(PrimitiveType::Box, {0, 0, 0}, {0.8f, 0.2f, 0.2f}, {1, 1, 1});
    MakeShape(PrimitiveType::Box, {0, 0, -9}, {0.2f, 0.8f, 0.2f});     // behind the camera
    MakeShape(PrimitiveType::Sphere, {40, 0, 0}, {0.2f, 0.8f, 0.2f});  // far to the side
    Frame();
    // Three shapes exist, but only the one in view may be counted as an instance.
    EXPECT_EQ(renderer_->lastFrame().meshInstances, 1);

    struct Case {
        const char* what;
        PrimitiveType mesh;
        Vector3 at;
        Vector3 size;
        float alpha;
    };
    // An odd number of negative sizes reverses the winding of the triangles, an even number does
    // not: (-2, 2, 2) and (-1, -1, -1) reverse it, (-1, 1, -1) amounts to a half turn.
    const Case cases[] = {
        {"a box mirrored in x", PrimitiveType::Box, {0, 0, 0}, {-2, 2, 2}, 1},
        {"a capsule mirrored in two axes and one", PrimitiveType::Capsule, {0, 0, 0}, {-1, 1, -1}, 1},
        {"a cylinder turned inside out", PrimitiveType::Cylinder, {0, 0, 0}, {-1, -1, -1}, 1},
        {"a see-through sphere", PrimitiveType::Sphere, {0, 0, 0}, {2, 2, 2}, 0.6f},
        {"a small far sphere", PrimitiveType::Sphere, {0, 0, 30}, {0.6f, 0.6f, 0.6f}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case a fresh engine and renderer, while the window is kept. The order
        // matters: TearDown releases the old pair before SetUp makes the new one, and the
        // framework's own TearDown later releases the last.
        TearDown();
        SetUp();
        Camera* view = MakeCamera(kSky);
        MakeSun({0, 0, 1});
        MakeShape(c.mesh, c.at, {0.9f, 0.2f, 0.2f, c.alpha}, c.size);
        // The position is the shape's centre, not its surface, but each case lies on the view
        // axis, so the same pixel shows the front of the shape.
        const sdl::Rgba p = PixelAt(Frame(), *view, c.at);
        // The sky is (51, 102, 204), so a shape that was wrongly left out fails both checks.
        EXPECT_GT(p.r, 120) << Describe(p);
        EXPECT_LT(p.b, 200) << Describe(p);
    }
}

// Points the content root at a temporary directory holding one small PNG, so that texture names
// resolve to a picture whose pixels are known.
class TextureRenderTest : public SceneRenderTest {
protected:
    void SetUp() override {
        SceneRenderTest::SetUp();
        oldRoot_ = Resources::Root();
        Resources::SetRoot(content_.path());
        // 4 x 4: top half blue, bottom half yellow, as an image viewer shows it.
        std::filesystem::create_directories(content_ / "Textures");
        unsigned char pixels[4 * 4 * 4];
        for (size_t y = 0; y < 4; ++y)
            for (size_t x = 0; x < 4; ++x) {
                // Four bytes per pixel, rows from the top of the picture down: pixel (1, 2) starts
                // at byte (2 * 4 + 1) * 4 = 36.
                unsigned char* p = pixels + (y * 4 + x) * 4;
                const bool top = y < 2;
                p[0] = top ? 0 : 255, p[1] = top ? 0 : 255, p[2] = top ? 255 : 0, p[3] = 255;
            }
        // The last argument is the length of a row in bytes, 4 pixels of 4 bytes. A failed write
        // ends SetUp with a fatal failure, so the test body does not run.
        ASSERT_TRUE(stbi_write_png((content_ / "Textures/Flag.png").c_str(), 4, 4, 4, pixels, 16));
    }
    void TearDown() override {
        // The root goes back before the temporary directory is deleted along with the fixture.
        Resources::SetRoot(oldRoot_);
        SceneRenderTest::TearDown();
    }
    kestrel::test::TempDir content_;
    std::filesystem::path oldRoot_;
};

TEST_F(TextureRenderTest, TexturesComeFromPngFilesOrPlainColours) {
    struct Case {
        const char* texture;
        int top[3];
        int bottom[3];
        bool warns;
    };
    // A missing file and a malformed colour both fall back to white with one warning that names
    // the texture, so the object stays visible.
    const Case cases[] = {
        {"Textures/Flag", {0, 0, 255}, {255, 255, 0}, false},
        {"solid:#00FF00", {0, 255, 0}, {0, 255, 0}, false},
        {"Textures/Missing", {255, 255, 255}, {255, 255, 255}, true},
        {"solid:#12", {255, 255, 255}, {255, 255, 255}, true},
    };
    Camera* cam = MakeCamera(kSky);
    for (const Case& c : cases) {
        LogCapture log;
        MeshRenderer* quad = MakeShape(PrimitiveType::Quad, {0, 0, 0}, Color::White(), {3, 3, 1});
        quad->material().SetFloat("_Unlit", 1);
        MaterialPropertyBlock block;
        block.SetTexture("_MainTex", c.texture);
        quad->SetPropertyBlock(block);
        Frame();
        const auto image = Frame();  // a second frame must not warn again
        // The quad reaches from y = -1.5 to 1.5, so these points fall inside its upper and lower
        // halves. A picture loaded upside down would swap the two colours of the flag.
        const sdl::Rgba top = PixelAt(image, *cam, {0, 1, 0});
        const sdl::Rgba bottom = PixelAt(image, *cam, {0, -1, 0});
        EXPECT_TRUE(Near(top, c.top[0], c.top[1], c.top[2])) << c.texture << " top " << Describe(top);
        EXPECT_TRUE(Near(bottom, c.bottom[0], c.bottom[1], c.bottom[2])) << c.texture << " bottom " << Describe(bottom);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1 : 0) << c.texture;
        if (c.warns) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.texture));
        }
        // The quads of all cases share one place, so the old one must be gone before the next is
        // drawn.
        DestroyImmediate(quad->gameObject());
    }
}

TEST_F(SceneRenderTest, ParticlesDrawAsCameraFacingDiscs) {
    Camera* cam = MakeCamera(kSky);
    auto* go = GameObject::Create("Sparks");
    go->transform().SetPosition({1, 1, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 10;
    ps->rateOverTime = 0;
    ps->burstCount = 1;
    // Without speed the particle stays at the emitter, so the pixel to look at is known; its
    // lifetime of 10 keeps it alive for the frame.
    ps->startSpeed = 0;
    ps->startLifetime = 10;
    ps->startSize = 1;
    ps->startColor = {1, 0, 1, 1};
    ps->Emit(1);
    const auto image = Frame();
    ASSERT_EQ(ps->particleCount(), 1);
    // The particle has a radius of 0.5. Its centre must be full magenta, while the second point,
    // 0.45 off on both axes, is about 0.64 away: outside the disc, yet inside a square of the same
    // size.
    EXPECT_TRUE(Near(PixelAt(image, *cam, {1, 1, 0}), 255, 0, 255, 10)) << Describe(PixelAt(image, *cam, {1, 1, 0}));
    // A disc, not a square: the quad's corner shows the sky.
    EXPECT_TRUE(Near(PixelAt(image, *cam, {1.45f, 1.45f, 0}), 51, 102, 204, 10));
    EXPECT_EQ(renderer_->lastFrame().billboards, 1);
}

TEST_F(SceneRenderTest, HealthBarsShowTheirFillFromTheLeftOverTheScene) {
    Camera* cam = MakeCamera(kSky);
    MakeSun({0, 0, 1});
    // A unit in front of its bar must not hide it.
    auto* unit = MakeShape(PrimitiveType::Box, {0, 0, 0}, Color::White());
    MakeShape(PrimitiveType::Box, {0, 2, -1}, {0.5f, 0.5f, 0.5f}, {3, 0.6f, 0.2f});
    auto* managerObject = GameObject::Create("Bars");
    auto* manager = managerObject->AddComponent<HealthBarManager>();
    HealthBar* bar = manager->Request();
    ASSERT_NE(bar, nullptr);
    bar->fillColor = Color::Green();
    bar->backgroundColor = {1, 0, 0, 1};
    bar->size = {2, 0.4f};
    bar->Setup(&unit->transform(), {0, 2, 0}, 100, 25);
    auto image = Frame();
    // The bar is 2 wide and centred on x = 0, and 25 of 100 fills its left quarter, from -1 to
    // -0.5. So x = -0.8 lies in the fill and x = 0.6 in the background.
    const sdl::Rgba filled = PixelAt(image, *cam, {-0.8f, 2, 0});
    const sdl::Rgba empty = PixelAt(image, *cam, {0.6f, 2, 0});
    EXPECT_TRUE(Near(filled, 0, 255, 0)) << Describe(filled);
    EXPECT_TRUE(Near(empty, 255, 0, 0)) << Describe(empty);

    manager->HideAll();
    image = Frame();
    // The check is negated, so the wide tolerance makes it stricter: even a colour close to the
    // fill's green counts as a bar still showing.
    EXPECT_FALSE(Near(PixelAt(image, *cam, {-0.8f, 2, 0}), 0, 255, 0, 40));
}

TEST_F(SceneRenderTest, LabelsDrawTheirTextFacingTheCamera) {
    Camera* cam = MakeCamera({0, 0, 0, 1});
    auto* go = GameObject::Create("Damage");
    go->transform().SetPosition({0, 1, 0});
    go->transform().SetEulerAngles({0, 70, 0});  // labels face the camera whatever their rotation
    auto* label = go->AddComponent<TextMesh>();
    label->SetColor({1, 1, 0, 1});
    label->SetFontSize(48);
    label->SetCharacterSize(0.02f);
    // Counts the yellow pixels in a block of 121 by 81 around the label's position. Screen y runs
    // upwards and image rows downwards, hence the flip. The thresholds also accept the softened
    // edges of glyphs that are more than half covered.
    auto countYellow = [&](const sdl::FrameImage& image) {
        const Vector3 s = cam->WorldToScreenPoint({0, 1, 0});
        int n = 0;
        for (int y = -40; y <= 40; ++y)
            for (int x = -60; x <= 60; ++x) {
                const sdl::Rgba p = image.At(static_cast<int>(s.x) + x, kHeight - 1 - static_cast<int>(s.y) + y);
                if (p.r > 128 && p.g > 128 && p.b < 64) ++n;
            }
        return n;
    };
    EXPECT_EQ(countYellow(Frame()), 0);  // no text yet
    label->SetText("123");
    EXPECT_GT(countYellow(Frame()), 150);
}

TEST_F(SceneRenderTest, TrailsDrawARibbonBehindAMovingObject) {
    Camera* cam = MakeCamera({0, 0, 0, 1});
    auto* go = GameObject::Create("Shot");
    go->transform().SetPosition({-1.5f, 0, 0});
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->startColor = {0, 1, 1, 1};
    trail->endColor = {0, 1, 1, 1};
    trail->startWidth = trail->endWidth = 0.3f;
    trail->minVertexDistance = 0.05f;
    // Each round lets the engine see the object once before moving it by 0.3, well over the
    // minimum vertex distance of 0.05. After ten rounds it has gone from x = -1.5 to 1.5.
    for (int i = 0; i < 10; ++i) {
        eng_->RunFrames(1);
        go->transform().SetPosition({-1.5f + 0.3f * static_cast<float>(i + 1), 0, 0});
    }
    // The object passed x = 0 halfway and has no mesh of its own, so only the ribbon can colour
    // this pixel.
    const sdl::Rgba mid = PixelAt(Frame(), *cam, {0, 0, 0});
    EXPECT_TRUE(Near(mid, 0, 255, 255, 10)) << Describe(mid);
}

TEST_F(SceneRenderTest, TheAnimatorPoseMovesWhatIsDrawnNotTheTransforms) {
    Camera* cam = MakeCamera(kSky);
    MakeSun({0, 0, 1});
    auto* root = GameObject::Create("Unit");
    root->transform().SetPosition({0, -1.5f, 0});
    auto* animator = root->AddComponent<Animator>();
    MeshRenderer* body =
        MakeShape(PrimitiveType::Box, {0, 1, 0}, {0.9f, 0.9f, 0.2f}, {0.6f, 2, 0.6f}, &root->transform());
    // The box is 2 high around y = -0.5 and 0.6 deep, so this point is on its front face, 0.2
    // below the top, as long as it stands upright.
    const Vector3 head{0, 0.3f, -0.3f};
    EXPECT_FALSE(Near(PixelAt(Frame(), *cam, head), 51, 102, 204, 10));

    auto controller = std::make_shared<AnimatorController>("Unit");
    controller->AddState("Dying", 0.25f, false);
    animator->SetController(controller);
    // By now the one-shot fall must have carried the box away from where its head was, leaving the
    // sky there.
    const sdl::Rgba fallen = PixelAt(Frame(30), *cam, head);
    EXPECT_TRUE(Near(fallen, 51, 102, 204, 10)) << Describe(fallen);
    // -1.5 from the root plus 1 from the body. The pose may alter only the drawing: written into
    // the transforms, it would show up here or in the root's rotation, which must still be the
    // identity (w comes first).
    EXPECT_EQ(body->transform().position(), Vector3(0, -0.5f, 0));
    EXPECT_EQ(root->transform().rotation(), Quaternion(1, 0, 0, 0));
}

TEST_F(SceneRenderTest, WithoutACameraTheFrameIsPlain) {
    MakeShape(PrimitiveType::Box, {0, 0, 0}, Color::Red());
    // The box sits in the middle of the world, but with no camera nothing may be drawn: the centre
    // pixel keeps the renderer's plain dark colour and no draw call is counted.
    const auto image = Frame();
    EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), 26, 26, 31, 3)) << Describe(image.At(kWidth / 2, kHeight / 2));
    EXPECT_EQ(renderer_->lastFrame().drawCalls, 0);
}

TEST_F(SceneRenderTest, ScreenshotsKeepTheFrameAsSeen) {
    MakeCamera(kSky);
    MakeShape(PrimitiveType::Box, {0, 0, 0}, Color::Red(), {2, 2, 2});
    const auto image = Frame();
    kestrel::test::TempDir dir;
    const std::string file = (dir / "frame.png").string();
    ASSERT_EQ(image.WritePng(file), "");
    const auto read = sdl::TextureImage::FromPng(kestrel::test::ReadFile(file));
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read->width, kWidth);
    // Texture rows run bottom-up; image rows top-down.
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{kWidth / 2, kHeight / 2}}) {
        // Row y of the image is row kHeight - 1 - y of the texture, so image row 2 is read from
        // row 637.
        const uint8_t* p =
            read->rgba.data() + (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
        // PNG is lossless, so the pixels have to match exactly, with no tolerance.
        EXPECT_EQ((sdl::Rgba{p[0], p[1], p[2], p[3]}), image.At(x, y));
    }
}

}  // namespace
