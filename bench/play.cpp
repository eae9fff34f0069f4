// Twenty levels of the real game played from a first launch by the auto-player (the one
// `kestrel sim` uses), as a player's run: peak memory, and levels per second of CPU.
//
//   BM_PlayHeadless    headless frames, as `kestrel --headless` runs them
//   BM_PlayWindowed    every frame also drawn into an offscreen window (SDL_VIDEODRIVER=
//                      offscreen) by the window renderer, with the SDL sound device,
//                      as the windowed game has them
//   BM_BareWindow      no game: the same window and context, one small program drawing
//                      one triangle a frame. The floor the driver alone sets for the
//                      windowed peak (on llvmpipe, its shader compiler's code pages)
//
// Peak RSS is the process's: run one benchmark per process (--benchmark_filter), as
// bench/README.md shows. Each plays once (a few seconds headless, minutes windowed on a
// software rasteriser).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/net/network_reachability.h"
#include "game/game_setup.h"
#include "game/sim/auto_player.h"

#ifdef KESTREL_BENCH_WINDOW
#include "engine/platform/sdl/gl_window.h"
#include "engine/platform/sdl/sdl_mixer_backend.h"
#include "engine/platform/sdl/window_renderer.h"

#include <GLES3/gl3.h>
#endif

namespace {

constexpr int kLevels = 20;
constexpr long long kFrameCap = 60LL * 60 * 10 * kLevels;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Resident memory now, in megabytes: all of it, and the part not backed by a file
// (what the process itself allocated: heap, anonymous maps, GL buffers). The rest is
// shared libraries' pages, such as the code of the GL driver's shader compiler.
struct Resident {
    double total = 0, own = 0;
};
Resident ResidentNow() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0, shared = 0;
    statm >> size >> resident >> shared;
    const double page = static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    return {static_cast<double>(resident) * page, static_cast<double>(resident - shared) * page};
}

// Plays the levels; `drawFrame` (optional) runs after every frame.
void Play(benchmark::State& state, const std::function<void()>& setUp, const std::function<void()>& drawFrame,
          const std::function<void()>& tearDown) {
    engine::Debug::SetStderrEnabled(false);
    for (auto _ : state) {
        std::string pattern = (std::filesystem::temp_directory_path() / "k15-perf-play-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (!made) {
            state.SkipWithError("no scratch folder");
            return;
        }
        const std::string dir = made;
        engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        int played = 0;
        long long frames = 0, sampled = 0;
        double peakOwn = 0;
        const double cpuBefore = CpuSeconds();
        {
            engine::EngineOptions options;
            options.seed = 1;
            options.dataDir = dir;
            engine::Engine eng(options);
            RegisterGameScenes();
            if (setUp) setUp();
            engine::SceneManager::LoadScene(FirstSceneName());
            Puzzle::Sim::AutoPlayer player(Puzzle::Sim::Policy::Frugal, [&] {
                eng.Frame(1.0 / 60.0);
                if (drawFrame) drawFrame();
                if (++sampled % 30 == 0) peakOwn = std::max(peakOwn, ResidentNow().own);
            });
            while (player.frames() < kFrameCap) {
                if (Puzzle::Sim::AutoPlayer::PlayingLevel() > kLevels) break;
                if (engine::SceneManager::GetActiveScene().name() == "LevelComingSoon") break;
                player.Step();
                player.Frame();
            }
            // KESTREL_BENCH_SMAPS=file keeps the memory map as the last level left it.
            if (const char* smaps = std::getenv("KESTREL_BENCH_SMAPS")) {
                std::ifstream in("/proc/self/smaps");
                std::ofstream(smaps) << in.rdbuf();
            }
            played = Puzzle::Sim::AutoPlayer::PlayingLevel() - 1;
            frames = player.frames();
            if (tearDown) tearDown();
        }
        const double cpu = CpuSeconds() - cpuBefore;
        engine::Reachability::SetOverride(std::nullopt);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        state.counters["levels"] = played;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["cpu_s"] = cpu;
        state.counters["levels_per_cpu_s"] = cpu > 0 ? played / cpu : 0;
        state.counters["peak_rss_mb"] = PeakRssMegabytes();
        // Sampled every 30 frames, so a short spike between samples can slip through.
        state.counters["peak_own_mb"] = peakOwn;
        if (played < kLevels) state.SkipWithError("the run did not get through the levels");
    }
}

void BM_PlayHeadless(benchmark::State& state) { Play(state, {}, {}, {}); }
BENCHMARK(BM_PlayHeadless)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

#ifdef KESTREL_BENCH_WINDOW
void BM_PlayWindowed(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::sdl::GlWindow window;
    if (std::string error = window.Open({540, 960, "bench", true, false, 4}); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<engine::sdl::WindowRenderer> renderer;
    Play(
        state,
        [&] {
            engine::Screen::SetSize(540, 960);
            renderer = std::make_unique<engine::sdl::WindowRenderer>();
            engine::sdl::SdlMixerBackend::Install();
        },
        [&] {
            renderer->Render(540, 960);
            window.Swap();
        },
        [&] {
            engine::sdl::SdlMixerBackend::Uninstall();
            renderer.reset();
        });
}
BENCHMARK(BM_PlayWindowed)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

GLuint CompiledShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

void BM_BareWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (auto _ : state) {
        engine::sdl::GlWindow window;
        if (std::string error = window.Open({540, 960, "bench", true, false, 4}); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        const GLuint program = glCreateProgram();
        glAttachShader(program,
                       CompiledShader(GL_VERTEX_SHADER,
                                      "#version 300 es\nin vec2 p;\nvoid main() { gl_Position = vec4(p, 0, 1); }"));
        glAttachShader(program, CompiledShader(GL_FRAGMENT_SHADER,
                                               "#version 300 es\nprecision mediump float;\n"
                                               "uniform vec4 tint;\nout vec4 colour;\n"
                                               "void main() { colour = tint; }"));
        glBindAttribLocation(program, 0, "p");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            state.SkipWithError("the triangle's program did not link");
            return;
        }
        glUseProgram(program);
        const float corners[] = {-1, -1, 1, -1, 0, 1};
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const GLint tint = glGetUniformLocation(program, "tint");
        double peakOwn = 0;
        for (int frame = 0; frame < 120; ++frame) {
            glClearColor(0, 0, 0.2f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glUniform4f(tint, 1, static_cast<float>(frame) / 120.0f, 0, 1);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            window.Swap();
            peakOwn = std::max(peakOwn, ResidentNow().own);
        }
        engine::sdl::GlWindow::Finish();
        glDeleteBuffers(1, &buffer);
        glDeleteProgram(program);
        state.counters["peak_rss_mb"] = PeakRssMegabytes();
        state.counters["peak_own_mb"] = peakOwn;
    }
}
BENCHMARK(BM_BareWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
