#pragma once
// A hidden offscreen GL window shared by the renderer tests (SDL_VIDEODRIVER=offscreen,
// no display needed), a fresh engine and renderer per test, and pixel helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/platform/sdl/frame_image.h"
#include "engine/platform/sdl/gl_window.h"
#include "engine/platform/sdl/window_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace kestrel::test {

class RenderTest : public ::testing::Test {
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;

protected:
    // One window for the whole program, kept to its end: closing it would unload the GL
    // driver, and the sanitizer could no longer name (and suppress) the driver's own
    // leaks.
    static void SetUpTestSuite() {
        if (window_) return;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window_ = new engine::sdl::GlWindow();
        error_ = window_->Open({kWidth, kHeight, "renderer test", true, false, 0});
    }

    void SetUp() override {
        ASSERT_TRUE(error_.empty()) << error_;
        eng_ = std::make_unique<engine::Engine>();
        engine::Screen::SetSize(kWidth, kHeight);
        renderer_ = std::make_unique<engine::sdl::WindowRenderer>();
        ASSERT_TRUE(renderer_->ok());
    }
    void TearDown() override {
        renderer_.reset();
        eng_.reset();
    }

    // Steps the engine and draws one frame.
    engine::sdl::FrameImage Frame(int frames = 1) {
        eng_->RunFrames(frames);
        renderer_->Render(kWidth, kHeight);
        return engine::sdl::FrameImage::Capture(kWidth, kHeight);
    }

    // A camera at (0, 0, -6) looking along +Z with a solid background.
    engine::Camera* MakeCamera(const engine::Color& background) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition({0, 0, -6});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
        cam->SetBackgroundColor(background);
        return cam;
    }
    // A directional light shining along `direction`.
    engine::Light* MakeSun(const engine::Vector3& direction, float intensity = 1) {
        auto* go = engine::GameObject::Create("Sun");
        go->transform().SetForward(direction);
        auto* light = go->AddComponent<engine::Light>();
        light->SetIntensity(intensity);
        return light;
    }
    engine::MeshRenderer* MakeShape(engine::PrimitiveType mesh, const engine::Vector3& at, const engine::Color& color,
                                    const engine::Vector3& size = {1, 1, 1}, engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create("Shape", parent);
        go->transform().SetLocalPosition(at);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->size = size;
        r->material().SetColor(color);
        return r;
    }

    // The pixel where a world point lands (image coordinates, top-left origin).
    static engine::sdl::Rgba PixelAt(const engine::sdl::FrameImage& image, const engine::Camera& cam,
                                     const engine::Vector3& world) {
        const engine::Vector3 s = cam.WorldToScreenPoint(world);
        return image.At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    }

    static inline engine::sdl::GlWindow* window_ = nullptr;
    static inline std::string error_;
    std::unique_ptr<engine::Engine> eng_;
    std::unique_ptr<engine::sdl::WindowRenderer> renderer_;
};

inline bool Near(const engine::sdl::Rgba& p, int r, int g, int b, int tolerance = 6) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

inline std::string Describe(const engine::sdl::Rgba& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

inline int Brightness(const engine::sdl::Rgba& p) { return p.r + p.g + p.b; }

}  // namespace kestrel::test
