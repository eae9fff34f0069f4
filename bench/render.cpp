// The window renderer on a battle-sized scene, offscreen (SDL_VIDEODRIVER=offscreen):
// 30 figures built from 8 primitives each with animator poses, 30 health bars, about
// 100 particles, rendered for 600 frames. Reports frames per second (engine frame,
// drawing and GL completion) and draw calls per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl/gl_window.h"
#include "engine/platform/sdl/window_renderer.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/health_bar.h"
#include "engine/render/health_bar_manager.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace {

using namespace engine;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

void Part(Transform& parent, PrimitiveType mesh, Vector3 at, Vector3 size, const std::shared_ptr<Material>& material,
          const Color* tint = nullptr) {
    auto* go = GameObject::Create("Part", &parent);
    go->transform().SetLocalPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->SetSharedMaterial(material);
    if (tint) {
        MaterialPropertyBlock block;
        block.SetColor("_Color", *tint);
        r->SetPropertyBlock(block);
    }
}

void BuildBattle() {
    auto* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetPosition({0, 11, -12});
    camObject->transform().SetEulerAngles({40, 0, 0});
    auto* cam = camObject->AddComponent<Camera>();
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor({0.45f, 0.7f, 0.9f, 1});
    auto* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    auto* lamp = GameObject::Create("Lamp");
    lamp->transform().SetPosition({0, 3, 0});
    lamp->AddComponent<Light>()->SetType(LightType::Point);

    auto ground = Material::Create("Ground", {0.35f, 0.6f, 0.3f});
    Part(GameObject::Create("Battlefield")->transform(), PrimitiveType::Plane, {0, 0, 0}, {1.6f, 1, 1.6f}, ground);

    auto controller = std::make_shared<AnimatorController>("Unit");
    controller->AddState("Idle", 1.2f, true);
    controller->AddState("Moving", 0.6f, true);
    controller->AddState("Attacking", 0.5f, true);

    auto skin = Material::Create("Skin", {0.95f, 0.8f, 0.65f});
    auto metal = Material::Create("Metal", {0.7f, 0.72f, 0.75f});
    auto cloth = Material::Create("Cloth", Color::White());
    auto* bars = GameObject::Create("Bars")->AddComponent<HealthBarManager>();
    for (int i = 0; i < 30; ++i) {
        const bool enemy = i >= 15;
        const int slot = i % 15;
        const Color team = enemy ? Color{0.85f, 0.2f, 0.2f} : Color{0.2f, 0.4f, 0.9f};
        auto* unit = GameObject::Create("Unit");
        unit->transform().SetPosition({static_cast<float>(slot % 5) * 1.6f - 3.2f, 0,
                                       (enemy ? 2.0f : -6.0f) + static_cast<float>(slot / 5) * 1.5f});
        unit->transform().SetEulerAngles({0, enemy ? 180.0f : 0.0f, 0});
        Transform& t = unit->transform();
        Part(t, PrimitiveType::Capsule, {0, 0.9f, 0}, {0.5f, 0.4f, 0.35f}, cloth, &team);
        Part(t, PrimitiveType::Sphere, {0, 1.6f, 0}, {0.4f, 0.4f, 0.4f}, skin);
        Part(t, PrimitiveType::Box, {-0.35f, 0.95f, 0}, {0.15f, 0.5f, 0.15f}, skin);
        Part(t, PrimitiveType::Box, {0.35f, 0.95f, 0}, {0.15f, 0.5f, 0.15f}, skin);
        Part(t, PrimitiveType::Cylinder, {-0.13f, 0.3f, 0}, {0.18f, 0.3f, 0.18f}, cloth, &team);
        Part(t, PrimitiveType::Cylinder, {0.13f, 0.3f, 0}, {0.18f, 0.3f, 0.18f}, cloth, &team);
        Part(t, PrimitiveType::Box, {0.45f, 1.1f, 0.3f}, {0.08f, 0.08f, 0.8f}, metal);
        Part(t, PrimitiveType::Cone, {0, 1.9f, 0}, {0.42f, 0.3f, 0.42f}, metal);
        auto* animator = unit->AddComponent<Animator>();
        animator->SetController(controller);
        animator->Play(i % 3 == 0 ? "Idle" : (i % 3 == 1 ? "Moving" : "Attacking"), static_cast<float>(i) * 0.13f);
        HealthBar* bar = bars->Request();
        bar->Setup(&t, {0, 2.4f, 0}, 100, static_cast<float>(30 + (i * 7) % 70));
    }
    for (int k = 0; k < 4; ++k) {
        auto* fx = GameObject::Create("Sparks");
        fx->transform().SetPosition({static_cast<float>(k) * 2.0f - 3.0f, 1, -1});
        fx->transform().SetEulerAngles({-90, 0, 0});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->rateOverTime = 25;
        ps->startLifetime = 1;
        ps->startSpeed = 2;
        ps->startSize = 0.25f;
        ps->startColor = {1, 0.8f, 0.2f, 0.9f};
        ps->gravityModifier = 0.3f;
    }
}

void BM_RenderBattleScene(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    sdl::GlWindow window;
    if (std::string error = window.Open({kWidth, kHeight, "bench", true, false}); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine eng;
    Screen::SetSize(kWidth, kHeight);
    sdl::WindowRenderer renderer;
    BuildBattle();
    eng.RunFrames(60);  // particles reach their steady count
    long long drawCalls = 0, frames = 0, instances = 0, billboards = 0;
    for (auto _ : state) {
        eng.Frame(1.0 / 60.0);
        renderer.Render(kWidth, kHeight);
        sdl::GlWindow::Finish();
        drawCalls += renderer.lastFrame().drawCalls;
        instances += renderer.lastFrame().meshInstances;
        billboards += renderer.lastFrame().billboards;
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / static_cast<double>(frames);
    state.counters["mesh_instances"] = static_cast<double>(instances) / static_cast<double>(frames);
    state.counters["billboards"] = static_cast<double>(billboards) / static_cast<double>(frames);
    state.SetLabel(sdl::GlWindow::Describe());
}
BENCHMARK(BM_RenderBattleScene)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
