/*
 * Runs the game inside a browser page. RunInBrowser sets up the WebGL context, renderer, audio and
 * event listeners, then hands BrowserFrame to the browser's frame loop and returns. Each frame
 * fits the canvas, advances the engine, draws, and saves changed files, while the listeners turn
 * page events into engine input between frames. The exported functions at the end let the page
 * look up UI, read records, start fetches and run scripts on the same game. All of them share the
 * one Page behind P(), which RunInBrowser must fill first.
 */
#include "engine/platform/web/web_app.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/network_reachability.h"
#include "engine/net/web_requests.h"
#include "engine/platform/sdl/frame_image.h"
#include "engine/platform/sdl/window_renderer.h"
#include "engine/platform/web/page_calls.h"
#include "engine/platform/web/persistent_folder.h"
#include "engine/platform/web/web_audio_backend.h"

namespace engine::web {
namespace web_app_detail {

class WebPlatformServices final : public PlatformServices {
public:
    RuntimePlatform platform() const override { return RuntimePlatform::WebGLPlayer; }
    void OpenURL(std::string_view url) override {
        const std::string u(url);
        // rfind with position 0 tests only the start of the text, so "mailto:someone" is logged
        // and dropped, as is a web address that merely appears further in.
        if (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0) {
            Debug::LogWarning("Application.OpenURL: refusing an address that is not http(s): " + u);
            return;
        }
        kestrel_web_open_url(u.c_str());
    }
    bool canQuit() const override { return false; }
};

// Holds three kinds of units: drawableW and drawableH are device pixels, cssW and cssH are the
// page's CSS pixels, and play is in device pixels counted from the bottom left.
struct Page {
    WebOptions options;
    headless::ScriptHooks hooks;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<sdl::WindowRenderer> renderer;
    int drawableW = 0, drawableH = 0;
    double cssW = 0, cssH = 0;
    sdl::PlayArea play;
    // Milliseconds, as emscripten_get_now gives them, not seconds.
    double last = 0;
    long long frames = 0;
    bool paused = false;
    long touchId = -1;                                          // the finger that acts as touch 0
    // Entries are only added, since a request's index is the number the page holds for it.
    std::vector<std::shared_ptr<WebRequestOperation>> fetches;  // the page tests' requests
};

Page& P() {
    static Page page;
    return page;
}

void UpdateSize() {
    Page& p = P();
    double w = 0, h = 0;
    emscripten_get_element_css_size(p.options.canvas.c_str(), &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    // A 390x844 canvas at a pixel ratio of 3 becomes 1170x2532. The floor of 1 keeps a collapsed
    // canvas from giving a zero size.
    const int dw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int dh = std::max(1, static_cast<int>(std::lround(h * ratio)));
    // Stored before the early return: browser zoom can change the CSS size and the ratio together
    // while their product stays the same, and ToScreen needs the new CSS size.
    p.cssW = w;
    p.cssH = h;
    // Setting a canvas's size clears it, even to the same value, so this is done only on a real
    // change.
    if (dw == p.drawableW && dh == p.drawableH) return;
    p.drawableW = dw;
    p.drawableH = dh;
    emscripten_set_canvas_element_size(p.options.canvas.c_str(), dw, dh);
    p.play = sdl::WindowRenderer::PlayAreaFor(dw, dh);
    // The game is told the play area's size, not the canvas's, so its layout never includes the
    // surround.
    Screen::SetSize(p.play.width, p.play.height);
}

// CSS pixels on the canvas to screen pixels of the play area, origin bottom-left.
Vector2 ToScreen(double x, double y) {
    const Page& p = P();
    // With a 1600x1000 canvas at ratio 1 the play area starts at x = 425, so a click at (800, 200)
    // becomes (375, 800). Points on the surround fall outside the play area's range, for instance
    // at a negative x.
    const double sx = p.cssW > 0 ? p.drawableW / p.cssW : 1;
    const double sy = p.cssH > 0 ? p.drawableH / p.cssH : 1;
    return {static_cast<float>(x * sx - p.play.x), static_cast<float>(p.drawableH - y * sy - p.play.y)};
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    // Only the left button acts as the pointer; other buttons are left to the browser. Moves are
    // let through whatever their button field says.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    InputState& input = Engine::Current().input();
    const Vector2 at = ToScreen(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) input.ReportPointerPosition(at);
    else input.ReportPointer(type == EMSCRIPTEN_EVENT_MOUSEDOWN, at);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    Page& p = P();
    InputState& input = Engine::Current().input();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists fingers that did not change too; without this check a resting finger
        // would be handled again.
        if (!t.isChanged) continue;
        const Vector2 at = ToScreen(t.targetX, t.targetY);
        // The first finger down is followed until it lifts. A second one is ignored, and does not
        // take over afterwards, because only a new touch start can claim the free place.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && p.touchId < 0) {
            p.touchId = t.identifier;
            input.ReportPointer(true, at);
        } else if (t.identifier == p.touchId) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                input.ReportPointerPosition(at);
            } else {
                // Reached for both an end and a cancel, so a touch the browser takes away does not
                // leave the pointer pressed.
                input.ReportPointer(false, at);
                p.touchId = -1;
            }
        }
    }
    // Handled here: the browser makes no mouse events of these touches, nor scrolls.
    return EM_TRUE;
}

// Esc closes the popup on top, as at a desk. The browser keeps the key too (it leaves
// the full screen with it).
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    // Key repeats are dropped, so holding Esc reports one press and does not close several popups.
    if (!e->repeat && std::string_view(e->key) == "Escape") Engine::Current().input().ReportKeyDown(KeyCode::Escape);
    return EM_FALSE;
}

void SetPaused(bool paused) {
    Page& p = P();
    // Repeated events for the same state stop here, so the engine gets one notice per change.
    if (paused == p.paused) return;
    p.paused = paused;
    Engine::Current().SendApplicationPause(paused);
    // Saved after the engine has been told, so that files written in response to the pause are
    // included.
    if (paused) PersistentFolder::SaveNow();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    SetPaused(e->hidden != 0);
    return EM_FALSE;
}

void UpdateReachability() {
    const bool online = kestrel_web_online() != 0;
    // The page reports only online or offline, so any connection counts as local network.
    Reachability::SetOverride(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                     : NetworkReachability::NotReachable);
}

void Render() {
    Page& p = P();
    glViewport(0, 0, p.drawableW, p.drawableH);
    p.renderer->Render(p.drawableW, p.drawableH);
}

// One engine frame of `delta` seconds, drawn.
void Step(double delta) {
    Page& p = P();
    // Before the engine's frame, so the game lays itself out for the same size it is then drawn
    // at.
    UpdateSize();
    Engine& eng = Engine::Current();
    eng.Frame(delta);
    Render();
    // After the frame, when the game has finished the writes it made in it.
    PersistentFolder::SaveIfChanged();
    ++p.frames;
}

void BrowserFrame() {
    Page& p = P();
    const double now = emscripten_get_now();
    // A frame after the page slept (a hidden tab) counts as at most a tenth of a second.
    const double delta = std::min(0.1, std::max(0.0, (now - p.last) / 1000.0));
    // Moved on even while the page is held, so that the held time does not arrive as one large
    // step on release.
    p.last = now;
    if (kestrel_web_held()) return;
    Step(delta);
}

}  // namespace web_app_detail

// Returns false when there is no WebGL 2 context, and true as soon as the loop is scheduled. The
// game runs on after that, so the current Engine must outlive this call.
bool RunInBrowser(const WebOptions& options, headless::ScriptHooks hooks) {
    using namespace web_app_detail;
    Page& p = P();
    p.options = options;
    p.hooks = std::move(hooks);
    Engine& eng = Engine::Current();
    eng.SetPlatform(std::make_unique<WebPlatformServices>());

    EmscriptenWebGLContextAttributes attrs;
    // Fills in every field with defaults, so it has to come before the settings below.
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // page screenshots read the last frame
    p.context = emscripten_webgl_create_context(options.canvas.c_str(), &attrs);
    if (p.context <= 0 || emscripten_webgl_make_context_current(p.context) != EMSCRIPTEN_RESULT_SUCCESS) {
        Debug::LogError("Renderer: this browser gives the page no WebGL 2; the game cannot be drawn");
        return false;
    }
    UpdateSize();
    // Needs the context made current above. Building it with an engine running also gives the UI
    // its font metrics.
    p.renderer = std::make_unique<sdl::WindowRenderer>();
    // Not fatal, unlike a missing context: the game goes on with what can be drawn.
    if (!p.renderer->ok()) Debug::LogError("Renderer: a shader failed to build; parts of the scene are not drawn");
    WebAudioBackend::Install();
    // A rate the game has already chosen is kept.
    if (Time::targetFrameRate() <= 0) Time::SetTargetFrameRate(60);
    UpdateReachability();

    const char* canvas = options.canvas.c_str();
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, OnMouse);
    // Listens on the document, not the canvas, so a drag released outside the canvas still ends
    // the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    // On the window, so Esc works without the canvas having the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    kestrel_web_watch_online();

    if (!options.firstScene.empty()) SceneManager::LoadScene(options.firstScene);
    // Reset just before the loop starts, so that loading time does not count towards the first
    // frame's delta.
    p.last = emscripten_get_now();
    // A rate of 0 follows the browser's own animation frames, and the last 0 makes the call return
    // at once instead of never coming back.
    emscripten_set_main_loop(BrowserFrame, 0, 0);
    kestrel_web_started();
    return true;
}

}  // namespace engine::web

extern "C" {

// Carries no state of its own: the page's current answer is read again, as at start-up.
EMSCRIPTEN_KEEPALIVE void kestrel_reachability_changed() { engine::web::web_app_detail::UpdateReachability(); }

// Includes the frames stepped by kestrel_run_script, not only those of the browser's loop.
EMSCRIPTEN_KEEPALIVE int kestrel_frame_count() { return static_cast<int>(engine::web::web_app_detail::P().frames); }

// {"found": bool, "visible", "x", "y" (CSS pixels from the canvas's top left), "text",
// "interactable"}; the returned text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* kestrel_locate(const char* name) {
    using namespace engine::web::web_app_detail;
    static std::string out;
    const Page& p = P();
    // Stays the answer when no findUi hook is set or the name matches nothing.
    nlohmann::json j = {{"found", false}};
    if (p.hooks.findUi) {
        if (auto target = p.hooks.findUi(name)) {
            // The reverse of ToScreen: on a 1600x1000 canvas at ratio 1, with the play area at x =
            // 425, a centre at (375, 800) gives (800, 200), where the page can click.
            const double sx = p.drawableW > 0 ? p.cssW / p.drawableW : 1;
            const double sy = p.drawableH > 0 ? p.cssH / p.drawableH : 1;
            j["found"] = true;
            j["visible"] = target->visible;
            j["x"] = (target->center.x + p.play.x) * sx;
            j["y"] = (p.drawableH - (target->center.y + p.play.y)) * sy;
            if (target->text) j["text"] = *target->text;
            if (target->interactable) j["interactable"] = *target->interactable;
        }
    }
    out = j.dump();
    return out.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kestrel_records() {
    using namespace engine::web::web_app_detail;
    static std::string out;
    const Page& p = P();
    std::optional<nlohmann::json> records;
    if (p.hooks.dumpRecords) records = p.hooks.dumpRecords();
    // The text "null" stands for both a missing hook and a hook with nothing to give.
    out = records ? records->dump() : "null";
    return out.c_str();
}

// A GET of `url` taking a body of at most `maxBytes`, through the game's web requests
// (answered on a later frame): its number for kestrel_fetch_result.
EMSCRIPTEN_KEEPALIVE int kestrel_fetch_start(const char* url, double maxBytes) {
    using namespace engine::web::web_app_detail;
    // Clamped first because converting a negative double to size_t is undefined.
    auto request = engine::WebRequest::Get(url, 20000).SetMaxBodyBytes(static_cast<size_t>(std::max(0.0, maxBytes)));
    P().fetches.push_back(engine::WebRequests::Send(std::move(request)));
    return static_cast<int>(P().fetches.size()) - 1;
}

// {"done": false} while the request runs, then {"done": true, "ok", "networkError",
// "timedOut", "status", "bytes", "error"}; the returned text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* kestrel_fetch_result(int n) {
    using namespace engine::web::web_app_detail;
    static std::string out;
    const auto& fetches = P().fetches;
    nlohmann::json j = {{"done", false}};
    // A number that was never handed out reads as not done, the same as a running request.
    if (n >= 0 && static_cast<size_t>(n) < fetches.size() && fetches[static_cast<size_t>(n)]->isDone()) {
        const engine::WebResponse& r = fetches[static_cast<size_t>(n)]->response();
        j = {{"done", true},
             {"ok", r.ok()},
             {"networkError", r.isNetworkError()},
             {"timedOut", r.timedOut},
             {"status", r.responseCode},
             {"bytes", r.text.size()},
             {"error", r.error}};
    }
    // Error text can carry a server's status text; replace swaps invalid UTF-8 for a substitute
    // character, where the default would throw.
    out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

// Runs a headless script on the running game in fixed frames of 1/60 s, holding the
// page until it ends; returns the runner's JSON lines, then a last line
// {"ok": bool, "error": text}.
EMSCRIPTEN_KEEPALIVE const char* kestrel_run_script(const char* text) {
    using namespace engine::web::web_app_detail;
    static std::string out;
    Page& p = P();
    std::ostringstream lines;
    nlohmann::json last = {{"ok", false}};
    auto parsed = engine::headless::ParseScript(text);
    if (!parsed) {
        // No frame is stepped for a script that does not parse; the reply is then just the last
        // line with the parse error.
        last["error"] = parsed.error();
    } else {
        // A copy, so the stepping and screenshot functions set below do not stay in the page's
        // hooks.
        engine::headless::ScriptHooks hooks = p.hooks;
        // Frames as fast as the game runs them: drawn only for a screenshot and at the end.
        hooks.stepFrame = [] {
            // The same order as Step, without the drawing.
            UpdateSize();
            engine::Engine::Current().Frame(engine::headless::ScriptRunner::kStep);
            engine::web::PersistentFolder::SaveIfChanged();
            ++P().frames;
        };
        hooks.screenshot = [](const std::string& file) {
            // Stepped frames are not drawn, so the picture has to be drawn before it is captured.
            Render();
            return engine::sdl::FrameImage::Capture(P().drawableW, P().drawableH).WritePng(file);
        };
        engine::headless::ScriptRunner runner(hooks, lines);
        const auto outcome = runner.Run(*parsed);
        last["ok"] = outcome.ok;
        if (!outcome.ok) last["error"] = outcome.error;
    }
    // Leaves the canvas showing the state the script ended in. The loop's clock is not touched,
    // but BrowserFrame's limit keeps the next step to 0.1 s however long the script ran.
    Render();
    out = lines.str() + last.dump() + "\n";
    return out.c_str();
}

}  // extern "C"
