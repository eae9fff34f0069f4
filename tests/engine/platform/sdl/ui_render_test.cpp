// The UI drawn over the scene, checked on the pixels of an offscreen frame. The test
// window is 360 x 640: one canvas unit of the 1080 x 1920 layout is a third of a pixel.
#include <gtest/gtest.h>

#include "engine/platform/sdl/window_renderer.h"

#include <cstdlib>
#include <filesystem>

#include <stb/stb_image_write.h>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl/text_layout.h"
#include "engine/render/health_bar.h"
#include "engine/render/health_bar_manager.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_registry.h"
#include "tests/engine/platform/sdl/render_fixture.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using kestrel::test::Describe;
using kestrel::test::Near;

namespace {

constexpr float kUnit = 1.0f / 3.0f;  // pixels per canvas unit

class UiRenderTest : public kestrel::test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The resource root is global, so the old one is saved before it is replaced and put back
        // in TearDown; otherwise later tests would look for content in a deleted folder.
        oldRoot_ = Resources::Root();
        Resources::SetRoot(content_.path());
        canvas_ = ui::RectTransform::Create("Canvas");
        canvas_->gameObject()->AddComponent<ui::Canvas>();
        canvas_->gameObject()->AddComponent<ui::CanvasScaler>();
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot_);
        RenderTest::TearDown();
    }

    // An image centred at `centre` (canvas units from the parent's lower-left corner).
    ui::Image* MakeImage(const char* name, ui::RectTransform* parent, Vector2 centre, Vector2 size, const Color& color,
                         std::string sprite = {}) {
        auto* rt = ui::RectTransform::Create(name, parent);
        // With both anchors on the parent's lower-left corner, the anchored position counts from
        // there and the size delta is the whole size. A 600 x 600 image at (540, 900) covers x 240
        // to 840 and y 600 to 1200, the rect many tests sample.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        auto* image = rt->gameObject()->AddComponent<ui::Image>();
        image->SetColor(color);
        image->SetSprite(std::move(sprite));
        return image;
    }
    ui::Text* MakeLabel(ui::RectTransform* parent, std::string text, int size, const Color& color) {
        auto* rt = ui::RectTransform::Create("Label", parent);
        rt->StretchToParent();
        auto* label = rt->gameObject()->AddComponent<ui::Text>();
        label->SetText(std::move(text));
        label->SetFontSize(size);
        label->SetFontStyle(ui::FontStyle::Bold);
        label->SetAlignment(ui::TextAnchor::MiddleCenter);
        label->SetColor(color);
        // The label covers its whole parent, so it must not be a raycast target or it would lie
        // between the pointer and a button beneath it.
        label->SetRaycastTarget(false);
        return label;
    }
    // The frame's pixel at a canvas point.
    static sdl::Rgba At(const sdl::FrameImage& image, Vector2 canvasPoint) {
        // Canvas y grows upwards and image rows grow downwards, hence the flip. The point (540,
        // 760) becomes column 180 and row 639 - 253 = 386.
        return image.At(static_cast<int>(canvasPoint.x * kUnit), kHeight - 1 - static_cast<int>(canvasPoint.y * kUnit));
    }

    void WriteFlag() {
        // 4 x 4: top half blue, bottom half yellow, as an image viewer shows it.
        std::filesystem::create_directories(content_ / "Textures");
        unsigned char pixels[4 * 4 * 4];
        for (size_t i = 0; i < 16; ++i) {
            const bool top = i < 8;
            pixels[i * 4] = top ? 0 : 255, pixels[i * 4 + 1] = top ? 0 : 255, pixels[i * 4 + 2] = top ? 255 : 0;
            pixels[i * 4 + 3] = 255;
        }
        ASSERT_TRUE(stbi_write_png((content_ / "Textures/Flag.png").c_str(), 4, 4, 4, pixels, 16));
    }

    kestrel::test::TempDir content_;
    std::filesystem::path oldRoot_;
    ui::RectTransform* canvas_ = nullptr;
};

// The frame with nothing but UI is the renderer's plain colour.
constexpr int kPlain[3] = {26, 26, 31};

int CountPixels(const sdl::FrameImage& image, Rect canvasRect, bool (*match)(const sdl::Rgba&)) {
    int n = 0;
    for (int y = static_cast<int>(canvasRect.y * kUnit);
         y < static_cast<int>((canvasRect.y + canvasRect.height) * kUnit); ++y)
        for (int x = static_cast<int>(canvasRect.x * kUnit);
             x < static_cast<int>((canvasRect.x + canvasRect.width) * kUnit); ++x)
            if (match(image.At(x, kestrel::test::RenderTest::kHeight - 1 - y))) ++n;
    return n;
}

// All three channels must be bright, so the orange button face with its blue of 26 does not count,
// and neither do dim, blended glyph edges.
bool IsWhite(const sdl::Rgba& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

TEST_F(UiRenderTest, TheTestSceneShowsTheSkyTheLitBoxAndALabelledButton) {
    // The camera's colour is what the sky check expects: 0.2, 0.4 and 0.8 of 255 are 51, 102 and
    // 204. Pixel (3, 3) is clear of the gem panel, which begins at canvas x 90.
    Camera* cam = MakeCamera({0.2f, 0.4f, 0.8f, 1});
    cam->transform().SetPosition({0, 2, -7});
    cam->transform().SetEulerAngles({12, 0, 0});
    MakeSun({0.4f, -0.6f, 1});
    MakeShape(PrimitiveType::Plane, {0, -1, 0}, {0.35f, 0.6f, 0.3f}, {0.8f, 1, 0.8f});
    MeshRenderer* box = MakeShape(PrimitiveType::Box, {0, 0.2f, 0}, {0.85f, 0.2f, 0.15f}, {1.6f, 1.6f, 1.6f});
    box->transform().SetEulerAngles({0, 30, 0});
    auto* bars = GameObject::Create("Bars")->AddComponent<HealthBarManager>();
    bars->Request()->Setup(&box->transform(), {0, 1.5f, 0}, 100, 70);
    auto* label = GameObject::Create("Damage");
    label->transform().SetPosition({1.3f, 1.9f, 0});
    auto* damage = label->AddComponent<TextMesh>();
    damage->SetText("-25");
    damage->SetColor({1, 0.9f, 0.2f, 1});
    damage->SetCharacterSize(0.012f);
    auto* sparks = GameObject::Create("Sparks");
    sparks->transform().SetPosition({-1.4f, 0.5f, 0});
    sparks->transform().SetEulerAngles({-90, 0, 0});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->startSpeed = 1.5f, ps->startSize = 0.2f, ps->startLifetime = 1, ps->rateOverTime = 30;
    ps->startColor = {1, 0.85f, 0.3f, 0.9f};

    // Covers x 240 to 840 and y 260 to 460. Its colour comes out as 255, 153, 26 on the pixels.
    ui::Image* button = MakeImage("fightButton", canvas_, {540, 360}, {600, 200}, {1, 0.6f, 0.1f, 1}, "rounded:48");
    button->gameObject()->AddComponent<ui::Button>();
    MakeLabel(button->rectTransform(), "FIGHT", 96, Color::White());
    auto* gems = MakeImage("GemPanel", canvas_, {540, 1800}, {900, 120}, {0, 0, 0, 0.45f}, "rounded:60");
    MakeLabel(gems->rectTransform(), "Gem 1.5K", 64, {1, 0.9f, 0.3f, 1});

    const auto image = Frame(20);
    // When the variable is set, the frame is also saved to that path for a look by eye. WritePng
    // returns an empty string on success and the error text otherwise.
    if (const char* shot = std::getenv("KESTREL_SHOT")) {
        EXPECT_EQ(image.WritePng(shot), "");
    }

    // Sky in the top corner; the lit box where it stands.
    EXPECT_TRUE(Near(image.At(3, 3), 51, 102, 204)) << Describe(image.At(3, 3));
    // The point lies just inside the box's near side: turned by 30 degrees, the surface ahead of
    // the centre is 0.8 / cos 30 = 0.92 away. The pixel it projects to therefore shows the box.
    const sdl::Rgba boxPixel = PixelAt(image, *cam, {0, 0.2f, -0.8f});
    // Lighting changes the brightness, so the ratio is tested instead of an exact colour. The
    // box's own red is 4.25 times its green.
    EXPECT_GT(boxPixel.r, 2 * boxPixel.g) << Describe(boxPixel);
    EXPECT_GT(boxPixel.r, 120) << Describe(boxPixel);
    // The button's face, its label's white strokes, and its rounded corner.
    EXPECT_TRUE(Near(At(image, {270, 300}), 255, 153, 26, 8)) << Describe(At(image, {270, 300}));
    EXPECT_GT(CountPixels(image, {340, 300, 400, 120}, IsWhite), 150);
    // This point is 3 units in from both sides of the lower-left corner. The corner's arc is
    // centred at (288, 308), about 64 units away, which is beyond the radius of 48, so the button
    // must not be drawn here.
    EXPECT_FALSE(Near(At(image, {243, 263}), 255, 153, 26, 40)) << Describe(At(image, {243, 263}));
}

TEST_F(UiRenderTest, ImagesAreRectanglesShapesOrTextures) {
    WriteFlag();
    // One sprite string with the colours expected at three points of the 600 x 600 rect, and
    // whether drawing it must log a warning.
    struct Case {
        const char* sprite;
        Color color;
        int centre[3];
        int corner[3];  // just inside the rect's corner
        int edge[3];    // just inside its left edge, a quarter up
        bool warns;
    };
    // The three points tell the shapes apart. With a radius of 90 the corner point is about 119
    // units from the arc's centre, so it stays empty while the straight edge is filled. A border
    // of 30 covers the edge point, 10 units in, and leaves the middle open. A radius that cannot
    // be read gives a plain rectangle and a warning.
    const Case cases[] = {
        {"", Color::Green(), {0, 255, 0}, {0, 255, 0}, {0, 255, 0}, false},
        {"solid:#FF0000", Color::White(), {255, 0, 0}, {255, 0, 0}, {255, 0, 0}, false},
        {"rounded:90", Color::Green(), {0, 255, 0}, {26, 26, 31}, {0, 255, 0}, false},
        {"border:30", Color::Green(), {26, 26, 31}, {0, 255, 0}, {0, 255, 0}, false},
        {"rounded:oops", Color::Green(), {0, 255, 0}, {0, 255, 0}, {0, 255, 0}, true},
        {"Textures/Flag", Color::White(), {255, 255, 0}, {255, 255, 0}, {255, 255, 0}, false},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that one case's warning is not counted in the next.
        LogCapture log;
        ui::Image* image = MakeImage("Image", canvas_, {540, 900}, {600, 600}, c.color, c.sprite);
        const auto frame = Frame();
        // The centre point is in the middle only from left to right. At y 760 it lies in the lower
        // half of the rect, well away from the flag's colour change at 900, and so expects yellow.
        const sdl::Rgba centre = At(frame, {540, 760}), corner = At(frame, {246, 606}), edge = At(frame, {250, 760});
        EXPECT_TRUE(Near(centre, c.centre[0], c.centre[1], c.centre[2])) << c.sprite << " centre " << Describe(centre);
        EXPECT_TRUE(Near(corner, c.corner[0], c.corner[1], c.corner[2])) << c.sprite << " corner " << Describe(corner);
        EXPECT_TRUE(Near(edge, c.edge[0], c.edge[1], c.edge[2])) << c.sprite << " edge " << Describe(edge);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1 : 0) << c.sprite;
        // The cases share one rect, so the old image must be gone before the next frame; it would
        // show through the open middle of the border case.
        DestroyImmediate(image->gameObject());
    }
    // The texture's top stays on top.
    MakeImage("Image", canvas_, {540, 900}, {600, 600}, Color::White(), "Textures/Flag");
    // Height 1100 is in the upper half, so blue here and yellow at 760 above rule out a flipped
    // texture. The second Frame() runs only when the check fails.
    EXPECT_TRUE(Near(At(Frame(), {540, 1100}), 0, 0, 255)) << Describe(At(Frame(), {540, 1100}));
}

TEST_F(UiRenderTest, ShapeFieldsGiveCornersABorderOfItsOwnColourAndAShadowBelow) {
    // A 600 x 600 green panel at (240, 600)..(840, 1200): 30 units of red border and a
    // shadow 60 units down, 30 soft.
    ui::Image* panel = MakeImage("Panel", canvas_, {540, 900}, {600, 600}, Color::Green());
    ui::ImageShape shape;
    shape.cornerRadius = 90;
    shape.borderWidth = 30;
    shape.borderColor = Color::Red();
    shape.shadowColor = {0, 0, 0, 1};
    shape.shadowOffset = {0, -60};
    shape.shadowSoftness = 30;
    panel->SetShape(shape);
    struct Case {
        const char* where;
        Vector2 point;
        int rgb[3];
        int tolerance;
    };
    const Case cases[] = {
        {"the middle in the image's colour", {540, 900}, {0, 255, 0}, 8},
        {"just inside the left edge in the border's", {250, 900}, {255, 0, 0}, 8},
        {"the cut corner, over the shadow's edge", {246, 1194}, {26, 26, 31}, 8},
        {"just below the bottom edge, in the shadow", {540, 580}, {0, 0, 0}, 12},
        {"well beside the panel, untouched", {120, 900}, {26, 26, 31}, 4},
    };
    const auto frame = Frame();
    for (const Case& c : cases)
        EXPECT_TRUE(Near(At(frame, c.point), c.rgb[0], c.rgb[1], c.rgb[2], c.tolerance))
            << c.where << " " << Describe(At(frame, c.point));
    // A shape field's radius wins over the sprite's, and the border keeps the inside
    // empty without a border colour.
    shape.borderColor = {0, 0, 0, 0};
    shape.shadowColor = {0, 0, 0, 0};
    panel->SetShape(shape);
    panel->SetSprite("rounded:4");
    const auto ring = Frame();
    EXPECT_TRUE(Near(At(ring, {540, 900}), kPlain[0], kPlain[1], kPlain[2])) << Describe(At(ring, {540, 900}));
    EXPECT_TRUE(Near(At(ring, {250, 900}), 0, 255, 0, 8)) << Describe(At(ring, {250, 900}));
    EXPECT_TRUE(Near(At(ring, {246, 1194}), kPlain[0], kPlain[1], kPlain[2])) << Describe(At(ring, {246, 1194}));
    // A faded group fades the border and the shadow too.
    panel->gameObject()->AddComponent<ui::CanvasGroup>()->SetAlpha(0);
    shape.borderColor = Color::Red();
    shape.shadowColor = {0, 0, 0, 1};
    panel->SetShape(shape);
    const auto faded = Frame();
    EXPECT_TRUE(Near(At(faded, {540, 580}), kPlain[0], kPlain[1], kPlain[2])) << Describe(At(faded, {540, 580}));
}

TEST_F(UiRenderTest, FilledImagesShowTheirAmount) {
    struct Case {
        const char* what;
        ui::FillMethod method;
        int origin;
        float amount;
        Vector2 filled;  // points inside the 600 x 600 rect at (240, 600)
        Vector2 empty;
    };
    const Case cases[] = {
        {"a quarter from the left", ui::FillMethod::Horizontal, 0, 0.25f, {300, 900}, {600, 900}},
        {"half from the top", ui::FillMethod::Vertical, 1, 0.5f, {540, 1100}, {540, 700}},
        {"a quarter turn clockwise from the bottom", ui::FillMethod::Radial360, 0, 0.25f, {400, 750}, {700, 1050}},
        {"the same turn misses the bottom right", ui::FillMethod::Radial360, 0, 0.25f, {400, 750}, {700, 750}},
    };
    for (const Case& c : cases) {
        ui::Image* image = MakeImage("Fill", canvas_, {540, 900}, {600, 600}, Color::Green());
        image->SetType(ui::ImageType::Filled);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        const auto frame = Frame();
        EXPECT_TRUE(Near(At(frame, c.filled), 0, 255, 0)) << c.what << " " << Describe(At(frame, c.filled));
        EXPECT_TRUE(Near(At(frame, c.empty), kPlain[0], kPlain[1], kPlain[2]))
            << c.what << " " << Describe(At(frame, c.empty));
        DestroyImmediate(image->gameObject());
    }
}

TEST_F(UiRenderTest, FadeGroupsAndMasksApply) {
    auto* faded = ui::RectTransform::Create("Popup", canvas_);
    faded->StretchToParent();
    // The alpha is set on the group, not on the panel, so it has to reach the child. White at half
    // strength over 26, 26, 31 gives about 140, 140, 143.
    faded->gameObject()->AddComponent<ui::CanvasGroup>()->SetAlpha(0.5f);
    MakeImage("Panel", faded, {300, 900}, {400, 400}, Color::White());

    // The mask covers x 650 to 950 and y 750 to 1050. Its own image has an alpha of about 1/255,
    // too faint to disturb the colours checked below.
    ui::Image* viewport = MakeImage("Viewport", canvas_, {800, 900}, {300, 300}, {0, 0, 0, 0.004f});
    viewport->gameObject()->AddComponent<ui::RectMask>();
    // Twice the mask's size and centred in it, so it reaches up to y 1200. The point at y 1100 is
    // inside this image but above the mask, and must show the plain background.
    MakeImage("Content", viewport->rectTransform(), {150, 150}, {600, 600}, Color::Green());

    const auto frame = Frame();
    EXPECT_TRUE(Near(At(frame, {300, 900}), 140, 140, 143, 4)) << Describe(At(frame, {300, 900}));
    EXPECT_TRUE(Near(At(frame, {800, 900}), 0, 255, 0, 4));
    EXPECT_TRUE(Near(At(frame, {800, 1100}), kPlain[0], kPlain[1], kPlain[2])) << "masked away";
}

TEST_F(UiRenderTest, AScreenOfPanelsAndLabelsTakesOneDraw) {
    for (int i = 0; i < 20; ++i) {
        ui::Image* panel = MakeImage("Panel", canvas_, {540, 100 + 90.0f * static_cast<float>(i)}, {800, 80},
                                     {0.2f, 0.3f, 0.5f, 0.9f}, i % 2 ? "rounded:20" : "");
        if (i % 3 == 0) panel->SetShape({16, 4, Color::White(), {0, 0, 0, 0.4f}, {0, -8}, 12});
        MakeLabel(panel->rectTransform(), "Level " + std::to_string(i + 1), 40, Color::White());
    }
    Frame();
    EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);
    EXPECT_GT(renderer_->lastFrame().uiQuads, 20 + 20 * 6);
    // A picture in the middle of the list splits it: before, the picture, after.
    WriteFlag();
    ui::Image* flag = MakeImage("Flag", canvas_, {540, 1000}, {100, 100}, Color::White(), "Textures/Flag");
    flag->transform().SetSiblingIndex(10);
    Frame();
    EXPECT_EQ(renderer_->lastFrame().drawCalls, 3);
}

TEST_F(UiRenderTest, TheUiMeasuresTextWithTheDrawnFont) {
    // Kept as a value because the fonts go away with the renderer below.
    const Vector2 drawn = sdl::TextLayout::Measure(renderer_->fonts(), "Not enough money", {true, 50}, 1);
    EXPECT_EQ(ui::UiRegistry::Current().MeasureText("Not enough money", 50, ui::FontStyle::Bold, 1), drawn);
    // Without the renderer the registry must still answer, by another measure than the drawn
    // font's; the different result shows that its hook was removed.
    renderer_.reset();
    EXPECT_NE(ui::UiRegistry::Current().MeasureText("Not enough money", 50, ui::FontStyle::Bold, 1), drawn);
}

// A display-face label reads on a background of its own colour: a dark rim rings its
// white face and a shadow falls below it, in the same draw as the rest of the UI; a
// body label has neither.
TEST_F(UiRenderTest, DisplayTextIsRimmedAndShadowedInTheSameDraw) {
    ui::Image* back = MakeImage("Back", canvas_, {540, 960}, {1080, 600}, {0.9f, 0.9f, 0.9f, 1});
    ui::Text* label = MakeLabel(back->rectTransform(), "WIN", 150, Color::White());
    label->SetFontStyle(ui::FontStyle::Normal);
    const Rect area{240, 660, 600, 600};
    struct Case {
        ui::TextFace face;
        bool rimmed;
    };
    for (const Case c : {Case{ui::TextFace::Body, false}, Case{ui::TextFace::Display, true}}) {
        label->SetFace(c.face);
        const auto frame = Frame();
        const int dark = CountPixels(
            frame, area, +[](const sdl::Rgba& p) { return p.r < 90 && p.g < 90 && p.b < 90; });
        SCOPED_TRACE(static_cast<int>(c.face));
        if (c.rimmed) EXPECT_GT(dark, 150);
        else EXPECT_EQ(dark, 0);
        EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);
        // The shadow: the dark ink sits lower than the white face (rows count down).
        if (c.rimmed) {
            double darkRow = 0, whiteRow = 0;
            int darkCount = 0, whiteCount = 0;
            // Inside the light background (canvas 240..840 by 720..1200).
            for (int y = kHeight - 400; y < kHeight - 240; ++y)
                for (int x = 80; x < 280; ++x) {
                    const sdl::Rgba p = frame.At(x, y);
                    if (p.r < 200) darkRow += y, ++darkCount;
                    else if (p.r > 250 && p.g > 250 && p.b > 250) whiteRow += y, ++whiteCount;
                }
            ASSERT_GT(whiteCount, 0);
            EXPECT_GT(darkRow / darkCount, whiteRow / whiteCount + 0.5);
        }
    }
}

// Icons come from the shipped sheet into the glyph atlas: tinted by their image, ringed
// by a dark rim, square however the rect is shaped, and in the same draw as the panels
// and labels around them. A name the sheet lacks draws nothing and is warned about once.
TEST_F(UiRenderTest, IconsAreTintedRimmedSquareAndShareTheDraw) {
    std::filesystem::create_directories(content_ / "icons");
    for (const char* file : {"icons.png", "icons.json"})
        std::filesystem::copy_file(std::filesystem::path(KESTREL_SOURCE_CONTENT_DIR) / "icons" / file,
                                   content_ / "icons" / file);
    ui::Image* panel = MakeImage("Panel", canvas_, {540, 960}, {900, 600}, {0.9f, 0.9f, 0.9f, 1}, "rounded:30");
    MakeLabel(panel->rectTransform(), "GEMS", 60, Color::White());
    // A wide rect: the icon stays a square in its middle.
    MakeImage("Gem", canvas_, {540, 1500}, {600, 300}, {0.2f, 0.6f, 1, 1}, "icon:gem");
    MakeLabel(MakeImage("Back", canvas_, {540, 300}, {400, 100}, {0.3f, 0.3f, 0.3f, 1})->rectTransform(), "AFTER", 40,
              Color::White());
    LogCapture log;
    MakeImage("Nothing", canvas_, {200, 1500}, {200, 200}, Color::White(), "icon:no-such-icon");
    auto frame = Frame();
    EXPECT_EQ(renderer_->lastFrame().drawCalls, 1);
    auto blue = +[](const sdl::Rgba& p) { return p.b > 200 && p.r < 90; };
    auto dark = +[](const sdl::Rgba& p) { return p.r < 40 && p.g < 60 && p.b < 80 && (p.r != 26 || p.b != 31); };
    // The diamond is drawn in the icon's colour, within the 300 x 300 square at the
    // rect's middle, with a rim of dark pixels.
    EXPECT_GT(CountPixels(frame, {390, 1350, 300, 300}, blue), 200);
    EXPECT_EQ(CountPixels(frame, {240, 1350, 140, 300}, blue), 0);
    EXPECT_EQ(CountPixels(frame, {700, 1350, 140, 300}, blue), 0);
    EXPECT_GT(CountPixels(frame, {380, 1340, 320, 320}, dark), 20);
    // Nothing for the unknown icon, and one warning for it however often it is drawn.
    EXPECT_EQ(CountPixels(
                  frame, {100, 1400, 200, 200}, +[](const sdl::Rgba& p) { return p.r > 200; }),
              0);
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace

namespace engine::sdl {
namespace {

// Portrait windows up to 3:4 are all play area; a wider one plays in a 3:4 middle.
TEST(PlayAreaTest, AWindowWiderThanTheGamePlaysInAPortraitMiddle) {
    struct Case {
        int width, height;
        PlayArea expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},
        {1080, 2340, {0, 0, 1080, 2340}},
        {768, 1024, {0, 0, 768, 1024}},
        {1280, 720, {370, 0, 540, 720}},
        {1920, 1080, {555, 0, 810, 1080}},
        {1000, 1000, {125, 0, 750, 1000}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PlayArea a = WindowRenderer::PlayAreaFor(c.width, c.height);
        EXPECT_EQ(a.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(a.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(a.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(a.height, c.expected.height) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace engine::sdl
