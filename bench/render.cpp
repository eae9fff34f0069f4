// The window renderer offscreen (SDL_VIDEODRIVER=offscreen). BM_RenderRealBattle draws
// the real game mid-battle; BM_RenderBattleScene a battle-sized scene built here:
// 30 figures built from 8 primitives each with animator poses, 30 health bars, about
// 100 particles and a full-screen HUD (panels, buttons, labels, a counter whose text
// changes every frame), rendered for 600 frames. Reports frames per second (engine frame,
// drawing and GL completion) and draw calls per frame, without and with 4x multisampling.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/game_session.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl/frame_image.h"
#include "engine/platform/sdl/gl_window.h"
#include "engine/platform/sdl/window_renderer.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/health_bar.h"
#include "engine/render/health_bar_manager.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using namespace engine;

// Measures what drawing a frame costs, once on a scene built by hand and once on the running game.
// Both benchmarks open the window through OpenWindow, bring up an engine and then a renderer, run
// untimed frames to settle the scene, and then time the engine frame, the draw and the wait for
// GL. BuildBattle assembles its figures from Part, and BuildHud its screen from Panel and Label.
// Counts are summed over the loop and divided by the frames afterwards.
constexpr int kWidth = 540;

// Reads the given CPU clock as seconds. Only the difference between two readings of the same clock
// is used.
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kHeight = 960;

// Hangs one primitive under the parent at a local position, so turning a unit turns all its parts.
// The tint goes into a property block on this renderer and leaves the shared material alone, which
// lets both teams use one cloth material. A null tint keeps the material's own colour.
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

// Fills the current engine's scene, so an engine must exist before the call. The meshes come to
// 241: eight parts for each of 30 units, and the ground.
void BuildBattle() {
    auto* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    // From 11 up and pitched down 40 degrees, the line of sight meets the ground near z 1, in the
    // gap between the front rows at -3 and 2.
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

    // One controller serves all 30 animators; each animator is started in its own state below.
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
        // The first 15 are one team, the rest the other, each in three rows of five. Unit 22 is an
        // enemy in slot 7, row 1, and stands at x 0, z 3.5.
        const int slot = i % 15, row = slot / 5;
        const Color team = enemy ? Color{0.85f, 0.2f, 0.2f} : Color{0.2f, 0.4f, 0.9f};
        auto* unit = GameObject::Create("Unit");
        unit->transform().SetPosition(
            {static_cast<float>(slot % 5) * 1.6f - 3.2f, 0, (enemy ? 2.0f : -6.0f) + static_cast<float>(row) * 1.5f});
        unit->transform().SetEulerAngles({0, enemy ? 180.0f : 0.0f, 0});
        Transform& t = unit->transform();
        // The body and both legs take the team colour; the other five parts look the same on both
        // sides.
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
        // Ten units play each state, and the second argument grows by 0.13 from unit to unit so
        // that they do not all move in step. Unit 4 plays "Moving" from 0.52.
        animator->Play(i % 3 == 0 ? "Idle" : (i % 3 == 1 ? "Moving" : "Attacking"), static_cast<float>(i) * 0.13f);
        HealthBar* bar = bars->Request();
        // The last value runs from 30 to 93 in steps of 7 and repeats every ten units, so against
        // 100 no bar is empty or full. Unit 11 gets 37.
        bar->Setup(&t, {0, 2.4f, 0}, 100, static_cast<float>(30 + (i * 7) % 70));
    }
    for (int k = 0; k < 4; ++k) {
        auto* fx = GameObject::Create("Sparks");
        fx->transform().SetPosition({static_cast<float>(k) * 2.0f - 3.0f, 1, -1});
        fx->transform().SetEulerAngles({-90, 0, 0});
        auto* ps = fx->AddComponent<ParticleSystem>();
        // Four emitters at 25 particles a second, each living one second, hold about 100 particles
        // in the air.
        ps->rateOverTime = 25;
        ps->startLifetime = 1;
        ps->startSpeed = 2;
        ps->startSize = 0.25f;
        ps->startColor = {1, 0.8f, 0.2f, 0.9f};
        ps->gravityModifier = 0.3f;
    }
}

// Creates a pinned rectangle with an image on it and returns the rectangle, so that callers can
// nest labels or other panels in it or add a button.
ui::RectTransform* Panel(const char* name, ui::RectTransform* parent, Vector2 anchor, Vector2 size, Vector2 offset,
                         const Color& color, const char* sprite) {
    auto* rt = ui::RectTransform::Create(name, parent);
    rt->PinTo(anchor, size, offset);
    auto* image = rt->gameObject()->AddComponent<ui::Image>();
    image->SetColor(color);
    image->SetSprite(sprite);
    return rt;
}

// The text fills its parent except for a margin of 12 and 6, so the panel's size sets the room for
// the words. The component is returned for callers that change the text later.
ui::Text* Label(ui::RectTransform* parent, const char* text, int size, const Color& color) {
    auto* rt = ui::RectTransform::Create("Label", parent);
    rt->StretchToParent(12, 6, 12, 6);
    auto* label = rt->gameObject()->AddComponent<ui::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetFontStyle(ui::FontStyle::Bold);
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
    label->SetColor(color);
    return label;
}

// The HUD of the arranging phase; returns the gem counter.
ui::Text* BuildHud() {
    auto* canvas = ui::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<ui::Canvas>();
    canvas->gameObject()->AddComponent<ui::CanvasScaler>();
    const Color dark{0, 0, 0, 0.45f}, gold{1, 0.85f, 0.3f, 1};
    auto* top = Panel("TopBar", canvas, {0.5f, 1}, {1040, 150}, {0, -100}, dark, "rounded:40");
    auto* gem = Panel("Gem", top, {0, 0.5f}, {400, 110}, {230, 0}, {0.1f, 0.1f, 0.2f, 0.8f}, "rounded:55");
    // This is the label handed back to the benchmark, which rewrites it before every frame.
    ui::Text* gems = Label(gem, "0", 56, gold);
    Label(Panel("LevelTitle", top, {0.5f, 0.5f}, {420, 110}, {90, 0}, {0, 0, 0, 0}, ""), "Level 12", 60,
          Color::White());
    Panel("settingsButton", top, {1, 0.5f}, {110, 110}, {-80, 0}, {0.3f, 0.3f, 0.35f, 1}, "rounded:55+border:8");
    const char* buys[] = {"Melee 1.2K", "Ranger 1.5K"};
    // Pass 0 makes the left button, "buyBeastGemButton" with "Melee 1.2K"; pass 1 makes the right
    // one. Centres 460 apart and widths of 420 leave a gap of 40.
    for (int i = 0; i < 2; ++i) {
        auto* b = Panel(i ? "buyHumanGemButton" : "buyBeastGemButton", canvas, {0.5f, 0}, {420, 170},
                        {i ? 230.0f : -230.0f, 330}, {0.2f, 0.55f, 0.95f, 1}, "rounded:36");
        b->gameObject()->AddComponent<ui::Button>();
        Label(b, buys[i], 52, Color::White());
    }
    auto* fight = Panel("fightButton", canvas, {0.5f, 0}, {880, 190}, {0, 120}, {1, 0.55f, 0.1f, 1}, "rounded:48");
    fight->gameObject()->AddComponent<ui::Button>();
    Label(fight, "FIGHT", 96, Color::White());
    const char* side[] = {"Auto", "Delete", "Offer"};
    for (int i = 0; i < 3; ++i) {
        // The offsets go down the edge as 260, 80 and -100, which leaves 30 between buttons 150
        // high.
        auto* b = Panel("SideButton", canvas, {0, 0.5f}, {150, 150}, {110, 260.0f - 180.0f * static_cast<float>(i)},
                        {0.15f, 0.15f, 0.2f, 0.85f}, "rounded:30+border:6");
        Label(b, side[i], 34, Color::White());
    }
    auto* hint = Panel("Hint", canvas, {0.5f, 0.5f}, {700, 120}, {0, 420}, dark, "rounded:60");
    Label(hint, "Drag two equal units together to merge them", 40, Color::White());
    return gems;
}

// A hidden offscreen window with the multisampling the benchmark's argument asks for.
bool OpenWindow(benchmark::State& state, sdl::GlWindow& window) {
    // The last argument 0 keeps a driver already set in the environment. The variable must be in
    // place before the window opens, as SDL reads it when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int samples = static_cast<int>(state.range(0));
    // An empty string means success. On failure the benchmark is marked as skipped, and the caller
    // must return before using the window.
    if (std::string error = window.Open({kWidth, kHeight, "bench", true, false, samples}); !error.empty()) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_RenderBattleScene(benchmark::State& state) {
    // Declared first so that it is destroyed last: the renderer and the engine go while the window
    // still exists.
    sdl::GlWindow window;
    if (!OpenWindow(state, window)) return;
    Engine eng;
    Screen::SetSize(kWidth, kHeight);
    sdl::WindowRenderer renderer;
    BuildBattle();
    ui::Text* gems = BuildHud();
    eng.RunFrames(60);  // particles reach their steady count
    long long drawCalls = 0, frames = 0, instances = 0, billboards = 0, uiQuads = 0;
    for (auto _ : state) {
        // The number rises by 37 each frame, 12000, 12037, 12074, so the counter's text is never
        // the same two frames running.
        gems->SetText(std::to_string(12000 + frames * 37));
        eng.Frame(1.0 / 60.0);
        renderer.Render(kWidth, kHeight);
        // GL may still be working when Render returns. Waiting here charges each frame's drawing
        // to its own iteration.
        sdl::GlWindow::Finish();
        drawCalls += renderer.lastFrame().drawCalls;
        instances += renderer.lastFrame().meshInstances;
        billboards += renderer.lastFrame().billboards;
        uiQuads += renderer.lastFrame().uiQuads;
        ++frames;
    }
    // A rate counter is divided by the elapsed time, which UseRealTime makes wall time. The
    // counters below it are plain averages per frame.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / static_cast<double>(frames);
    state.counters["mesh_instances"] = static_cast<double>(instances) / static_cast<double>(frames);
    state.counters["billboards"] = static_cast<double>(billboards) / static_cast<double>(frames);
    state.counters["ui_quads"] = static_cast<double>(uiQuads) / static_cast<double>(frames);
    state.counters["samples"] = window.samples();
    state.SetLabel(sdl::GlWindow::Describe());
    // KESTREL_BENCH_SHOT=file.png keeps a picture of the last frame.
    if (const char* shot = std::getenv("KESTREL_BENCH_SHOT"))
        if (std::string error = sdl::FrameImage::Capture(kWidth, kHeight).WritePng(shot); !error.empty())
            state.SkipWithError(error.c_str());
}
// The argument is the multisampling asked of the window: none, and the game window's 4x
// (which a software rasteriser declines; "samples" says what the window got).
BENCHMARK(BM_RenderBattleScene)->Arg(0)->Arg(4)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

// The real game mid-battle: the level scene of level 53 under the "Game" HUD, fifteen
// against fifteen in full swing (bench/game_session.h), each frame stepped and drawn.
void BM_RenderRealBattle(benchmark::State& state) {
    sdl::GlWindow window;
    if (!OpenWindow(state, window)) return;
    // The session creates the engine itself, so none is declared here. It stands between window
    // and renderer so that the renderer is destroyed before the engine, and the engine before the
    // window.
    bench::GameSession session(bench::kFullBattleLevel, bench::FullGrid());
    Screen::SetSize(kWidth, kHeight);
    sdl::WindowRenderer renderer;
    // The order matters: the battle is started by tapping the fight button, which fails unless
    // that button is visible, so the level has to be ready first.
    if (!session.WaitForArranging() || !session.StartEndlessBattle()) {
        state.SkipWithError("the battle did not start");
        return;
    }
    // These frames are not timed; they let the teams leave their formation before measuring
    // begins.
    session.eng->RunFrames(240);
    long long drawCalls = 0, frames = 0, instances = 0, triangles = 0, billboards = 0, uiQuads = 0, sprites = 0;
    // Where a frame's time goes on the calling thread: the engine's frame, issuing the
    // draws (a software rasteriser shades vertices and bins triangles here) and waiting
    // for the rasteriser's threads.
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, drawTime{}, finishTime{};
    // CPU time is steadier than wall time on a shared machine: the calling thread's, and
    // the whole process's (the rasteriser's threads included).
    const double threadBefore = CpuSeconds(CLOCK_THREAD_CPUTIME_ID),
                 processBefore = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        // The teams are put back on every 600th frame, which in a run of 600 iterations is the
        // last one. The call comes before t0, so it is left out of engine_ms but still counts
        // towards the frame rate and the CPU times.
        if (frames % 600 == 599) session.Regroup();
        const auto t0 = Clock::now();
        session.eng->Frame(1.0 / 60.0);
        const auto t1 = Clock::now();
        renderer.Render(kWidth, kHeight);
        const auto t2 = Clock::now();
        sdl::GlWindow::Finish();
        const auto t3 = Clock::now();
        // Neighbouring spans share a time stamp, so the three add up to the whole stretch from t0
        // to t3 with nothing lost between them.
        engineTime += t1 - t0;
        drawTime += t2 - t1;
        finishTime += t3 - t2;
        drawCalls += renderer.lastFrame().drawCalls;
        instances += renderer.lastFrame().meshInstances;
        triangles += renderer.lastFrame().meshTriangles;
        billboards += renderer.lastFrame().billboards;
        uiQuads += renderer.lastFrame().uiQuads;
        sprites += renderer.lastFrame().spriteVertices;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
    state.counters["mesh_instances"] = static_cast<double>(instances) / n;
    state.counters["mesh_triangles"] = static_cast<double>(triangles) / n;
    state.counters["billboards"] = static_cast<double>(billboards) / n;
    state.counters["ui_quads"] = static_cast<double>(uiQuads) / n;
    state.counters["sprite_vertices"] = static_cast<double>(sprites) / n;
    // Turns a summed duration into milliseconds per frame: 3 seconds over 600 frames gives 5.
    auto perFrameMs = [n](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / n; };
    // Both CPU clocks are read before the picture and the memory map are written, which keeps that
    // work out of the figures. The process figure can exceed the wall time of a frame, because it
    // adds up threads running side by side.
    state.counters["thread_cpu_ms"] = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore) * 1000 / n;
    state.counters["process_cpu_ms"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore) * 1000 / n;
    state.counters["engine_ms"] = perFrameMs(engineTime);
    state.counters["draw_ms"] = perFrameMs(drawTime);
    state.counters["finish_ms"] = perFrameMs(finishTime);
    state.counters["samples"] = window.samples();
    state.SetLabel(sdl::GlWindow::Describe());
    if (const char* shot = std::getenv("KESTREL_BENCH_SHOT"))
        if (std::string error = sdl::FrameImage::Capture(kWidth, kHeight).WritePng(shot); !error.empty())
            state.SkipWithError(error.c_str());
    // KESTREL_BENCH_SMAPS=file keeps the process's memory map as the battle left it.
    if (const char* smaps = std::getenv("KESTREL_BENCH_SMAPS")) {
        // The copy is taken while session, renderer and window are still alive, so their memory is
        // part of the map.
        std::ifstream in("/proc/self/smaps");
        std::ofstream(smaps) << in.rdbuf();
    }
}
// The argument as for BM_RenderBattleScene.
BENCHMARK(BM_RenderRealBattle)->Arg(0)->Arg(4)->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
