/*
 * Opens an SDL window with an OpenGL ES 3.0 context, choosing multisampling by the kind of
 * renderer that answers. Open makes a guess from the environment, has OpenWith create the window
 * and context, then asks the live context what it is and reopens once if the sample choice does
 * not fit. Swap, Finish and Describe work on the current context, so they belong after a
 * successful Open.
 */
#include "engine/platform/sdl/gl_window.h"

#include <SDL.h>
#include <GLES3/gl3.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace engine::sdl {

GlWindow::~GlWindow() {
    // The context goes before the window it was made for, and both before the video subsystem they
    // rely on.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string GlWindow::Open(const GlWindowOptions& o) {
    // An open window is kept as it is; the new options are not applied.
    if (isOpen()) return {};
    if (!videoStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return std::string("cannot start SDL video: ") + SDL_GetError();
        videoStarted_ = true;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Which kind of rasteriser answers is only known once a context exists: start with
    // the likely one (no samples where there is no display, or software is forced) and
    // open again once if it was the wrong guess.
    const bool expectSoftware = o.samples <= 0 || LikelySoftware();
    if (std::string error = OpenWith(o, flags, expectSoftware ? 0 : o.samples); !error.empty()) return error;
    const bool software = IsSoftwareRenderer();
    const int wanted = software ? 0 : o.samples;
    // Only having samples or not is compared, not their number. If 4 samples were opened and
    // llvmpipe answers, wanted is 0 and the window is opened again without them.
    if ((wanted > 0) != (samples_ > 0)) {
        Close();
        if (std::string error = OpenWith(o, flags, wanted); !error.empty()) return error;
    }
    // A hidden window never asks for vsync. For a visible one, vsync_ records whether the driver
    // accepted the interval, as it may refuse.
    vsync_ = !o.hidden && SDL_GL_SetSwapInterval(1) == 0;
    if (o.hidden) SDL_GL_SetSwapInterval(0);
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return {};
}

// Reads only the environment, so it can run before any window exists. LIBGL_ALWAYS_SOFTWARE counts
// when it is set, not empty and not "0".
bool GlWindow::LikelySoftware() {
    const char* video = std::getenv("SDL_VIDEODRIVER");
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    return (video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0)) ||
           (forced && *forced && std::strcmp(forced, "0") != 0);
}

// Needs a current context: without one glGetString gives null and the answer is false. Names are
// matched as substrings because renderer strings usually carry further details.
bool GlWindow::IsSoftwareRenderer() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (std::strstr(renderer, name)) return true;
    return false;
}

// Leaves the video subsystem running, so OpenWith can follow at once. Clearing the pointers keeps
// the destructor from freeing them twice.
void GlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    samples_ = 0;
}

// Tries the wanted sample count, then none.
std::string GlWindow::OpenWith(const GlWindowOptions& o, Uint32 flags, int wantedSamples) {
    for (const int samples : {wantedSamples, 0}) {
        // Attributes must be set before the window is created, because its pixel format is chosen
        // from them then. The reset drops values left by an earlier attempt.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
        window_ =
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            samples_ = samples;
            break;
        }
        // A window's pixel format cannot change afterwards, so the retry without samples needs a
        // new window.
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        // Without samples there is nothing less to ask for, so the second pass would only repeat
        // the first.
        if (samples == 0) break;
    }
    if (!window_) return std::string("cannot open a window: ") + SDL_GetError();
    if (!context_) return std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    return {};
}

int GlWindow::drawableWidth() const {
    int w = 0, h = 0;
    // Both sizes stay 0 while no window is open.
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GlWindow::Swap() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    // An offscreen surface's swap neither submits nor waits: without a wait here the
    // game runs ahead of the rasteriser, which keeps every queued frame's buffers (over
    // a gigabyte after twenty levels on llvmpipe).
    if (offscreen_) glFinish();
}

void GlWindow::Finish() { glFinish(); }

std::string GlWindow::Describe() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

}  // namespace engine::sdl
