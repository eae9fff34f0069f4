/*
 * Runs the engine inside an SDL window. Each step turns the queued SDL events into engine input,
 * advances the engine by one frame and draws into the back buffer; the swap is kept apart so that
 * a screenshot can read the picture first. RunWindowed repeats that step from a script or from its
 * own loop. Its locals are declared window first, services second, so the renderer and sound go
 * while SDL and the GL context still exist. Drawing passes through one replaceable callback, which
 * the services install and clear.
 */
#include "engine/platform/sdl/sdl_app.h"

#include <SDL.h>
#include <GLES3/gl3.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/headless/headless_app.h"
#include "engine/platform/headless/startup_trace.h"
#include "engine/platform/process/quit_signal.h"
#include "engine/platform/sdl/frame_image.h"
#include "engine/platform/sdl/gl_window.h"
#include "engine/platform/sdl/sdl_mixer_backend.h"
#include "engine/platform/sdl/texture_image.h"
#include "engine/platform/sdl/window_renderer.h"

namespace engine::sdl {
namespace {

// A function-local static is built on first use, so the callback does not depend on the order in
// which globals are initialised. While it is empty, RenderAndPresent just clears the window.
RenderFunction& Renderer() {
    static RenderFunction render;
    return render;
}

class SdlPlatformServices final : public PlatformServices {
public:
    RuntimePlatform platform() const override { return RuntimePlatform::LinuxPlayer; }
    void OpenURL(std::string_view url) override {
        // SDL hands the address to the desktop's opener without a shell.
        const std::string u(url);
        if (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0 && u.rfind("market://", 0) != 0) {
            Debug::LogWarning("Application.OpenURL: refusing an address that is not http(s) or market: " + u);
            return;
        }
        if (SDL_OpenURL(u.c_str()) != 0)
            Debug::LogWarning(std::string("Application.OpenURL failed: ") + SDL_GetError());
    }
};

// The game's icon on the window; without it the window keeps the desktop's default.
void SetWindowIcon(SDL_Window* window) {
    auto image = TextureImage::Load("icons/app_icon");
    if (!image.ok()) {
        Debug::LogWarning("Window: no icon: " + image.error());
        return;
    }
    // The image's rows run bottom to top; a surface's run top to bottom.
    const size_t row = static_cast<size_t>(image->width) * 4;
    std::vector<uint8_t> pixels(image->rgba.size());
    // Copies row by row in reverse: with a height of 4, surface row 0 takes image row 3 and
    // surface row 3 takes image row 0.
    for (int y = 0; y < image->height; ++y)
        std::copy_n(image->rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(image->height - 1 - y) * row),
                    row, pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    // The surface borrows `pixels` instead of copying it, so the vector must outlive the surface.
    // `row` is its pitch in bytes: an icon 64 pixels wide has 256.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), image->width, image->height, 32,
                                                              static_cast<int>(row), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Debug::LogWarning(std::string("Window: no icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// Owns the GL window and the start and end of SDL, and turns SDL events into engine calls.
// `window_` is null until Open succeeds, so the other methods may be called only after that; the
// destructor also copes with a failed Open.
class Window {
public:
    bool Open(const WindowOptions& o) {
        keepDriverAtExit_ = o.keepDriverAtExit;
        // A phone's back key comes as a key press instead of closing the game at once.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        // Sound is not started here: SdlMixerBackend starts the audio subsystem itself, so a
        // machine without a sound device still gets its window.
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            std::cerr << "kestrel: cannot start SDL: " << SDL_GetError() << "\n";
            return false;
        }
        GlWindowOptions gl;
        gl.width = o.width;
        gl.height = o.height;
        if (std::string error = gl_->Open(gl); !error.empty()) {
            std::cerr << "kestrel: " << error << "\n";
            return false;
        }
        window_ = gl_->window();
        SetWindowIcon(window_);
        vsync_ = gl_->vsync();
        // Gives the engine its screen size before the first frame, without waiting for a resize
        // event.
        UpdateSize();
        return true;
    }

    ~Window() {
        if (keepDriverAtExit_) {
            // Left to the end of the process, which follows at once.
            static_cast<void>(gl_.release());
            return;
        }
        // The window and its context go first, while the SDL they belong to is still running.
        gl_.reset();
        // Without a sound device SDL audio stays started (see SdlMixerBackend): every other
        // part of SDL is shut, and audio goes with the process, without waiting for its
        // hot-plug thread.
        if (SdlMixerBackend::AudioHeldAfterFailure())
            SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
        else SDL_Quit();
    }

    void UpdateSize() {
        // The drawable is measured in pixels and the window in the points that mouse events use.
        // On a high-density display the two differ, and ToScreen needs both.
        SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
        SDL_GetWindowSize(window_, &windowW_, &windowH_);
        // The game sees only its play area; a wide window shows a surround beside it.
        play_ = WindowRenderer::PlayAreaFor(drawableW_, drawableH_);
        Screen::SetSize(play_.width, play_.height);
    }

    // Window points to screen pixels of the play area, with the origin at its bottom left.
    Vector2 ToScreen(float x, float y) const {
        // A 540x960 window with a 1080x1920 drawable gives a scale of 2: with the play area at (0,
        // 0), the point (100, 200) becomes x = 200 and y = 1920 - 400 = 1520. A size of 0 falls
        // back to a scale of 1 to avoid dividing by zero. The result is not clamped, so a point
        // left of the play area has a negative x.
        const float sx = windowW_ > 0 ? static_cast<float>(drawableW_) / static_cast<float>(windowW_) : 1.0f;
        const float sy = windowH_ > 0 ? static_cast<float>(drawableH_) / static_cast<float>(windowH_) : 1.0f;
        return {x * sx - static_cast<float>(play_.x),
                static_cast<float>(drawableH_) - y * sy - static_cast<float>(play_.y)};
    }

    void PumpEvents() {
        Engine& eng = Engine::Current();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit_ = true; break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // SDL can also make mouse events out of touches, marked SDL_TOUCH_MOUSEID.
                    // They are dropped because the finger events below report the same touch, and
                    // a tap would otherwise count twice.
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        eng.input().ReportPointer(
                            e.type == SDL_MOUSEBUTTONDOWN,
                            ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        eng.input().ReportPointerPosition(
                            ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERUP:
                case SDL_FINGERMOTION: {
                    // Finger positions are fractions of the window, so they are first scaled to
                    // points: 0.5 across a 540-point window is 270. ToScreen then treats them like
                    // a mouse position.
                    const Vector2 p = ToScreen(e.tfinger.x * static_cast<float>(windowW_),
                                               e.tfinger.y * static_cast<float>(windowH_));
                    if (e.type == SDL_FINGERMOTION) eng.input().ReportPointerPosition(p);
                    else eng.input().ReportPointer(e.type == SDL_FINGERDOWN, p);
                    break;
                }
                case SDL_KEYDOWN: OnKeyDown(e.key); break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(true); break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false); break;
                        default: break;
                    }
                    break;
                default: break;
            }
        }
    }

    void OnKeyDown(const SDL_KeyboardEvent& key) {
        // A held key keeps sending key-down events; without this check, holding F11 would flip the
        // full screen back and forth.
        if (key.repeat) return;
        const SDL_Keycode code = key.keysym.sym;
        if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
            Engine::Current().input().ReportKeyDown(KeyCode::Escape);
        } else if (code == SDLK_F11 ||
                   ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT))) {
            ToggleFullscreen();
        }
    }

    // The full screen at the desktop's own resolution, or back to the window.
    void ToggleFullscreen() {
        // The desktop flag includes the plain full-screen bit, so testing for any common bit
        // recognises either kind of full screen.
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            Debug::LogWarning(std::string("Window: cannot switch the full screen: ") + SDL_GetError());
            return;
        }
        Debug::Log(full ? "Window: back to the window" : "Window: full screen");
        // Refreshes the sizes at once, so a frame drawn before the resize event is handled already
        // uses what SDL now reports.
        UpdateSize();
    }

    // A key of a script, through the event queue as a keyboard's would come.
    std::string PushKey(const std::string& name) {
        // Zeroed so that `repeat` is 0 and OnKeyDown does not drop the key. The key is only queued
        // here; it takes effect at the next PumpEvents, so a script must step a frame to see it.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.windowID = SDL_GetWindowID(window_);
        if (name == "escape") e.key.keysym.sym = SDLK_ESCAPE;
        else if (name == "back") e.key.keysym.sym = SDLK_AC_BACK;
        else if (name == "f11") e.key.keysym.sym = SDLK_F11;
        else if (name == "alt+enter") e.key.keysym.sym = SDLK_RETURN, e.key.keysym.mod = KMOD_LALT;
        else return "unknown key '" + name + "'";
        if (SDL_PushEvent(&e) < 0) return std::string("cannot press the key: ") + SDL_GetError();
        return {};
    }

    void SetPaused(bool paused) {
        // Minimising can bring both a minimise and a focus-lost event. Only a change of state goes
        // on to the engine, so it hears of one pause and one resume. The frame loop itself keeps
        // stepping while paused.
        if (paused == paused_) return;
        paused_ = paused;
        Engine::Current().SendApplicationPause(paused);
    }

    // Draws into the back buffer but does not swap, whatever the name suggests; callers that want
    // the picture on screen call Swap afterwards. The viewport covers the whole drawable, surround
    // included.
    void RenderAndPresent() {
        glViewport(0, 0, drawableW_, drawableH_);
        if (Renderer()) {
            Renderer()(drawableW_, drawableH_);
        } else {
            glClearColor(0.1f, 0.1f, 0.12f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }

    void Swap() { gl_->Swap(); }

    bool quit_ = false;
    bool paused_ = false;
    bool vsync_ = false;
    int drawableW_ = 0, drawableH_ = 0, windowW_ = 0, windowH_ = 0;
    PlayArea play_;

private:
    std::unique_ptr<GlWindow> gl_ = std::make_unique<GlWindow>();
    SDL_Window* window_ = nullptr;
    bool keepDriverAtExit_ = false;
};

// What the window adds to the engine: the renderer and the sound device. Made after the
// window and gone before it, as both need SDL (and the renderer the GL context).
class WindowServices {
public:
    WindowServices() {
        renderer_ = std::make_shared<WindowRenderer>();
        // A failed shader is logged and the run goes on, with the renderer installed all the same.
        if (!renderer_->ok()) Debug::LogError("Renderer: a shader failed to build; parts of the scene are not drawn");
        // The callback holds its own shared reference to the renderer, so the renderer lives until
        // both this copy and `renderer_` are gone.
        SetRenderFunction([r = renderer_](int width, int height) { r->Render(width, height); });
        SdlMixerBackend::Install();
    }
    ~WindowServices() {
        // The callback sits in a static that outlives the window. Clearing it first lets the reset
        // below drop the last reference held here, so the renderer is destroyed while its GL
        // context still exists.
        SetRenderFunction(nullptr);
        renderer_.reset();
        SdlMixerBackend::Uninstall();
    }

private:
    std::shared_ptr<WindowRenderer> renderer_;
};

}  // namespace

void SetRenderFunction(RenderFunction render) { Renderer() = std::move(render); }

std::string WriteScreenshot(const std::string& file, int width, int height) {
    // Reads what is in the frame buffer now, so it must run after drawing and before the swap,
    // which leaves the back buffer undefined.
    return FrameImage::Capture(width, height).WritePng(file);
}

int RunWindowed(const WindowOptions& options, headless::ScriptHooks hooks) {
    Engine& eng = Engine::Current();
    eng.SetPlatform(std::make_unique<SdlPlatformServices>());
    headless::StartupTrace trace;
    trace.Mark("start");
    Window window;
    if (!window.Open(options)) return 1;
    trace.Mark("window");
    WindowServices services;
    trace.Mark("renderer");
    // Only fills in a missing rate: one that is already set above 0 is kept.
    if (Time::targetFrameRate() <= 0) Time::SetTargetFrameRate(60);

    // Screenshots and scripts step fixed 1/60 s frames so what they show is reproducible.
    const bool fixedStep = options.screenshot.has_value() || options.scriptPath.has_value();
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());

    // One frame without the swap. Events are pumped first so that input reaches the frame about to
    // run, and a quit request still lets that frame finish before the loop looks at it.
    auto step = [&] {
        window.PumpEvents();
        if (window.quit_) eng.quitRequested = true;
        double delta = headless::ScriptRunner::kStep;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (!fixedStep) delta = static_cast<double>(now - last) / freq;
        // Updated in both modes, so a real-clock delta covers the time since the previous step,
        // including its swap and any wait.
        last = now;
        // Fixed frames wait for the network as the headless ones do.
        if (fixedStep) headless::SettleOutsideRequests();
        eng.Frame(delta);
        window.RenderAndPresent();
    };

    // These hooks capture locals of this call by reference, so they must not be used after it
    // returns.
    hooks.stepFrame = [&] {
        step();
        window.Swap();
        trace.Presented();
    };
    hooks.pressKey = [&](const std::string& key) { return window.PushKey(key); };
    hooks.screenshot = [&](const std::string& file) {
        // stepFrame has already swapped, so the picture is drawn again before it is read. The
        // engine is not advanced, so taking a screenshot does not shift the script's timing.
        window.RenderAndPresent();
        return WriteScreenshot(file, window.drawableW_, window.drawableH_);
    };

    if (!options.firstScene.empty()) {
        if (!SceneManager::IsRegistered(options.firstScene)) {
            std::cerr << "kestrel: unknown scene '" << options.firstScene << "'\n";
            return 1;
        }
        SceneManager::LoadScene(options.firstScene);
    }

    if (options.scriptPath) {
        auto parsed = headless::LoadScript(*options.scriptPath, QuitSignalled);
        // A signal during loading also comes back as a failed parse, so it is tested first;
        // otherwise the run would end with status 1 and a script error instead of the signal's
        // status.
        if (!parsed && QuitSignalled()) {
            eng.SendApplicationQuit();
            return QuitSignalStatus();
        }
        if (!parsed) {
            std::cerr << "kestrel: " << parsed.error() << "\n";
            return 1;
        }
        headless::ScriptRunner runner(hooks, std::cout);
        auto outcome = runner.Run(*parsed);
        if (outcome.signalled) {
            eng.SendApplicationQuit();
            return QuitSignalStatus();
        }
        if (!outcome.ok) {
            std::cerr << "kestrel: " << outcome.error << "\n";
            eng.SendApplicationQuit();
            return 1;
        }
        if (!outcome.quit) eng.SendApplicationQuit();
        return 0;
    }

    // -1 means no limit. `seconds` overrides `frames` when both are given and is turned into a
    // frame count at 60 per second: 2.5 becomes 150 frames, however long they really take. A limit
    // of 0 runs no frame at all.
    long long limit = -1;
    if (options.frames) limit = *options.frames;
    if (options.seconds) limit = std::llround(*options.seconds * 60.0);
    for (long long i = 0; limit < 0 || i < limit; ++i) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        step();
        // Leaves before the screenshot and the swap, so the frame in which the quit arrived is not
        // shown.
        if (eng.quitRequested || QuitSignalled()) break;
        const bool lastFrame = limit >= 0 && i + 1 == limit;
        if (lastFrame && options.screenshot) {
            if (std::string err = WriteScreenshot(*options.screenshot, window.drawableW_, window.drawableH_);
                !err.empty()) {
                std::cerr << "kestrel: " << err << "\n";
                eng.SendApplicationQuit();
                return 1;
            }
        }
        window.Swap();
        trace.Presented();
        // Cap at the target frame rate when vsync does not do it for us.
        const int fps = Time::targetFrameRate();
        // The time spent includes the swap, so when vsync has already used up the budget nothing
        // is added. At 60 fps the budget is about 16.67 ms; a frame that took 10 ms leaves 6.67,
        // cut to a delay of 6 whole milliseconds. Fixed-step runs skip the wait.
        if (!fixedStep && fps > 0) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
            const double budget = 1.0 / fps;
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    trace.Mark("last-frame");
    // The engine hears of the end while the renderer, sound and window still exist, as they are
    // destroyed only when this function returns.
    eng.SendApplicationQuit();
    return QuitSignalled() ? QuitSignalStatus() : 0;
}

}  // namespace engine::sdl
