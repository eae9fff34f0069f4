#pragma once
// The windowed backend: an SDL2 window with an OpenGL ES 3.0 context, driving the
// engine frame by frame on the real clock (capped at the target frame rate, vsync
// where available). Mouse and touch become touch 0; closing the window quits;
// minimising or losing focus pauses. Esc and a phone's back key reach the game as
// KeyCode::Escape; F11 and Alt+Enter switch between the window and the full screen. The
// window shows the game's icon (content/icons/app_icon.png). While it runs, the window draws every frame with a
// WindowRenderer and plays sound through the SDL_mixer backend (or the null backend,
// with one warning, when there is no sound device).
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/headless/script_runner.h"

namespace engine::sdl {

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<std::string> scriptPath;
    std::optional<std::string> screenshot;  // written after the last frame, then exit
    std::string firstScene;
    // The window, its GL context and SDL are left open when the run ends, for a caller
    // that ends the process at once (engine/platform/process/process_end.h); the
    // renderer and the sound device are shut either way.
    bool keepDriverAtExit = false;
};

// Draws the frame into the current GL context; installed by the renderer.
using RenderFunction = std::function<void(int drawableWidth, int drawableHeight)>;
void SetRenderFunction(RenderFunction render);

// Returns the process exit status (1 when the window or context cannot be made).
int RunWindowed(const WindowOptions& options, headless::ScriptHooks hooks);

// Reads the current frame buffer and writes it as PNG. Returns an error text or empty.
std::string WriteScreenshot(const std::string& file, int width, int height);

}  // namespace engine::sdl
